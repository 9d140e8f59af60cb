// Signals as the user left them: a print started under nohup (or after
// trap '' INT) goes on through a hang-up (or a Ctrl+C) and writes its
// whole file; the window told to end closes at once through its own
// orderly close, not by the timer kept for work that never answers.
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "journey_fixture.h"
#include "support/long_print.h"
#include "support/run_program.h"
#include "support/shell.h"

namespace {

class StopSignalsJourney : public JourneyTest {
protected:
    // The print has written some of its sheets into the half of its file.
    static bool Printing(const std::string& folder)
    {
        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(folder, none)) {
            const std::string name = entry.path().filename();
            if (name.rfind("OUT", 0) == 0 && entry.path().extension() == ".TMP" &&
                std::filesystem::file_size(entry.path(), none) > 0)
                return true;
        }
        return false;
    }
};

TEST_F(StopSignalsJourney, APrintUnderNohupOrTrapGoesOnAndTheWindowEndsAtOnceInOrder)
{
    const std::string card = CopySample("Business Card.lqx");
    const std::string folder = std::filesystem::path(card).parent_path();
    const std::string errors = TempFile("errors.txt");
    // nohup, then the user logs out; trap '' INT, then Ctrl+C.
    for (const int signal : {SIGHUP, SIGINT}) {
        const std::string pdf = folder + "/cards-" + std::to_string(signal) + ".pdf";
        const int status = SignalledOnceReady({ToolPath(), "print-pdf", card, pdf, "--copies", kLongPrintCopies}, signal,
                                              signal, errors, [&](pid_t) { return Printing(folder); });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << strsignal(signal) << ": status " << status << " " << ReadFileBytes(errors);
        EXPECT_TRUE(std::filesystem::exists(pdf)) << strsignal(signal);
    }

    // Without nohup, the hang-up stops the print as its Cancel does, said
    // once.
    const int status = SignalledOnceReady({ToolPath(), "print-pdf", card, folder + "/cut.pdf", "--copies", kLongPrintCopies},
                                          -1, SIGHUP, errors, [&](pid_t) { return Printing(folder); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << "status " << status;
    EXPECT_EQ(ReadFileBytes(errors), "tessaline-tool: Printing canceled by user.\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/cut.pdf"));

#ifdef TESSALINE_PROGRAM_PATH
    // The window waits for the user; a terminate ends it through its close,
    // which says nothing.
    const int ended = SignalledOnceReady({TESSALINE_PROGRAM_PATH, card}, -1, SIGTERM, errors, WaitingForTheUser());
    EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM) << "status " << ended;
    EXPECT_EQ(ReadFileBytes(errors).find("Nothing answered"), std::string::npos) << ReadFileBytes(errors);
#endif
}

TEST_F(StopSignalsJourney, ATerminateWhileTheStartUpAlertIsOpenEndsTheProgram)
{
#ifndef TESSALINE_PROGRAM_PATH
    GTEST_SKIP() << "the program is not built here";
#else
    // A data folder that is a file: the start-up alert waits for the user.
    const std::string data = TempFile("data-file");
    WriteFileBytes(data, "a file");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data));
    const std::string errors = TempFile("errors.txt");
    const int ended = SignalledOnceReady({TESSALINE_PROGRAM_PATH}, -1, SIGTERM, errors, WaitingForTheUser());
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM) << "status " << ended;
    EXPECT_EQ(ReadFileBytes(errors).find("Nothing answered"), std::string::npos) << ReadFileBytes(errors);
#endif
}

}  // namespace
