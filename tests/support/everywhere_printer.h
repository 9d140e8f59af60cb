// A driverless printer of the test's own: the print system's sample IPP
// Everywhere printer (ippeveprinter) on a free port of this machine's
// loopback address, from a folder of its own, keeping every document it
// is sent as it was sent. It takes PDF, or PWG raster only, on Letter
// (its default), Legal, A4, #10 and DL; it takes no other paper, nor a
// size of one's own. A scheduler of the test's own reaches it as a queue
// made from what the printer says of itself (CupsScheduler::AddDriverlessQueue).
//
// It announces itself nowhere: the DNS-SD calls it makes as it starts are
// answered by a library of the tests' own (no_dnssd.c), as no mDNS daemon
// need run here. It is stopped, within a bound, when it goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class EverywherePrinter {
public:
    enum class Takes { kPdf, kRasterOnly };
    explicit EverywherePrinter(Takes takes = Takes::kPdf);
    ~EverywherePrinter();
    EverywherePrinter(const EverywherePrinter&) = delete;
    EverywherePrinter& operator=(const EverywherePrinter&) = delete;

    // What of the printer this machine lacks; empty when it has it.
    static std::string Missing();

    bool ok() const { return pid_ > 0; }
    // Why it did not start, or why the last wait failed, with its log.
    const std::string& why() const { return why_; }
    // Its address, as a queue's device.
    std::string uri() const;

    // Waits, at most the seconds, for the next document it was sent (in the
    // order of its jobs); its path, or empty (why() says why).
    std::string NextDocument(int seconds = 60);

private:
    std::string LogTail() const;

    std::string folder_;
    std::string output_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string why_;
    std::vector<std::string> taken_;
};

// The paper a kept document is on, in whole points, "612 x 792": a PDF's
// first page as pdfinfo gives it, a PWG raster's first page header's; what
// went wrong otherwise.
std::string KeptPaper(const std::string& document);
