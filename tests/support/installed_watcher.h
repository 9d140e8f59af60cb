// A file watcher that is installed while it lives and puts back the one it
// replaced. Every change goes through unless a test's watcher says
// otherwise; flushes are only counted here, never reach the disk, which
// keeps trials fast.
#pragma once

#include "foundation/file_watch.h"

class InstalledWatcher : public FileWatcher {
public:
    InstalledWatcher() : previous_(SetFileWatcher(this)) {}
    ~InstalledWatcher() override
    {
        if (g_fileWatcher == this)
            SetFileWatcher(previous_);
    }
    InstalledWatcher(const InstalledWatcher&) = delete;
    InstalledWatcher& operator=(const InstalledWatcher&) = delete;

    void Opened(FileHandle, const std::string&) override {}
    void Made(const std::string&) override {}
    void Closing(FileHandle) override {}
    int32_t Writing(FileHandle, uint64_t, const void*, uint32_t, uint32_t*) override { return kFileStepGo; }
    int32_t Resizing(FileHandle, uint64_t) override { return kFileStepGo; }
    int32_t Syncing(FileHandle) override { return kFileStepSkip; }
    int32_t Renaming(const std::string&, const std::string&) override { return kFileStepGo; }
    int32_t Deleting(const std::string&) override { return kFileStepGo; }

private:
    FileWatcher* previous_;
};
