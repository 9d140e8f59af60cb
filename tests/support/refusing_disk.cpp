/*
 * Refuses file-layer changes from a chosen step on, with the system code for a full disk, a
 * write-protected disk or denied access. handles_ maps open handles to their paths so that calls
 * which get only a handle can still be limited to the folder. Each watched change passes through
 * Refusing once, which counts it in steps_. Refuse counts the refusals and gives the code.
 */
#include "support/refusing_disk.h"

#include <sys/stat.h>

#include "foundation/win_error.h"
#include "support/open_file_path.h"

RefusingDisk::RefusingDisk(Refusal how, int64_t refuseFrom, const std::string& folder)
    : how_(how), refuseFrom_(refuseFrom), folder_(folder)
{
    // The trailing slash stops "/a/b" from also matching files in "/a/bc".
    if (!folder_.empty() && folder_.back() != '/')
        folder_ += '/';
}

int32_t RefusingDisk::code() const
{
    switch (how_) {
    case Refusal::NoSpace: return kErrDiskFull;
    case Refusal::ReadOnly: return kErrWriteProtect;
    // Covers NoPermission.
    default: return kErrAccessDenied;
    }
}

bool RefusingDisk::Watched(const std::string& path) const
{
    return folder_.empty() || path.compare(0, folder_.size(), folder_) == 0;
}

bool RefusingDisk::WatchedFile(FileHandle file)
{
    auto it = handles_.find(file);
    if (it == handles_.end()) {
        // A file opened before the disk came: its name is still known.
        it = handles_.emplace(file, OpenFilePath(file)).first;
    }
    return Watched(it->second);
}

bool RefusingDisk::Refusing()
{
    ++steps_;
    // Zero never refuses. With 3, steps 1 and 2 pass and steps 3, 4 and on are refused.
    return refuseFrom_ > 0 && steps_ >= refuseFrom_;
}

int32_t RefusingDisk::Refuse()
{
    ++refused_;
    return code();
}

void RefusingDisk::Opened(FileHandle file, const std::string& path) { handles_[file] = path; }

void RefusingDisk::Closing(FileHandle file) { handles_.erase(file); }

int32_t RefusingDisk::Writing(FileHandle file, uint64_t offset, const void*, uint32_t n, uint32_t* keep)
{
    if (!WatchedFile(file) || !Refusing())
        return kFileStepGo;
    if (how_ != Refusal::NoSpace)
        return Refuse();
    struct stat st;
    // Only a write that reaches past the current end is refused. With a file of 100 bytes, writing
    // 50 bytes at offset 80 lets keep = 20 bytes land before the refusal; a write at 120 keeps 0.
    const uint64_t size = ::fstat(file, &st) == 0 ? uint64_t(st.st_size) : 0;
    if (offset + n <= size)
        return kFileStepGo;
    *keep = size > offset ? uint32_t(size - offset) : 0;
    return Refuse();
}

int32_t RefusingDisk::Resizing(FileHandle file, uint64_t size)
{
    if (!WatchedFile(file) || !Refusing())
        return kFileStepGo;
    struct stat st;
    // Out of room, keeping a file's size or shrinking it still works.
    if (how_ == Refusal::NoSpace && ::fstat(file, &st) == 0 && size <= uint64_t(st.st_size))
        return kFileStepGo;
    return Refuse();
}

int32_t RefusingDisk::Syncing(FileHandle file)
{
    // The && order means unwatched files are never counted. Out of room, a watched flush is
    // counted but passes.
    if (WatchedFile(file) && Refusing() && how_ != Refusal::NoSpace)
        return Refuse();
    return kFileStepSkip;
}

int32_t RefusingDisk::Renaming(const std::string& from, const std::string& to)
{
    // A rename is watched when either of its ends lies in the folder.
    if ((Watched(from) || Watched(to)) && Refusing() && how_ != Refusal::NoSpace)
        return Refuse();
    return kFileStepGo;
}
