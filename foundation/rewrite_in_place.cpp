// A file written in place (one with other names, another user's) can't be
// replaced in one step: a save stopped between two of its writes would
// leave neither the old file nor the new one. So the whole new file stays
// beside it, under a name that says a rewrite is under way (NAME~saving),
// from before the first old byte is overwritten until the last new one is
// on the disk; the next open of the file finishes such a rewrite before
// anything reads it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/file_host.h"
#include "foundation/file_io.h"
#include "foundation/file_watch.h"
#include "foundation/win_error.h"

namespace {

constexpr char kSavingSuffix[] = "~saving";

// The folder held open as dir, by its path: only what a watcher is told.
std::string FolderPath(int dir)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    char path[PATH_MAX];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string(".");
}

std::string InFolder(int dir, const std::string& name) { return FolderPath(dir) + "/" + name; }

// The writes, the resize and the flushes are told to the watcher as the file
// layer's own are, so that tests can stop or fail each of them.
int32_t WriteAt(int fd, const char* bytes, uint32_t n, off_t at)
{
    uint32_t done = 0;
    const auto write = [&](uint32_t written) { return ::pwrite(fd, bytes + written, n - written, at + written); };
    if (FileWatcher* watcher = g_fileWatcher) {
        uint32_t keep = 0;
        if (const int32_t step = watcher->Writing(fd, uint64_t(at), bytes, n, &keep); step > 0) {
            HostTransferFully(fd, keep < n ? keep : n, &done, kErrDiskFull, write);
            return step;
        }
    }
    return HostTransferFully(fd, n, &done, kErrDiskFull, write);
}

int32_t Resize(int fd, off_t size)
{
    if (FileWatcher* watcher = g_fileWatcher) {
        if (const int32_t step = watcher->Resizing(fd, uint64_t(size)); step > 0)
            return step;
    }
    return ::ftruncate(fd, size) == 0 ? kErrNone : Win32ErrorFromErrno(errno);
}

// Copies the whole of in over out and makes it durable. touched turns true
// before the first change to out: until then out is as it was.
int32_t CopyInto(int in, int out, off_t size, bool* touched)
{
    // Room for every new byte first: where the disk can't hold them the
    // old bytes are not yet touched.
    // (File systems that can't reserve room are written all the same.)
    if (size > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP)
        return Win32ErrorFromErrno(errno);
    std::vector<char> buffer(1 << 16);
    off_t at = 0;
    while (at < size) {
        const ssize_t r = ::pread(in, buffer.data(), buffer.size(), at);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return r < 0 ? Win32ErrorFromErrno(errno) : kErrHandleEof;
        *touched = true;
        if (const int32_t err = WriteAt(out, buffer.data(), uint32_t(r), at); err != kErrNone)
            return err;
        at += r;
    }
    *touched = true;
    if (const int32_t err = Resize(out, size); err != kErrNone)
        return err;
    return FileSync(out);
}

int32_t Remove(int dir, const std::string& name)
{
    if (FileWatcher* watcher = g_fileWatcher) {
        if (const int32_t step = watcher->Deleting(InFolder(dir, name)); step > 0)
            return step;
    }
    if (::unlinkat(dir, name.c_str(), 0) != 0)
        return Win32ErrorFromErrno(errno);
    // Gone for good: a whole copy brought back by a crash would be taken
    // for a save still to finish, over whatever the file holds by then.
    ::fsync(dir);
    return kErrNone;
}

// Writes the whole new file open on in (named pending in the held folder
// dir) over the old one open on out, and only once every new byte is on
// the disk lets the whole copy go.
int32_t Complete(int dir, const std::string& pending, int in, int out, bool* touched)
{
    struct stat st;
    if (::fstat(in, &st) != 0)
        return Win32ErrorFromErrno(errno);
    if (const int32_t err = CopyInto(in, out, st.st_size, touched); err != kErrNone)
        return err;
    return Remove(dir, pending);
}

// The whole new file at source takes the name pending in the held folder
// dir, and that name is on the disk, before the old file is touched.
int32_t SetAside(const std::string& source, int in, int dir, const std::string& pending)
{
    if (const int32_t err = FileSync(in); err != kErrNone)
        return err;
    if (FileWatcher* watcher = g_fileWatcher) {
        if (const int32_t step = watcher->Renaming(source, InFolder(dir, pending)); step > 0)
            return step;
    }
    if (::renameat(AT_FDCWD, source.c_str(), dir, pending.c_str()) != 0)
        return HostPathError(errno, source);
    if (::fsync(dir) != 0)
        return Win32ErrorFromErrno(errno);
    return kErrNone;
}

// Whether this user may take the copy described by copy as the one its
// save left for the file described by file: a copy this user, the system
// or the file's owner made, or one beside a file anyone may write. Another
// user's copy beside a file that user could not write is never written
// into it.
bool Trusted(const struct stat& copy, const struct stat& file)
{
    return copy.st_uid == HostFileUser() || copy.st_uid == 0 || copy.st_uid == file.st_uid ||
           (file.st_mode & S_IWOTH) != 0;
}

// The whole copy a stopped rewrite left beside name in dir: its lstat, or
// false where there is none (only a file counts).
bool CopyLeft(int dir, const std::string& name, struct stat* st)
{
    return ::fstatat(dir, HostSavingName(name).c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st->st_mode);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The name of the whole copy a stopped save of the file named name in dir
// (file its lstat) left beside it, and the copy's lstat; empty where none
// waits. A file with other names in the same folder may have been saved
// under any of them.
std::string CopyFor(int dir, const std::string& name, const struct stat& file, struct stat* copied)
{
    if (CopyLeft(dir, name, copied))
        return HostSavingName(name);
    if (file.st_nlink < 2)
        return std::string();
    const int listed = ::dup(dir);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return std::string();
    }
    std::string found;
    const size_t suffix = sizeof kSavingSuffix - 1;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string left = entry->d_name;
        if (left.size() <= suffix || left.compare(left.size() - suffix, suffix, kSavingSuffix) != 0)
            continue;
        const std::string other = left.substr(0, left.size() - suffix);
        struct stat st;
        if (::fstatat(dir, other.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, file) &&
            CopyLeft(dir, other, copied)) {
            found = left;
            break;
        }
    }
    ::closedir(entries);
    return found;
}

// The file a record names (through its links) and what a stopped save of
// it left: its folder held open (-1 where there is none), its name there
// and lstat, and the copy's name (empty where none waits) and lstat.
struct StoppedSave {
    int dir = -1;
    std::string name;
    struct stat file {};
    std::string copy;
    struct stat copied {};

    explicit StoppedSave(const PathRecord* record)
    {
        std::string at;
        if (HostFinalTarget(FileHostPath(record), &at) != kErrNone)
            return;
        const size_t slash = at.rfind('/');
        name = slash == std::string::npos ? at : at.substr(slash + 1);
        const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : at.substr(0, slash));
        dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0 && ::fstatat(dir, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0)
            copy = CopyFor(dir, name, file, &copied);
    }
    ~StoppedSave()
    {
        if (dir >= 0)
            ::close(dir);
    }
    StoppedSave(const StoppedSave&) = delete;
    StoppedSave& operator=(const StoppedSave&) = delete;
};

}  // namespace

std::string HostSavingName(const std::string& name) { return name + kSavingSuffix; }

int32_t HostWriteInPlace(const std::string& source, int dir, const std::string& name, const struct stat& old,
                         int* kept)
{
    const std::string pending = HostSavingName(name);
    // Without room for that name the save would have no copy to finish
    // from: the old file stays as it is.
    if (pending.size() > NAME_MAX)
        return kErrFilenameExceedsRange;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return HostPathError(errno, source);
    const int out = HostOpenSame(dir, name, old, kept ? O_RDWR : O_WRONLY);
    if (out < 0) {
        const int32_t err = Win32ErrorFromErrno(errno);
        ::close(in);
        return err;
    }
    int32_t err = S_ISREG(old.st_mode) ? kErrNone : kErrAccessDenied;
    bool setAside = false;
    bool touched = false;
    if (err == kErrNone)
        err = SetAside(source, in, dir, pending);
    setAside = err == kErrNone;
    if (err == kErrNone)
        err = Complete(dir, pending, in, out, &touched);
    // Copies older saves under the file's other names left are older than
    // it now.
    if (err == kErrNone)
        HostDropStoppedSave(dir, name);
    // A failure before the old file was touched leaves it whole, and the
    // new one goes as it would have; once touched, only the whole copy can
    // make it whole again, and it stays for the next open.
    if (err != kErrNone && setAside && !touched)
        ::unlinkat(dir, pending.c_str(), 0);
    if (kept && err == kErrNone) {
        *kept = out;
    } else if (::close(out) != 0 && err == kErrNone) {
        err = Win32ErrorFromErrno(errno);
    }
    ::close(in);
    return err;
}

void HostDropStoppedSave(int dir, const std::string& name)
{
    struct stat file;
    struct stat copied;
    if (::fstatat(dir, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    for (std::string copy; !(copy = CopyFor(dir, name, file, &copied)).empty();) {
        if (Remove(dir, copy) != kErrNone)
            break;
    }
}

int32_t FileFinishStoppedSave(const PathRecord* record, FileHandle file)
{
    const StoppedSave stopped(record);
    if (stopped.copy.empty())
        return kErrNone;
    // Only into the file the copy was left for, and only a copy this user
    // may trust: otherwise the file is not read as it stands.
    struct stat held;
    if (::fstat(file, &held) != 0 || !SameFile(held, stopped.file) || !Trusted(stopped.copied, held))
        return kErrAccessDenied;
    const int in = HostOpenSame(stopped.dir, stopped.copy, stopped.copied, O_RDONLY);
    if (in < 0)
        return kErrAccessDenied;
    bool touched = false;
    const int32_t err = Complete(stopped.dir, stopped.copy, in, file, &touched);
    ::close(in);
    return err;
}

bool FileSaveStopped(const PathRecord* record) { return !StoppedSave(record).copy.empty(); }

std::string StoppedSaveText(const PathRecord* record, int32_t err)
{
    char name[kPathTextSize] = {};
    PathRecordGetFileName(record, name, 0);
    const StoppedSave stopped(record);
    const std::string copy = stopped.copy.empty() ? HostSavingName(name) : stopped.copy;
    const std::string said = std::string(name) +
                             ": A save of this file was stopped before it finished, so the file may be neither "
                             "its old version nor the new one; the whole new version waits beside it as " +
                             copy + ". ";
    if (err == kErrNone)
        return said + "Open it in the program, where it may be changed, to finish the save. It was not read.";
    const std::string why = err == kErrAccessDenied
                                ? "that copy is another user's, or was not left for this file, and is not taken"
                                : FileErrorWords(err);
    return said + "The save could not be finished (" + why + "). The file was not opened, and both are left as "
                  "they are.";
}
