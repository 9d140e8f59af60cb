/*
 * Runs a private cupsd for tests and steers this process's print clients to it. Prepare fills a
 * fresh temporary folder with subfolders, two device scripts, the daemon's two settings files, one
 * printer description per queue and printers.conf. Launch starts cupsd in the foreground and waits
 * until its socket accepts a connection. Only after both succeed does the constructor point
 * CUPS_SERVER at that socket and make libcups reread it; the destructor stops the daemon, undoes
 * the variable and removes the folder. NextOutput and AddDriverlessQueue poll the output folder,
 * the logs or the scheduler itself until a result or a deadline.
 */
#include "support/cups_scheduler.h"

#include <cups/cups.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "support/next_job_file.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The description every queue without its own `printer` starts from; Missing fails when it is
// absent, and Prepare fails when it reads empty.
constexpr const char* kPrinterDescription = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// Both the file name of the PDF-making device script and the scheme of its queues' DeviceURI
// ("tessaline-pdf:/").
constexpr const char* kBackend = "tessaline-pdf";
// The device of a real printer's queue: it keeps the bytes it is sent.
constexpr const char* kKeeper = "tessaline-keep";
// The folders of the print system's own programs (filters, the daemon's
// helpers), as Debian and others place them.
constexpr const char* kServerBins[] = {"/usr/lib/cups", "/usr/libexec/cups"};
// The wait for cupsd to accept its first connection, also the wait in AddDriverlessQueue for a new
// queue to list paper.
constexpr int kStartSeconds = 20;
// How long Stop waits for cupsd to end after SIGTERM.
constexpr int kStopSeconds = 10;

// Tries the search path first, then the sbin folders a non-root search path may leave out; an
// empty result means not found, which Missing reports.
std::string FindProgram(const char* name)
{
    QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QString::fromLatin1(name), {"/usr/sbin", "/sbin", "/usr/bin"});
    return found.toStdString();
}

// The first of kServerBins that holds a filter folder, or empty when neither does.
std::string ServerBin()
{
    for (const char* folder : kServerBins)
        if (fs::is_directory(std::string(folder) + "/filter"))
            return folder;
    return {};
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True only when the stream is still good after the text is written and flushed; the file is
// truncated first.
bool WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

// The description with every paper's printable area moved in by the
// margins, each on its side.
std::string WithMargins(const std::string& description, const SchedulerMargins& margins)
{
    // With no positive margin the text comes back untouched, so a queue with margin 0 keeps the
    // description byte for byte.
    if (margins.left <= 0 && margins.bottom <= 0 && margins.right <= 0 && margins.top <= 0)
        return description;
    // The area's corners: lower left, then upper right.
    const double moves[4] = {margins.left, margins.bottom, -margins.right, -margins.top};
    // Group 1 is the keyword and paper name up to the opening quote, groups 2 to 5 the four
    // numbers, group 6 the closing quote.
    static const std::regex area(R"re((\*ImageableArea [^:]*: ")([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)("))re");
    std::string out;
    auto from = description.cbegin();
    for (std::sregex_iterator it(description.begin(), description.end(), area), end; it != end; ++it) {
        const std::smatch& m = *it;
        out.append(from, m[0].first);
        out += m[1].str();
        // Whatever the locale says of decimal points.
        for (int i = 2; i <= 5; ++i) {
            double value = 0;
            const std::string word = m[i].str();
            // A number that fails to parse leaves value at 0. Example with all margins 10: "0 0
            // 595 842" becomes "10 10 585 832"; to_chars writes the shortest form, so 585 prints
            // without decimals.
            std::from_chars(word.data(), word.data() + word.size(), value);
            value += moves[i - 2];
            char number[32];
            const auto made = std::to_chars(number, number + sizeof number, value);
            out.append(number, made.ptr);
            out += i < 5 ? " " : "";
        }
        out += m[6].str();
        // Moving past the match means text between two areas is copied exactly once, and the tail
        // after the last one by the append below.
        from = m[0].second;
    }
    out.append(from, description.cend());
    return out;
}

// True when something listens on the socket path; the descriptor is closed whether or not the
// connect succeeded.
bool Accepts(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A loopback port no one listens on now.
int FreePort()
{
    // Binding to port 0 lets the kernel pick an unused port, read back with getsockname; any
    // failure returns 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Falls back to "root" when the group id has no entry.
std::string GroupName()
{
    const group* g = ::getgrgid(::getgid());
    return g ? g->gr_name : "root";
}

// Falls back to "root" when the user id has no entry.
std::string UserName()
{
    const passwd* p = ::getpwuid(::getuid());
    return p ? p->pw_name : "root";
}

// The description of a printer that prints both sides, long edge first,
// unless told otherwise.
std::string TwoSided(std::string description)
{
    // Appends a Duplex option group whose default, DuplexNoTumble, turns on the long edge.
    return description + "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 10 AnySetup *Duplex\n"
                         "*DefaultDuplex: DuplexNoTumble\n*Duplex None/Off: \"<</Duplex false>>setpagedevice\"\n"
                         "*Duplex DuplexNoTumble/Long Edge: \"<</Duplex true/Tumble false>>setpagedevice\"\n"
                         "*Duplex DuplexTumble/Short Edge: \"<</Duplex true/Tumble true>>setpagedevice\"\n"
                         "*CloseUI: *Duplex\n";
}

// The description with the paper as the one the queue starts with.
std::string StartingWith(std::string description, const std::string& paper)
{
    if (paper.empty())
        return description;
    // Sets the value of all four Default keywords, e.g. "*DefaultPageSize: A4" becomes
    // "*DefaultPageSize: Letter"; the name is not checked against the description's papers.
    static const std::regex defaults(R"re((\*Default(PageSize|PageRegion|ImageableArea|PaperDimension): )\S+)re");
    return std::regex_replace(description, defaults, "$1" + paper);
}

}  // namespace

// Each absent piece adds " name (package)", so an empty result means everything is there; the
// constructor prefixes it with "missing:".
std::string CupsScheduler::Missing()
{
    std::string missing;
    if (FindProgram("cupsd").empty())
        missing += " cupsd (cups)";
    if (ServerBin().empty())
        missing += " the print system's filters (cups)";
    if (!fs::exists(kPrinterDescription))
        missing += " the cups-pdf printer description (printer-driver-cups-pdf)";
    if (FindProgram("gs").empty())
        missing += " gs (ghostscript)";
    return missing;
}

CupsScheduler::CupsScheduler(const std::vector<SchedulerQueue>& queues, const SchedulerSettings& settings)
{
    // The port is picked before the Missing check, so port() can be nonzero even when the
    // scheduler never started.
    if (settings.onPort)
        port_ = FreePort();
    if (const std::string missing = Missing(); !missing.empty()) {
        why_ = "missing:" + missing;
        return;
    }
    // Launch may have started a process before failing; Stop returns at once when pid_ is not
    // positive, and the destructor still removes the folder.
    if (!Prepare(queues, settings) || !Launch()) {
        Stop();
        return;
    }
    // The clients of this process have taken their server from the
    // settings when they first needed it; they take it again now, and the
    // programs the test starts take it from the environment.
    const char* old = std::getenv("CUPS_SERVER");
    // The former value is kept for the destructor, which puts it back or removes the variable.
    hadServer_ = old != nullptr;
    oldServer_ = old ? old : "";
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(nullptr);
}

CupsScheduler::~CupsScheduler()
{
    Stop();
    // A nonempty socket_ means Prepare got at least as far as naming the socket; the variable is
    // then restored or removed and libcups rereads it.
    if (!socket_.empty()) {
        if (hadServer_)
            ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    if (!folder_.empty()) {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        fs::remove_all(folder_, error);
    }
}

bool CupsScheduler::Prepare(const std::vector<SchedulerQueue>& queues, const SchedulerSettings& settings)
{
    // Run as root, the scheduler runs its filters as the print system's
    // user, who must reach its programs and spool: the folder then lies in
    // /tmp itself, as the temporary folder may be in a home only its owner
    // enters. Opening that home's folders for the job instead would race
    // with the other tests' schedulers, each closing them again as it ends.
    const bool asRoot = ::geteuid() == 0;
    // As root TMPDIR is ignored and the folder goes straight into /tmp.
    const char* tmp = asRoot ? nullptr : std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/cupsd-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, which is why pattern is handed over as a writable
    // buffer.
    if (!::mkdtemp(pattern.data())) {
        why_ = "cannot make the scheduler's folder: " + std::string(std::strerror(errno));
        return false;
    }
    folder_ = pattern;
    ::chmod(folder_.c_str(), 0755);
    socket_ = folder_ + "/socket";
    output_ = folder_ + "/pdf";
    // The path must fit sun_path with its terminating zero; a longer one would be cut short by the
    // copy in Accepts.
    if (socket_.size() >= sizeof(sockaddr_un::sun_path)) {
        why_ = "the scheduler's socket path is too long: " + socket_;
        return false;
    }
    const std::string root = folder_ + "/settings";
    const std::string bin = folder_ + "/bin";
    std::error_code error;
    // Failures land in `error` and are not checked here; only the later writes are checked.
    for (const std::string& sub : {root, root + "/ppd", bin, bin + "/backend", folder_ + "/spool",
                                   folder_ + "/spool/tmp", folder_ + "/cache", folder_ + "/state",
                                   folder_ + "/log", output_})
        fs::create_directories(sub, error);
    ::chmod(output_.c_str(), 0777);
    // The print system's own programs, and a device of the scheduler's.
    const std::string serverBin = ServerBin();
    // Each folder of the system's programs is linked in whole, except filter when noPostScript
    // asks for a filtered copy below.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "driver", "monitor", "notifier"})
        if (!settings.noPostScript || std::string_view(sub) != "filter")
            fs::create_directory_symlink(serverBin + "/" + sub, bin + "/" + sub, error);
    // The scheduler leaves out a conversion whose filter is not there.
    if (settings.noPostScript) {
        // A real folder whose entries are links to every system filter except pstops and gstopdf.
        fs::create_directory(bin + "/filter", error);
        for (const auto& entry : fs::directory_iterator(serverBin + "/filter", error))
            if (const std::string name = entry.path().filename().string(); name != "pstops" && name != "gstopdf")
                fs::create_symlink(entry.path(), bin + "/filter/" + name, error);
    }
    const std::string backend = bin + "/backend/" + kBackend;
    const std::string gs = FindProgram("gs");
    // Without arguments the script prints its device line; with them $1 is the job number and $6
    // the file, or standard input when absent. Output goes to a .part file renamed at the end, so
    // a half-written file never carries the .pdf extension NextOutput looks for.
    bool written = WriteAll(
        backend,
        "#!/bin/sh\n"
        "# Without arguments a device names its kind; with them it takes a job:\n"
        "# job user title copies options [file].\n"
        "if [ $# -eq 0 ]; then echo 'direct " + std::string(kBackend) + " \"Unknown\" \"PDF file\"'; exit 0; fi\n"
        "out=\"" + output_ + "/$PRINTER-$1.pdf\"\n"
        "'" + gs + "' -q -dCompatibilityLevel=1.4 -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite "
        "\"-sOutputFile=$out.part\" -dAutoRotatePages=/PageByPage -dAutoFilterColorImages=false "
        "-dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -c -f \"${6:--}\" || exit 1\n"
        "chmod 0644 \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    // Run as root by a scheduler run as root, as the cups-pdf device is.
    ::chmod(backend.c_str(), 0700);
    const std::string keeper = bin + "/backend/" + kKeeper;
    // The keeper copies the job's bytes unchanged into "$PRINTER-$1.prn", with the same
    // .part-then-rename step.
    written = written && WriteAll(keeper, "#!/bin/sh\n"
                                          "if [ $# -eq 0 ]; then echo 'direct " + std::string(kKeeper) +
                                              " \"Unknown\" \"Printer\"'; exit 0; fi\n"
                                              "out=\"" + output_ + "/$PRINTER-$1.prn\"\n"
                                              "cat \"${6:--}\" > \"$out.part\" || exit 1\n"
                                              "chmod 0644 \"$out.part\" && mv \"$out.part\" \"$out\"\n");
    ::chmod(keeper.c_str(), 0700);

    // All of the daemon's paths point inside the private folder; FileDevice No keeps file: device
    // addresses out.
    std::string files = "ServerRoot " + root + "\nServerBin " + bin + "\nDataDir /usr/share/cups\n" +
                        "DocumentRoot /usr/share/cups/doc-root\nRequestRoot " + folder_ + "/spool\nTempDir " +
                        folder_ + "/spool/tmp\nCacheDir " + folder_ + "/cache\nStateDir " + folder_ +
                        "/state\nErrorLog " + folder_ + "/log/error_log\nAccessLog " + folder_ +
                        "/log/access_log\nPageLog " + folder_ + "/log/page_log\nFileDevice No\n" +
                        "SystemGroup " + GroupName() + "\n";
    // Not running as root, the daemon is told to run its filters as the current user and group.
    if (!asRoot)
        files += "User " + UserName() + "\nGroup " + GroupName() + "\n";
    written = written && WriteAll(root + "/cups-files.conf", files);
    // abort-job makes a failing job end with an error in error_log, which NextOutput watches for;
    // the loopback Listen line appears only when FreePort found a port.
    written = written && WriteAll(root + "/cupsd.conf",
                                  "Listen " + socket_ +
                                      (port_ > 0 ? "\nListen 127.0.0.1:" + std::to_string(port_) : "") +
                                      "\nLogLevel info\nAccessLogLevel all\nBrowsing No\nDefaultAuthType None\n"
                                      "WebInterface No\n" +
                                      (settings.largestRequest > 0
                                           ? "MaxRequestSize " + std::to_string(settings.largestRequest) + "\n"
                                           : std::string()) +
                                      "ErrorPolicy abort-job\nPreserveJobFiles No\n"
                                      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    // The device draws on a grid of 1/2400 in. At the description's own
    // 300 dpi every edge of a clip that falls between two of its pixels
    // inks the next one out, up to a quarter of a point past where the
    // program put it: the tests measure the program, not that grid.
    std::string description = ReadAll(kPrinterDescription);
    description = std::regex_replace(description, std::regex(R"(\*DefaultResolution: \S+)"),
                                     "*DefaultResolution: 2400dpi");
    std::string printers;
    for (const SchedulerQueue& queue : queues) {
        // A queue with `printer` reads that description; an empty read fails the whole Prepare
        // through `written`.
        const std::string own = queue.printer.empty() ? description : ReadAll(queue.printer);
        // Two-sided options go in first, then the starting paper, then the margins; `sides`, when
        // set, replaces the uniform `margin` on all four sides.
        written = written && !own.empty() &&
                  WriteAll(root + "/ppd/" + queue.name + ".ppd",
                           WithMargins(StartingWith(queue.twoSided ? TwoSided(own) : own, queue.paper),
                                       queue.sides.value_or(SchedulerMargins{queue.margin, queue.margin,
                                                                             queue.margin, queue.margin})));
        const std::string entry = queue.isDefault ? "DefaultPrinter" : "Printer";
        // The device address is the PDF maker for a queue without `printer` and the keeper
        // otherwise.
        printers += "<" + entry + " " + queue.name + ">\nInfo " + queue.name + "\nDeviceURI " +
                    (queue.printer.empty() ? kBackend : kKeeper) +
                    ":/\nState Idle\nAccepting Yes\nShared No\n</" + entry + ">\n";
    }
    written = written && WriteAll(root + "/printers.conf", printers);
    // An unreadable cups-pdf description fails here even when every queue brought its own.
    if (!written || description.empty()) {
        why_ = "cannot write the scheduler's settings in " + folder_;
        return false;
    }
    return true;
}

bool CupsScheduler::Launch()
{
    const std::string cupsd = FindProgram("cupsd");
    const std::string conf = folder_ + "/settings/cupsd.conf";
    const std::string files = folder_ + "/settings/cups-files.conf";
    const std::string log = folder_ + "/log/cupsd";
    // -f keeps cupsd in the foreground, so pid_ is the daemon itself; -c and -s name the two
    // settings files.
    const std::vector<std::string> words = {cupsd, "-f", "-c", conf, "-s", files};
    pid_ = StartServing(words, log);
    if (pid_ < 0) {
        why_ = "cannot start cupsd: " + std::string(std::strerror(errno));
        return false;
    }
    bool ended = false;
    // Ready means the socket accepted a connection within kStartSeconds; `ended` tells whether the
    // process ended during the wait.
    if (ReadyWithin(pid_, [this] { return Accepts(socket_); }, kStartSeconds, &ended))
        return true;
    if (ended) {
        // The process is gone, so pid_ is cleared and Stop sends no signals.
        pid_ = -1;
        why_ = "cupsd ended at its start:\n" + LogTail();
        return false;
    }
    why_ = "cupsd took no connection within " + std::to_string(kStartSeconds) + " s:\n" + LogTail();
    return false;
}

void CupsScheduler::Stop()
{
    if (pid_ <= 0)
        return;
    // A stopped process acts on SIGTERM only once continued, so a paused scheduler is let go
    // first.
    Pause(false);
    ::kill(pid_, SIGTERM);
    EndedWithin(pid_, kStopSeconds);
    // Cleared whether or not the process ended within kStopSeconds.
    pid_ = -1;
}

void CupsScheduler::Pause(bool paused) const
{
    if (pid_ > 0)
        ::kill(pid_, paused ? SIGSTOP : SIGCONT);
}

int CupsScheduler::Requests() const
{
    const std::string log = ReadAll(folder_ + "/log/access_log");
    // Counts newline characters, so a last line without one is not counted.
    return int(std::count(log.begin(), log.end(), '\n'));
}

std::string CupsScheduler::RequestLog(int from) const
{
    const std::string log = ReadAll(folder_ + "/log/access_log");
    size_t at = 0;
    // Skips `from` lines; asking past the end gives an empty string.
    for (int line = 0; line < from; ++line) {
        const size_t end = log.find('\n', at);
        if (end == std::string::npos)
            return {};
        at = end + 1;
    }
    return log.substr(at);
}

std::string CupsScheduler::LogTail() const
{
    std::string text = ReadAll(folder_ + "/log/cupsd") + ReadAll(folder_ + "/log/error_log");
    constexpr size_t kTail = 4000;
    // Only the last 4000 characters are kept, marked by a leading "...".
    if (text.size() > kTail)
        text = "..." + text.substr(text.size() - kTail);
    return text;
}

std::string CupsScheduler::NextOutput(const std::string& queue, int seconds)
{
    if (!ok()) {
        why_ = "the scheduler is not running";
        return {};
    }
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // Only finished .pdf or .prn files whose names start with the queue name and a dash count;
        // the .part files the devices write do not.
        const std::string next = TakeNextJobFile(output_, queue + "-", [](const fs::path& file) {
            return file.extension() == ".pdf" || file.extension() == ".prn";
        }, &taken_);
        if (!next.empty())
            return next;
        // A job the scheduler gave up says so in its log.
        const std::string log = ReadAll(folder_ + "/log/error_log");
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            // The whole error log is reread on each pass, so one such line makes this call and
            // every later one fail.
            if (line.rfind("E ", 0) == 0 && line.find("[Job ") != std::string::npos) {
                why_ = "the scheduler gave up a job:\n" + LogTail();
                return {};
            }
        }
        int status = 0;
        // WNOHANG checks without blocking and reaps the daemon if it has ended.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "cupsd ended:\n" + LogTail();
            return {};
        }
        if (Clock::now() >= deadline) {
            why_ = "no output of queue " + queue + " within " + std::to_string(seconds) + " s:\n" + LogTail();
            return {};
        }
        // Polls every 50 ms until the deadline.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int FreeLoopbackPort()
{
    return FreePort();
}

bool CupsScheduler::AddDriverlessQueue(const std::string& name, const std::string& uri, bool isDefault)
{
    if (!ok()) {
        why_ = "the scheduler is not running";
        return false;
    }
    // The device that sends a job on to a printer on the network, the
    // print system's own.
    std::error_code error;
    const std::string scheme = uri.substr(0, uri.find(':'));
    fs::create_symlink(ServerBin() + "/backend/" + scheme, folder_ + "/bin/backend/" + scheme, error);
    const std::string lpadmin = FindProgram("lpadmin");
    // -h sends the request to the private socket, -E enables the queue and lets it take jobs, and
    // -m everywhere builds the description from what the printer reports.
    ProgramRun run = RunProgramFor(lpadmin, {"-h", socket_, "-p", name, "-E", "-v", uri, "-m", "everywhere"}, 60);
    if (run.ok && isDefault)
        run = RunProgramFor(lpadmin, {"-h", socket_, "-d", name}, 60);
    if (!run.ok) {
        why_ = "lpadmin did not make the queue " + name + ": " + run.failure + "\n" + LogTail();
        return false;
    }
    // The queue is there once it lists the printer's paper.
    const auto deadline = Clock::now() + std::chrono::seconds(kStartSeconds);
    for (;;) {
        // Destination and its info are fetched afresh and freed on each pass; cupsFreeDests gets a
        // count of 0 when no destination came back.
        cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
        cups_dinfo_t* info = dest ? cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest) : nullptr;
        const int papers = info ? cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT) : 0;
        cupsFreeDestInfo(info);
        cupsFreeDests(dest ? 1 : 0, dest);
        if (papers > 0)
            return true;
        if (Clock::now() >= deadline) {
            why_ = "the queue " + name + " listed no paper within " + std::to_string(kStartSeconds) + " s:\n" +
                   LogTail();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
