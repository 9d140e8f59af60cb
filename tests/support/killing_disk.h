// A disk whose program is killed (SIGKILL, as kill -9 does) at a chosen
// change the file layer makes: a write, a resize, a flush, a rename or a
// delete. A write the kill meets reaches the file only in part, as one the
// kill cut short. With no kill set it counts the changes an operation
// makes and says what each was, for the table a test prints.
//
// RunKilledAt runs an operation in a child process killed that way and
// waits for it, never forever.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/installed_watcher.h"
#include "support/open_file_path.h"

class KillingDisk : public InstalledWatcher {
public:
    explicit KillingDisk(int64_t killAt = 0) : killAt_(killAt) {}

    int64_t steps() const { return int64_t(said_.size()); }
    // What change k (1-based) was.
    const std::string& step(int64_t k) const { return said_[size_t(k - 1)]; }

    int32_t Writing(FileHandle file, uint64_t offset, const void* bytes, uint32_t n, uint32_t*) override
    {
        if (Step("write " + std::to_string(n) + " at " + std::to_string(offset) + " of " + Name(file))) {
            (void)!::pwrite(file, bytes, n / 2, off_t(offset));
            Die();
        }
        return kFileStepGo;
    }
    int32_t Resizing(FileHandle file, uint64_t size) override
    {
        if (Step("size " + std::to_string(size) + " of " + Name(file)))
            Die();
        return kFileStepGo;
    }
    int32_t Syncing(FileHandle file) override
    {
        if (Step("flush " + Name(file)))
            Die();
        return kFileStepSkip;
    }
    int32_t Renaming(const std::string& from, const std::string& to) override
    {
        if (Step("rename " + Base(from) + " to " + Base(to)))
            Die();
        return kFileStepGo;
    }
    int32_t Deleting(const std::string& path) override
    {
        if (Step("delete " + Base(path)))
            Die();
        return kFileStepGo;
    }

private:
    static std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    static std::string Name(FileHandle file) { return Base(OpenFilePath(file)); }
    [[noreturn]] static void Die()
    {
        ::kill(::getpid(), SIGKILL);
        for (;;)
            ::pause();
    }
    bool Step(std::string what)
    {
        said_.push_back(std::move(what));
        return steps() == killAt_;
    }

    int64_t killAt_;
    std::vector<std::string> said_;
};

// Runs operation in a child process killed at change k of the file layer
// (counted from the start of operation). True when the kill ended it;
// false when it ended by itself first, or was still running after a
// minute (and is then ended).
inline bool RunKilledAt(int64_t k, const std::function<void()>& operation)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        {
            KillingDisk disk(k);
            operation();
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What each change of the file layer an operation makes was, in order.
inline std::vector<std::string> StepsOf(const std::function<void()>& operation)
{
    KillingDisk counting;
    operation();
    std::vector<std::string> steps;
    for (int64_t k = 1; k <= counting.steps(); ++k)
        steps.push_back(counting.step(k));
    return steps;
}

// The index of the first step that names `what`; the count where none does.
inline size_t FirstStepNaming(const std::vector<std::string>& steps, const std::string& what)
{
    size_t first = 0;
    while (first < steps.size() && steps[first].find(what) == std::string::npos)
        ++first;
    return first;
}
