/*
 * Runs the system's sample IPP Everywhere printer as a child process on a loopback port, from a
 * temporary folder that holds its spool, its log and a "kept" folder, and stops it and removes the
 * folder when the object goes. The constructor writes a small shell script that the printer runs
 * for each finished job, starts the printer with its DNS-SD library preloaded, and waits until the
 * port takes connections. NextDocument then polls the kept folder through TakeNextJobFile, lowest
 * job number first, and records each name it hands out in taken_. why_ collects every failure, and
 * ok() holds only while pid_ is positive. KeptPaper reads the page size of a kept document.
 */
#include "support/everywhere_printer.h"

#include <cups/raster.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/cups_scheduler.h"
#include "support/next_job_file.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Tried in order; the first executable path wins.
constexpr const char* kPrograms[] = {"/usr/sbin/ippeveprinter", "/usr/bin/ippeveprinter"};
constexpr int kStartSeconds = 20;
constexpr int kStopSeconds = 10;

// Empty when neither path is executable, which Missing turns into its message.
std::string Program()
{
    for (const char* path : kPrograms)
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

// Bytes as stored; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

std::string EverywherePrinter::Missing()
{
    // The leading space lets the text follow a word such as "missing:" directly.
    return Program().empty() ? " ippeveprinter (cups-ipp-utils)" : "";
}

EverywherePrinter::EverywherePrinter(Takes takes)
{
    // On each early return pid_ stays -1, so ok() is false and the destructor only removes what
    // folder_ names.
    if (const std::string missing = Missing(); !missing.empty()) {
        why_ = "missing:" + missing;
        return;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ippeve-XXXXXX";
    // mkdtemp fills in the six X's in place, which is why the string's own buffer is passed; on
    // failure folder_ stays empty.
    if (!::mkdtemp(pattern.data())) {
        why_ = "cannot make the printer's folder: " + std::string(std::strerror(errno));
        return;
    }
    folder_ = pattern;
    output_ = folder_ + "/kept";
    std::error_code error;
    fs::create_directories(folder_ + "/spool", error);
    fs::create_directories(output_, error);
    // What the printer does with a job: keeps its document whole, under
    // the spool's name ("7-title.pdf"), the moment it is whole.
    const std::string keep = folder_ + "/keep";
    // The copy goes to a dot name and is then moved within the same folder, so the finished name
    // only ever appears whole. TakeNextJobFile skips dot names. For example, spool/7-title.pdf
    // becomes kept/.7-title.pdf and then kept/7-title.pdf.
    std::ofstream(keep) << "#!/bin/sh\nname=$(basename \"$1\")\ncp \"$1\" \"" << output_
                        << "/.$name\" && mv \"" << output_ << "/.$name\" \"" << output_ << "/$name\"\n";
    ::chmod(keep.c_str(), 0755);
    // The same port serves as the printer's -p, as the readiness probe's target and in uri().
    port_ = FreeLoopbackPort();

    // With kPdf the printer offers PDF and PWG raster, and otherwise PWG raster alone.
    const std::vector<std::string> words = {Program(), "-n", "localhost", "-p", std::to_string(port_),
                                      "-d", folder_ + "/spool", "-c", keep,
                                      "-f", takes == Takes::kPdf ? "application/pdf,image/pwg-raster" : "image/pwg-raster",
                                      "Tessaline Test Printer"};
    // Its environment as this process's, with the library that answers its
    // DNS-SD calls.
    std::vector<std::string> environment;
    // Any LD_PRELOAD already set is dropped, so the preloaded DNS-SD library is the only one;
    // every other variable passes through unchanged.
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0)
            environment.emplace_back(*variable);
    environment.push_back(std::string("LD_PRELOAD=") + TESSALINE_NO_DNSSD_PATH);
    pid_ = StartServing(words, folder_ + "/log", environment);
    if (pid_ < 0) {
        why_ = "cannot start ippeveprinter: " + std::string(std::strerror(errno));
        return;
    }
    bool ended = false;
    // Polls until the port accepts, the child exits, or kStartSeconds pass.
    if (ReadyWithin(pid_, [this] { return Accepts(port_); }, kStartSeconds, &ended))
        return;
    // ReadyWithin has already reaped the exited child, so there is nothing left to kill or wait
    // for.
    if (ended) {
        pid_ = -1;
        why_ = "ippeveprinter ended at its start:\n" + LogTail();
        return;
    }
    // On a timeout the child is killed hard and reaped, so no zombie is left. The folder is kept
    // so that the destructor can remove it.
    why_ = "ippeveprinter took no connection within " + std::to_string(kStartSeconds) + " s:\n" + LogTail();
    ::kill(pid_, SIGKILL);
    EndedWithin(pid_, kStopSeconds);
    pid_ = -1;
}

// EndedWithin turns to SIGKILL if SIGTERM has not ended the printer within kStopSeconds. The
// folder is removed only after that, once nothing writes into it.
EverywherePrinter::~EverywherePrinter()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        EndedWithin(pid_, kStopSeconds);
    }
    if (!folder_.empty()) {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
}

std::string EverywherePrinter::uri() const
{
    return "ipp://localhost:" + std::to_string(port_) + "/ipp/print";
}

std::string EverywherePrinter::LogTail() const
{
    std::string text = ReadAll(folder_ + "/log");
    constexpr size_t kTail = 3000;
    // For example, a 5000-byte log gives "..." followed by its last 3000 bytes.
    return text.size() > kTail ? "..." + text.substr(text.size() - kTail) : text;
}

std::string EverywherePrinter::NextDocument(int seconds)
{
    if (!ok()) {
        why_ = "the printer is not running";
        return {};
    }
    // The folder is looked at least once, even with zero seconds, and then every 50 ms.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        // With an empty prefix each name starts with its job number, and every file that is not a
        // dot file counts.
        const std::string next = TakeNextJobFile(output_, "", [](const fs::path&) { return true; }, &taken_);
        if (!next.empty())
            return next;
        if (Clock::now() >= deadline) {
            why_ = "the printer was sent nothing within " + std::to_string(seconds) + " s:\n" + LogTail();
            return {};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string KeptPaper(const std::string& document)
{
    if (document.empty())
        return "nothing arrived";
    // The first four bytes decide whether the document is read as a PDF or as a raster.
    const std::string head = ReadAll(document).substr(0, 4);
    if (head == "%PDF") {
        // pdfinfo gives fractional points, which are rounded. "595.276 x 841.89 pts" becomes "595
        // x 842".
        const ProgramRun run = RunProgramFor("pdfinfo", {document});
        std::smatch size;
        if (!std::regex_search(run.out, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")))
            return "pdfinfo gave no page size: " + run.out + run.failure;
        return std::to_string(std::lround(std::stod(size[1].str()))) + " x " +
               std::to_string(std::lround(std::stod(size[2].str())));
    }
    // Anything else is tried as a CUPS raster stream, whose first page header gives PageSize in
    // points.
    const int fd = ::open(document.c_str(), O_RDONLY | O_CLOEXEC);
    cups_raster_t* raster = fd >= 0 ? cupsRasterOpen(fd, CUPS_RASTER_READ) : nullptr;
    cups_page_header2_t header{};
    const bool read = raster && cupsRasterReadHeader2(raster, &header);
    // The raster was opened on fd, so it is closed before fd is.
    if (raster)
        cupsRasterClose(raster);
    if (fd >= 0)
        ::close(fd);
    if (!read)
        return "neither a PDF nor a raster page: \"" + head + "\"";
    return std::to_string(header.PageSize[0]) + " x " + std::to_string(header.PageSize[1]);
}
