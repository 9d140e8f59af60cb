/*
 * Simulates what a disk keeps after a crash by watching file callbacks: each tracked path holds
 * the bytes known to be durable and the writes and resizes pending since its last sync. Every
 * callback counts a step, and at step crashAt_ each file's pending changes are kept, dropped or
 * torn at random, or all dropped when harsh, to form a crash image. Restore then writes every
 * tracked path back to its image, or to how it was first seen if it was first tracked after the
 * crash.
 */
#include "support/crash_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "support/open_file_path.h"

namespace {

constexpr uint64_t kPage = 4096;

// Returns false only when the path cannot be opened or is not a regular file; a short read keeps
// the bytes read so far.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    bytes->resize(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t r = ::pread(fd, bytes->data() + done, bytes->size() - done, off_t(done));
        if (r <= 0)
            break;
        done += size_t(r);
    }
    bytes->resize(done);
    ::close(fd);
    return true;
}

// Failures are silent: a failed open writes nothing and a failed write leaves the file short.
void WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w <= 0)
            break;
        done += size_t(w);
    }
    ::close(fd);
}

void Apply(std::vector<uint8_t>& image, uint64_t offset, const uint8_t* bytes, size_t n)
{
    // A change past the end grows the image with zero bytes in between, e.g. a 4-byte write at
    // offset 20 into 10 bytes gives 24 bytes.
    if (image.size() < offset + n)
        image.resize(size_t(offset + n));
    std::memcpy(image.data() + offset, bytes, n);
}

}  // namespace

CrashDisk::CrashDisk(uint64_t seed, int64_t crashAt, bool harsh)
    : random_(seed), crashAt_(crashAt), harsh_(harsh)
{
}

// The first call for a path reads its disk contents as both the durable state and the firstSeen_
// baseline Restore falls back on; later calls return the same entry.
CrashDisk::File& CrashDisk::Track(const std::string& path)
{
    auto it = files_.find(path);
    if (it != files_.end())
        return it->second;
    Leftover before;
    before.exists = ReadWhole(path, &before.bytes);
    File& file = files_[path];
    file.exists = before.exists;
    file.durable = before.bytes;
    firstSeen_.emplace(path, std::move(before));
    return file;
}

CrashDisk::File* CrashDisk::FileOf(FileHandle handle)
{
    auto it = handles_.find(handle);
    if (it == handles_.end()) {
        // A file opened before the watcher came: its name is still known.
        std::string path = OpenFilePath(handle);
        // Handles without an absolute path, or whose file is marked deleted, stay untracked and
        // their changes are ignored.
        if (path.empty() || path[0] != '/')
            return nullptr;
        if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0)
            return nullptr;
        it = handles_.emplace(handle, path).first;
    }
    File& file = Track(it->second);
    return file.exists ? &file : nullptr;
}

void CrashDisk::Step()
{
    ++stats_.steps;
    // The image is taken once, exactly when the count reaches crashAt_.
    if (!crashed_ && stats_.steps == crashAt_)
        TakeCrashImage();
}

std::vector<uint8_t> CrashDisk::CrashImage(const File& file)
{
    std::vector<uint8_t> image = file.durable;
    for (const Change& c : file.pending) {
        // Harsh mode forces fate 1, so every pending resize and write is lost.
        const unsigned fate = harsh_ ? 1 : unsigned(random_() % 4);
        if (!c.write) {
            // Resizes take effect on fates 0 and 2 and are lost on 1 and 3.
            if (fate % 2 == 0) {
                image.resize(size_t(c.offset));
                ++stats_.kept;
            } else {
                ++stats_.dropped;
            }
            continue;
        }
        const size_t n = c.bytes.size();
        size_t keep = n;
        if (fate == 1) {
            keep = 0;
        } else if (fate == 2) {
            // The draw is below n, so a torn write keeps at most n - 1 bytes.
            keep = n ? size_t(random_() % n) : 0;
        } else if (fate == 3) {
            // The last page boundary inside the write, or none of it.
            const uint64_t end = c.offset + n;
            // A 200-byte write at 4000 gives boundary 4096 and keeps 96 bytes; a 100-byte write at
            // 4096, or one whole page at 0, keeps nothing.
            const uint64_t boundary = (end - 1) / kPage * kPage;
            keep = boundary > c.offset ? size_t(boundary - c.offset) : 0;
        }
        if (keep == n)
            ++stats_.kept;
        else if (keep == 0)
            ++stats_.dropped;
        else if (fate == 3)
            ++stats_.tornAtPage;
        else
            ++stats_.tornPartly;
        if (keep > 0)
            Apply(image, c.offset, c.bytes.data(), keep);
    }
    return image;
}

void CrashDisk::TakeCrashImage()
{
    crashed_ = true;
    // Only paths tracked by now get an image; later ones fall back to firstSeen_ in Restore.
    for (const auto& [path, file] : files_) {
        Leftover& left = image_[path];
        left.exists = file.exists;
        if (file.exists)
            left.bytes = CrashImage(file);
    }
}

void CrashDisk::Restore()
{
    if (!crashed_)
        return;
    for (const auto& [path, file] : files_) {
        auto at = image_.find(path);
        const Leftover& left = at != image_.end() ? at->second : firstSeen_.at(path);
        if (left.exists)
            WriteWhole(path, left.bytes);
        else
            ::unlink(path.c_str());
    }
}

void CrashDisk::Opened(FileHandle handle, const std::string& path)
{
    handles_[handle] = path;
    File& file = Track(path);
    if (!file.exists) {
        // Made by this open.
        file.exists = true;
        file.durable.clear();
        file.pending.clear();
    }
}

void CrashDisk::Made(const std::string& path)
{
    // Any earlier state is forgotten; emplace leaves an existing baseline alone, so only a new
    // path gets an absent one.
    files_.erase(path);
    firstSeen_.emplace(path, Leftover{});
    File& file = files_[path];
    file.exists = true;
}

void CrashDisk::Closing(FileHandle handle) { handles_.erase(handle); }

int32_t CrashDisk::Writing(FileHandle handle, uint64_t offset, const void* bytes, uint32_t n, uint32_t*)
{
    File* file = FileOf(handle);
    if (file) {
        Change c;
        c.offset = offset;
        c.bytes.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + n);
        // The write stays pending until a sync; Step runs after recording it, so a crash at this
        // step can keep, tear or lose it.
        file->pending.push_back(std::move(c));
    }
    Step();
    return kFileStepGo;
}

int32_t CrashDisk::Resizing(FileHandle handle, uint64_t size)
{
    if (File* file = FileOf(handle)) {
        Change c;
        c.write = false;
        c.offset = size;
        file->pending.push_back(std::move(c));
    }
    Step();
    return kFileStepGo;
}

int32_t CrashDisk::Syncing(FileHandle handle)
{
    // Step runs before the sync is applied, so a crash at this step treats the pending changes as
    // unsynced.
    Step();
    if (File* file = FileOf(handle)) {
        for (const Change& c : file->pending) {
            if (c.write)
                Apply(file->durable, c.offset, c.bytes.data(), c.bytes.size());
            else
                file->durable.resize(size_t(c.offset));
        }
        file->pending.clear();
    }
    return kFileStepSkip;
}

int32_t CrashDisk::Renaming(const std::string& from, const std::string& to)
{
    Step();
    // Tracking the target first records its baseline before it is overwritten; the rename is
    // durable at once and the source's pending changes move with it.
    Track(to);
    File moved = Track(from);
    files_[to] = std::move(moved);
    File& gone = files_[from];
    gone = File{};
    for (auto& [handle, path] : handles_) {
        if (path == from)
            path = to;
    }
    return kFileStepGo;
}

int32_t CrashDisk::Deleting(const std::string& path)
{
    Step();
    // The path becomes absent at once, and its handles are dropped so later calls on them go
    // through FileOf's lookup again.
    Track(path) = File{};
    for (auto it = handles_.begin(); it != handles_.end();) {
        if (it->second == path)
            it = handles_.erase(it);
        else
            ++it;
    }
    return kFileStepGo;
}
