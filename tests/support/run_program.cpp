#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <QProcess>
#include <QStringList>

ProgramRun RunProgramFor(const std::string& program, const std::vector<std::string>& arguments, int seconds)
{
    ProgramRun run;
    QStringList list;
    std::string command = program;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
        command += " '" + argument + "'";
    }
    QProcess process;
    process.start(QString::fromStdString(program), list);
    std::string what;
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
    for (int i = 0; i < seconds * 100 && (ended = ::waitpid(child, &status, WNOHANG)) == 0; ++i)
        ::usleep(10000);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    if (inTime)
        *inTime = ended != 0;
    return status;
}

bool HoldsWithin(const std::function<bool()>& condition, int seconds)
{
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
        if (environment.empty())
            ::execv(argv[0], argv.data());
        else
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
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
    while (std::chrono::steady_clock::now() < deadline) {
        if (accepts())
            return true;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            *ended = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
