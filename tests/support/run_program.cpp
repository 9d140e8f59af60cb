/*
 * Starts and supervises child processes for tests. RunProgramFor runs a program to its end through
 * QProcess, within a time bound, and keeps its output. StartServing forks a long-running server
 * that writes to a log, and ReadyWithin, HoldsWithin and StillRunning poll such a child.
 * EndedWithin reaps a child within a bound, using SIGKILL when it must. SignalledOnceReady starts
 * a program, waits until a readiness test passes, signals it and returns its wait status, and
 * WaitingForTheUser builds one such test.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <QProcess>
#include <QStringList>

#include "support/shell.h"

ProgramRun RunProgramFor(const std::string& program, const std::vector<std::string>& arguments, int seconds)
{
    ProgramRun run;
    QStringList list;
    // The command text is used only in failure messages.
    std::string command = program;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
        command += " '" + argument + "'";
    }
    QProcess process;
    process.start(QString::fromStdString(program), list);
    std::string what;
    // The bound applies to starting and again to finishing, so a run can take up to twice the
    // seconds.
    if (!process.waitForStarted(seconds * 1000)) {
        what = std::string("did not start: ") + process.errorString().toStdString();
    } else if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        what = std::string("did not end within ") + std::to_string(seconds) + " s";
    } else if (process.exitStatus() != QProcess::NormalExit) {
        what = "crashed";
    } else {
        run.exitCode = process.exitCode();
        if (run.exitCode != 0)
            what = std::string("exited with ") + std::to_string(run.exitCode);
    }
    // Output is read in every case, so a failure can quote what the program said, as in "pdfinfo
    // 'x.pdf' exited with 1:" followed by its stderr.
    run.out = process.readAllStandardOutput().toStdString();
    run.errors = process.readAllStandardError().toStdString();
    run.ok = what.empty();
    if (!run.ok)
        run.failure = command + " " + what + (run.errors.empty() ? std::string(", saying nothing") : ":\n" + run.errors);
    return run;
}

int EndedWithin(pid_t child, int seconds, bool* inTime)
{
    int status = 0;
    pid_t ended = 0;
    // The child is checked every 10 ms, seconds × 100 times. With zero seconds it is not checked
    // at all and is killed at once.
    for (int i = 0; i < seconds * 100 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i)
        ::usleep(10000);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    if (inTime)
        *inTime = ended != 0;
    // This is a raw wait status, to be read with WIFEXITED, WTERMSIG and the like.
    return status;
}

bool HoldsWithin(const std::function<bool()>& condition, int seconds)
{
    // The condition is checked at least once, and once more at the deadline.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        ::usleep(10000);
    }
}

bool StillRunning(pid_t child)
{
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so a later waitpid still gets its status. A si_pid of 0
    // means the child has not exited yet.
    return ::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

pid_t StartServing(const std::vector<std::string>& words, const std::string& log,
                   const std::vector<std::string>& environment)
{
    // Everything the child needs is made before the fork: a forked child of
    // a process with threads allocates nothing.
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    // Both descriptors are close-on-exec, but dup2's copies are not, so 0, 1 and 2 survive the
    // exec while the originals close.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setpgid(0, 0);
        // An empty environment list makes the child inherit the parent's environment.
        if (environment.empty())
            ::execv(argv[0], argv.data());
        else
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // fork's errno is saved because close may change it, and callers read errno when the result is
    // -1.
    const int why = errno;
    ::close(out);
    ::close(in);
    errno = why;
    return child;
}

bool ReadyWithin(pid_t child, const std::function<bool()>& accepts, int seconds, bool* ended)
{
    *ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The probe runs before the exit check, every 20 ms.
    while (std::chrono::steady_clock::now() < deadline) {
        if (accepts())
            return true;
        int status = 0;
        // This reaps an exited child, so the caller must not wait for it again.
        if (::waitpid(child, &status, WNOHANG) == child) {
            *ended = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int SignalledOnceReady(const std::vector<std::string>& arguments, int ignored, int signal, const std::string& errors,
                       const std::function<bool(pid_t)>& ready)
{
    const pid_t run = fork();
    if (run < 0)
        return -1;
    if (run == 0) {
        // A signal set to SIG_IGN stays ignored across exec, so the program starts with it
        // ignored.
        if (ignored > 0)
            ::signal(ignored, SIG_IGN);
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // A busy machine may take long to start the program, the more so with
    // the address checker: two minutes are for one that never gets ready.
    // One that ended first is not waited for.
    bool isReady = false;
    // Stops at the first passing probe or as soon as the child is gone; isReady keeps the last
    // probe's answer.
    HoldsWithin([&] { return (isReady = ready(run)) || !StillRunning(run); }, 120);
    kill(run, signal);
    // A whole print may take minutes on a loaded machine with the address
    // checker.
    const int ended = EndedWithin(run, 300);
    // A child that never got ready is still signalled and reaped, but gives -1.
    return isReady ? ended : -1;
}

std::function<bool(pid_t)> WaitingForTheUser()
{
    // Shared, so every copy of the returned function sees the same start time.
    auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [since](pid_t run) {
        const auto now = std::chrono::steady_clock::now();
        // wchan names the kernel function the process sleeps in. It must name poll continuously
        // for 300 ms, and any other reading starts the count again.
        if (ReadFileBytes("/proc/" + std::to_string(run) + "/wchan").find("poll") == std::string::npos)
            since->reset();
        else if (!*since)
            *since = now;
        return *since && now - **since >= std::chrono::milliseconds(300);
    };
}
