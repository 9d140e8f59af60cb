// A print server that kept a question past the bound is asked nothing
// more until the next job, by any call, the library's own included; and a
// document goes to a slow server part by part, each part given the whole
// bound, however long the whole takes.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "printqueue/cups_queue.h"
#include "printqueue/print_server_link.h"
#include "support/cups_scheduler.h"
#include "support/shell.h"
#include "support/stalling_print_server.h"
#include "support/temp_dir.h"

namespace {

// A server that takes each connection and reads what comes on it, and
// never answers; told to hang up, it closes each as it comes, so that a
// call that asks it anyway ends at once. It counts the connections and
// the requests.
class MuteServer {
public:
    explicit MuteServer(const std::string& path) : path_(path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd_ >= 0 && path.size() < sizeof address.sun_path &&
            ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 16) == 0)
            thread_ = std::thread([this] { Run(); });
    }
    ~MuteServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        for (int held : held_)
            ::close(held);
        if (fd_ >= 0)
            ::close(fd_);
        ::unlink(path_.c_str());
    }
    MuteServer(const MuteServer&) = delete;
    MuteServer& operator=(const MuteServer&) = delete;

    bool listening() const { return thread_.joinable(); }
    int connections() const { return connections_; }
    int requests() const { return requests_; }
    void HangUpFromNowOn() { hangUp_ = true; }

private:
    void Run()
    {
        while (!stop_) {
            std::vector<pollfd> wait{{fd_, POLLIN, 0}};
            for (int held : held_)
                wait.push_back({held, POLLIN, 0});
            if (::poll(wait.data(), wait.size(), 20) <= 0)
                continue;
            for (size_t i = 1; i < wait.size(); ++i) {
                char bytes[4096];
                const ssize_t got = wait[i].revents ? ::read(wait[i].fd, bytes, sizeof bytes) : 0;
                // Each request opens with its method.
                if (got > 0 && std::string_view(bytes, size_t(got)).find("POST ") != std::string_view::npos)
                    ++requests_;
            }
            if (!(wait[0].revents & POLLIN))
                continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Counted before the caller can see the hang-up.
            ++connections_;
            if (hangUp_)
                ::close(client);
            else
                held_.push_back(client);
        }
    }

    std::string path_;
    int fd_ = -1;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> hangUp_ = false;
    std::atomic<int> connections_ = 0;
    std::atomic<int> requests_ = 0;
    std::vector<int> held_;
    std::thread thread_;
};

// The print system's settings as the test found them, put back after it.
class ServerNamed {
public:
    ServerNamed(const std::string& server, const char* seconds)
    {
        for (auto& [name, value, had] : kept_) {
            const char* now = std::getenv(name);
            had = now != nullptr;
            value = now ? now : "";
        }
        ::setenv("CUPS_SERVER", server.c_str(), 1);
        ::setenv("TESSALINE_PRINT_SERVER_SECONDS", seconds, 1);
        cupsSetServer(nullptr);
        ForgetQueueAnswers();
    }
    ~ServerNamed()
    {
        ForgetQueueAnswers();
        for (const auto& [name, value, had] : kept_) {
            if (had)
                ::setenv(name, value.c_str(), 1);
            else
                ::unsetenv(name);
        }
        cupsSetServer(nullptr);
    }
    ServerNamed(const ServerNamed&) = delete;
    ServerNamed& operator=(const ServerNamed&) = delete;

private:
    struct Kept {
        const char* name;
        std::string value;
        bool had;
    };
    Kept kept_[2] = {{"CUPS_SERVER", "", false}, {"TESSALINE_PRINT_SERVER_SECONDS", "", false}};
};

TEST(PrintServerBound, AServerFoundSilentIsAskedNothingMoreUntilTheNextJob)
{
    TempDir dir;
    const std::string socket = dir.file("mute.sock");
    MuteServer server(socket);
    ASSERT_TRUE(server.listening()) << socket;
    ServerNamed named(socket, "1");
    EXPECT_EQ(CupsLookUpQueue("Office"), QueueLookup::kNoAnswer);
    EXPECT_NE(CupsServerSilence().toStdString().find("did not answer within 1 second."), std::string::npos);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.requests(), 1);

    server.HangUpFromNowOn();
    const std::string document = dir.file("job.ps");
    WriteFileBytes(document, "%!PS\nshowpage\n");
    EXPECT_EQ(CupsLookUpQueue("Lobby"), QueueLookup::kNoAnswer);
    EXPECT_FALSE(CupsQueueTakesPostScript("Lobby"));
    EXPECT_TRUE(CupsQueueNames().isEmpty());
    EXPECT_EQ(CupsDefaultQueue().toStdString(), "");
    EXPECT_EQ(CupsPrintFile("Office", document, "job", {}), 0);
    // The library's calls on its own connection, as Qt's print support
    // makes them, also after a stretch that kept them from any server.
    const auto askedByTheLibrary = [] {
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    };
    askedByTheLibrary();
    { const PrintSystemOutOfReach away; }
    askedByTheLibrary();
    EXPECT_EQ(server.connections(), 1) << "the silent server was asked again";
    EXPECT_EQ(server.requests(), 1) << "the silent server was asked again";

    // The next job asks afresh.
    StartQueueJob();
    CupsLookUpQueue("Office");
    EXPECT_GT(server.connections(), 1);
}

// The bound is one second; the server takes 16 KB every 60 ms, a part of
// 64 KB in about a quarter of a second and the whole document in seconds.
TEST(PrintServerBound, ADocumentGoesToASlowServerWhileItTakesEachPartWithinTheBound)
{
    if (!CupsScheduler::Missing().empty())
        GTEST_SKIP() << "the print scheduler needs" << CupsScheduler::Missing();
    CupsScheduler scheduler({{.name = "Office"}});
    ASSERT_TRUE(scheduler.ok()) << scheduler.why();
    TempDir dir;
    const std::string socket = dir.file("slow.sock");
    StallingPrintServer slow(socket, scheduler.server(), StallingPrintServer::Trickling{16384, 60});
    ASSERT_TRUE(slow.listening()) << socket;
    ServerNamed named(socket, "1");
    std::string document = "%!PS\n";
    while (document.size() < (size_t(1) << 20))
        document += "%" + std::string(78, 'x') + "\n";
    WriteFileBytes(dir.file("long.ps"), document + "showpage\n");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(CupsPrintFile("Office", dir.file("long.ps"), "long", {{"document-format", CUPS_FORMAT_POSTSCRIPT}}), 0)
        << TakeQueueJobRefusal();
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "the whole document went within the bound: nothing was tried";
}

}  // namespace
