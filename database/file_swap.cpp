/*
 * Builds a replacement for a target file in a sibling temporary file and puts it in the target's
 * place only once it is complete. Begin must come first: it allocates the write buffer and creates
 * the temporary file with the target's mode. Append collects bytes in that buffer, and Flush
 * writes them at written_, the count already on disk. Patch rewrites earlier bytes in place, and
 * Commit flushes, syncs and replaces the target, then hands the open handle to the caller. A swap
 * that never commits is deleted by the destructor, and RemoveLeftovers clears temporary files left
 * by earlier sessions.
 */
#include "database/file_swap.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "database/db_file_io.h"
#include "foundation/cstr.h"
#include "foundation/win_error.h"

namespace {
// Append goes to the disk only when this buffer is full, so a large file is written in pieces of
// this size.
constexpr uint32_t kBufferSize = 256 * 1024;
}

FileSwap::FileSwap(const PathRecord& target) : target_(target), temp_(PathFor(target)) {}

PathRecord FileSwap::PathFor(const PathRecord& target)
{
    // Beside the target, so that the swap is a rename within one file
    // system.
    PathRecord temp = target;
    StrCatN(temp.extension, "~", sizeof temp.extension);
    return temp;
}

void FileSwap::RemoveLeftovers(const PathRecord& file)
{
    // An empty extension would give a bare "~", and every name ending in "~" would then match;
    // nothing is removed in that case.
    const std::string ending = std::string(file.extension) + "~";
    if (ending.size() < 2)
        return;
    // Blanking the name and extension leaves a record that FileHostPath turns into the folder
    // alone.
    PathRecord folder = file;
    folder.name[0] = 0;
    folder.extension[0] = 0;
    // A name without a folder is in the current one.
    const std::filesystem::path directory(FileHostPath(&folder));
    std::error_code error;
    // The error_code overloads turn a folder that cannot be opened or read further into the end of
    // the loop, not an exception.
    std::filesystem::directory_iterator entries(directory.empty() ? std::filesystem::path(".") : directory, error);
    // Names are gathered first and deleted after the walk, so the folder does not change while it
    // is being iterated.
    std::vector<std::string> names;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        // The name must be longer than the ending, so that a file named only by the ending is
        // passed over, and it must be a regular file.
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0 &&
            entries->is_regular_file(error))
            names.push_back(name.substr(0, name.size() - ending.size()));
    }
    for (const std::string& name : names) {
        PathRecord leftover = folder;
        StrCopyN(leftover.name, name.c_str(), sizeof leftover.name);
        StrCopyN(leftover.extension, ending.c_str(), sizeof leftover.extension);
        FileDelete(&leftover);
    }
}

FileSwap::~FileSwap()
{
    if (file_ != kNoFile) {
        FileClose(file_);
        FileDelete(&temp_);
    }
}

int32_t FileSwap::Begin()
{
    // The extension needs room for the "~" and the terminator. With an extension buffer of 4
    // bytes, "abc" gives 3 + 1 >= 4 and is refused.
    if (std::strlen(target_.extension) + 1 >= sizeof target_.extension)
        return kErrFilenameExceedsRange;
    buffer_.reset(new (std::nothrow) uint8_t[kBufferSize]);
    if (!buffer_)
        return kErrNotEnoughMemory;
    // This is recorded before the create, so a failed create deletes only a file that it made
    // itself.
    const bool existed = FileExists(&temp_, 0) != 0;
    const int32_t err = FileCreate(&temp_, kFileReadWrite, &file_);
    FileTakeModeOf(file_, &target_);
    if (err != kErrNone) {
        file_ = kNoFile;
        // What the failed create made goes with it; a file that was there
        // (held by another program) stays.
        if (!existed)
            FileDelete(&temp_);
    }
    return err;
}

int32_t FileSwap::Flush()
{
    if (buffered_ == 0)
        return kErrNone;
    // After a failed write the counts stay as they were, so a later Flush writes the same bytes at
    // the same offset.
    const int32_t err = DbWriteAt(file_, written_, buffer_.get(), buffered_);
    if (err == kErrNone) {
        written_ += buffered_;
        buffered_ = 0;
    }
    return err;
}

int32_t FileSwap::Append(const void* bytes, uint32_t n)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (n > 0) {
        if (buffered_ == kBufferSize) {
            if (const int32_t err = Flush(); err != kErrNone)
                return err;
        }
        const uint32_t take = n < kBufferSize - buffered_ ? n : kBufferSize - buffered_;
        std::memcpy(buffer_.get() + buffered_, p, take);
        buffered_ += take;
        // size_ counts every appended byte, buffered or written.
        size_ += take;
        p += take;
        n -= take;
    }
    return kErrNone;
}

int32_t FileSwap::Patch(uint32_t offset, const void* bytes, uint32_t n)
{
    // Flushing first keeps the buffer's older bytes from later landing over a patch aimed at the
    // buffered stretch.
    if (const int32_t err = Flush(); err != kErrNone)
        return err;
    return DbWriteAt(file_, offset, bytes, n);
}

int32_t FileSwap::Commit(FileHandle* handle)
{
    // The sync comes before the replace, so the name cannot point at content that is still
    // unwritten. On failure file_ is kept, and the destructor deletes the temporary file.
    int32_t err = Flush();
    if (err == kErrNone)
        err = DbSync(file_);
    if (err == kErrNone)
        err = DbReplaceFile(&temp_, &target_, file_);
    if (err != kErrNone)
        return err;
    *handle = file_;
    // The caller now owns the handle, so the destructor neither closes nor deletes it.
    file_ = kNoFile;
    return kErrNone;
}
