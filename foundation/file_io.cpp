/*
 * The file layer's open, read, write, seek, size, sync and line-reading calls are implemented on
 * POSIX descriptors and return Windows-style error codes. Every open goes through OpenFile. It
 * resolves the name ignoring case, accepts only a regular file and takes the exclusive lock. It
 * also tells the global file watcher, if one is set, before the file is emptied or unlinked.
 * Writes, resizes and syncs ask the watcher first, and it can stop them with its own code, after
 * letting a leading part of a write through. Error codes can also be turned into words from the
 * string table group 365, shown in a stop box with the code behind them.
 */
#include "foundation/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "foundation/alerts.h"
#include "foundation/file_host.h"
#include "foundation/file_watch.h"
#include "foundation/handle.h"
#include "foundation/scratch_mark.h"
#include "foundation/string_table.h"
#include "foundation/win_error.h"

namespace {

// CreateAlways makes or empties the file, OpenExisting fails when it is missing, and OpenAlways
// makes it when missing without emptying an existing one.
enum class Disposition { CreateAlways, OpenExisting, OpenAlways };

// Whether this thread's last open was refused because the user may not
// read the file: the words for 5 then say read, not change.
thread_local bool t_readRefused = false;

int AccessFlags(int16_t mode)
{
    // Any mode other than write or read-write opens for reading only.
    switch (mode) {
    case kFileWrite: return O_WRONLY;
    case kFileReadWrite: return O_RDWR;
    default: return O_RDONLY;
    }
}

int32_t OpenFile(const PathRecord* record, int16_t mode, Disposition how, bool deleteOnClose, FileHandle* out,
                 bool noLink = false)
{
    *out = kNoFile;
    t_readRefused = false;
    std::string path = PathRecordToPosix(*record);
    // Emptying a file needs write access even when the caller only reads.
    int access = how == Disposition::CreateAlways && AccessFlags(mode) == O_RDONLY ? O_RDWR : AccessFlags(mode);
    // Non-blocking until the file is known to be a regular one, so that a
    // FIFO or device at the path cannot hang the open.
    int flags = access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (noLink ? O_NOFOLLOW : 0);

    int fd;
    // Whether the open made the file.
    bool made = false;
    // The exclusive create is tried first so that made tells whether this open made the file.
    // CreateAlways never looks for another case of the name.
    if (how == Disposition::CreateAlways) {
        // Never O_TRUNC: the file is emptied below, once it is ours.
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        made = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.c_str(), flags | O_CREAT, 0666);
    } else {
        fd = ::open(path.c_str(), flags);
        // Other cases of the name are looked for only when the name is missing as written.
        if (fd < 0 && errno == ENOENT) {
            std::string found;
            if (HostFindIgnoringCase(path, &found)) {
                path = found;
                fd = ::open(path.c_str(), flags);
            } else if (how == Disposition::OpenAlways) {
                fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
                made = fd >= 0;
                if (fd < 0 && errno == EEXIST)
                    fd = ::open(path.c_str(), flags, 0666);
            } else {
                // errno is set again because the search's own system calls may have changed it,
                // and the code below must report the missing file.
                errno = ENOENT;
            }
        }
    }
    if (fd < 0) {
        const int32_t refused = HostPathError(errno, path);
        // An open that was to read an existing file, refused where the
        // user may not read it; a file made afresh is only written.
        t_readRefused = refused == kErrAccessDenied && how != Disposition::CreateAlways && access != O_WRONLY &&
                        ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0;
        return refused;
    }

    int32_t err = kErrNone;
    struct stat st;
    // Folders, pipes, devices and sockets are refused, with a code chosen from the file type.
    if (::fstat(fd, &st) != 0)
        err = Win32ErrorFromErrno(errno);
    else if (!S_ISREG(st.st_mode))
        err = NotAFileError(st.st_mode);
    // The lock is taken only after the type check, so a file another open holds gives the sharing
    // violation (32).
    if (err == kErrNone)
        err = HostLockExclusive(fd);
    // O_NONBLOCK is cleared so that later reads and writes on the regular file block as usual.
    if (err == kErrNone && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = Win32ErrorFromErrno(errno);
    // The watcher pointer is read once, so every step of this open reports to the same watcher.
    FileWatcher* watcher = g_fileWatcher;
    if (err == kErrNone && made)
        MarkIfInOwnScratch(fd, path);
    if (err == kErrNone && watcher)
        watcher->Opened(fd, path);
    // The watcher hears of the resize to 0 before the file is emptied, and a positive step stops
    // the open with that code.
    if (err == kErrNone && how == Disposition::CreateAlways && watcher) {
        const int32_t step = watcher->Resizing(fd, 0);
        if (step > 0)
            err = step;
    }
    if (err == kErrNone && how == Disposition::CreateAlways && ::ftruncate(fd, 0) != 0)
        err = Win32ErrorFromErrno(errno);
    if (err == kErrNone && deleteOnClose && watcher) {
        const int32_t step = watcher->Deleting(path);
        if (step > 0)
            err = step;
    }
    // The name goes now and the descriptor stays usable; the data is freed when the last
    // descriptor closes.
    if (err == kErrNone && deleteOnClose && ::unlink(path.c_str()) != 0)
        err = HostPathError(errno, path);
    // On any failure the descriptor is closed and *out stays kNoFile.
    if (err != kErrNone) {
        if (watcher)
            watcher->Closing(fd);
        ::close(fd);
        return err;
    }
    *out = fd;
    return kErrNone;
}

// Reads until n bytes, the end of the file or an error; count receives the
// bytes read.
int32_t ReadFully(FileHandle file, uint8_t* buffer, uint32_t n, uint32_t* count)
{
    *count = 0;
    if (file < 0)
        return kErrInvalidHandle;
    // Reaching the end before n bytes gives kErrHandleEof, with count holding the bytes read.
    return HostTransferFully(file, n, count, kErrHandleEof,
                             [&](uint32_t done) { return ::read(file, buffer + done, n - done); });
}

int32_t ReadFullyAt(FileHandle file, uint32_t offset, uint8_t* buffer, uint32_t n, uint32_t* count)
{
    *count = 0;
    if (file < 0)
        return kErrInvalidHandle;
    // An offset with the top bit set, such as 0x80000000, is refused as a negative seek.
    if (int32_t(offset) < 0)
        return kErrNegativeSeek;
    return HostTransferFully(file, n, count, kErrHandleEof, [&](uint32_t done) {
        return ::pread(file, buffer + done, n - done, off_t(offset) + done);
    });
}

int32_t WriteRaw(FileHandle file, const uint8_t* buffer, uint32_t n, uint32_t* count)
{
    // Unlike the read helpers, this neither checks the handle nor clears count; WriteFully does
    // both first.
    return HostTransferFully(file, n, count, kErrDiskFull,
                             [&](uint32_t done) { return ::write(file, buffer + done, n - done); });
}

int32_t WriteRawAt(FileHandle file, uint32_t offset, const uint8_t* buffer, uint32_t n, uint32_t* count)
{
    return HostTransferFully(file, n, count, kErrDiskFull, [&](uint32_t done) {
        return ::pwrite(file, buffer + done, n - done, off_t(offset) + done);
    });
}

int32_t WriteFully(FileHandle file, const uint8_t* buffer, uint32_t n, uint32_t* count)
{
    *count = 0;
    if (file < 0)
        return kErrInvalidHandle;
    if (FileWatcher* watcher = g_fileWatcher) {
        const off_t at = ::lseek(file, 0, SEEK_CUR);
        uint32_t keep = 0;
        // The watcher is told the current position; when that position can't be read, the write
        // goes on unchecked.
        const int32_t step = at < 0 ? kFileStepGo : watcher->Writing(file, uint64_t(at), buffer, n, &keep);
        if (step > 0) {
            // A positive step lets only the first keep bytes (at most n) be written; the step's
            // code is returned whatever that write gives.
            WriteRaw(file, buffer, keep < n ? keep : n, count);
            return step;
        }
    }
    return WriteRaw(file, buffer, n, count);
}

}  // namespace

int32_t FileCreate(const PathRecord* record, int16_t mode, FileHandle* out)
{
    return OpenFile(record, mode, Disposition::CreateAlways, false, out);
}

int32_t FileCreateNoLink(const PathRecord* record, int16_t mode, FileHandle* out)
{
    return OpenFile(record, mode, Disposition::CreateAlways, false, out, true);
}

int32_t FileOpen(const PathRecord* record, int16_t mode, FileHandle* out)
{
    return OpenFile(record, mode, Disposition::OpenExisting, false, out);
}

int32_t FileOpenAlways(const PathRecord* record, int16_t mode, FileHandle* out)
{
    return OpenFile(record, mode, Disposition::OpenAlways, false, out);
}

int32_t FileOpenDeleteOnClose(const PathRecord* record, int16_t mode, FileHandle* out)
{
    return OpenFile(record, mode, Disposition::OpenExisting, true, out);
}

int32_t FileClose(FileHandle file)
{
    // Closing kNoFile does nothing and succeeds.
    if (file == kNoFile)
        return kErrNone;
    if (FileWatcher* watcher = g_fileWatcher)
        watcher->Closing(file);
    // The descriptor is gone after close() even when it reports EINTR.
    if (::close(file) != 0 && errno != EINTR)
        return Win32ErrorFromErrno(errno);
    return kErrNone;
}

int32_t FileRead(FileHandle file, void* buffer, uint32_t n)
{
    uint32_t count;
    int32_t err = ReadFully(file, static_cast<uint8_t*>(buffer), n, &count);
    // Callers parse whole records; the part the file did not have must not
    // hold what the buffer held before.
    if (count < n)
        std::memset(static_cast<uint8_t*>(buffer) + count, 0, n - count);
    return err;
}

int32_t FileReadAt(FileHandle file, uint32_t offset, void* buffer, uint32_t n)
{
    uint32_t count;
    const int32_t err = ReadFullyAt(file, offset, static_cast<uint8_t*>(buffer), n, &count);
    if (count < n)
        std::memset(static_cast<uint8_t*>(buffer) + count, 0, n - count);
    return err;
}

int32_t FileWrite(FileHandle file, const void* buffer, uint32_t n)
{
    uint32_t count;
    return WriteFully(file, static_cast<const uint8_t*>(buffer), n, &count);
}

int32_t FileWriteAt(FileHandle file, uint32_t offset, const void* buffer, uint32_t n)
{
    if (file < 0)
        return kErrInvalidHandle;
    if (int32_t(offset) < 0)
        return kErrNegativeSeek;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t count = 0;
    if (FileWatcher* watcher = g_fileWatcher) {
        uint32_t keep = 0;
        // The same watcher exchange as WriteFully, but at the given offset; pwrite leaves the file
        // position where it was.
        const int32_t step = watcher->Writing(file, offset, bytes, n, &keep);
        if (step > 0) {
            WriteRawAt(file, offset, bytes, keep < n ? keep : n, &count);
            return step;
        }
    }
    return WriteRawAt(file, offset, bytes, n, &count);
}

int32_t FileReadCount(FileHandle file, uint32_t* n, void* buffer)
{
    // *n goes in as the bytes wanted and comes back as the bytes read.
    return ReadFully(file, static_cast<uint8_t*>(buffer), *n, n);
}

int32_t FileWriteCount(FileHandle file, uint32_t* n, const void* buffer)
{
    return WriteFully(file, static_cast<const uint8_t*>(buffer), *n, n);
}

int32_t FileSeek(FileHandle file, int16_t origin, int32_t offset)
{
    if (file < 0)
        return kErrInvalidHandle;
    int whence = SEEK_SET;
    // Origin 3 also counts as current; any other origin counts from the start.
    if (origin == kSeekEnd)
        whence = SEEK_END;
    else if (origin == kSeekCurrent || origin == 3)
        whence = SEEK_CUR;
    if (::lseek(file, offset, whence) < 0)
        return errno == EINVAL ? kErrNegativeSeek : Win32ErrorFromErrno(errno);
    return kErrNone;
}

int32_t FileTell(FileHandle file, uint32_t* position)
{
    *position = 0;
    if (file < 0)
        return kErrInvalidHandle;
    off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0)
        return Win32ErrorFromErrno(errno);
    // Positions past 4 GiB - 1 can't be given in 32 bits.
    if (at > off_t(UINT32_MAX))
        return kErrFileTooLarge;
    *position = uint32_t(at);
    return kErrNone;
}

int32_t FileGetSize(FileHandle file, uint32_t* size)
{
    if (file < 0)
        return kErrInvalidHandle;
    struct stat st;
    if (::fstat(file, &st) != 0)
        return Win32ErrorFromErrno(errno);
    if (st.st_size > off_t(UINT32_MAX))
        return kErrFileTooLarge;
    *size = uint32_t(st.st_size);
    return kErrNone;
}

int32_t FileSetSize(FileHandle file, uint32_t size)
{
    if (file < 0)
        return kErrInvalidHandle;
    // The position is taken first so that it can be pulled back after a shrink.
    off_t at = ::lseek(file, 0, SEEK_CUR);
    if (at < 0)
        return Win32ErrorFromErrno(errno);
    if (FileWatcher* watcher = g_fileWatcher) {
        if (const int32_t step = watcher->Resizing(file, size); step > 0)
            return step;
    }
    // A file left longer or shorter than asked is a failure the caller must
    // hear of, as much as a failed move.
    if (::ftruncate(file, off_t(size)) != 0)
        return HostHandleError(file, errno);
    // A position past the new end is moved to it: at 500, a resize to 200 leaves the position at
    // 200. Growing the file leaves the position where it is.
    if (at > off_t(size) && ::lseek(file, off_t(size), SEEK_SET) < 0)
        return Win32ErrorFromErrno(errno);
    return kErrNone;
}

int32_t FileSync(FileHandle file)
{
    if (file < 0)
        return kErrInvalidHandle;
    if (FileWatcher* watcher = g_fileWatcher) {
        const int32_t step = watcher->Syncing(file);
        // kFileStepGo goes on to fsync, a positive step is returned as an error, and any other
        // step counts as done without fsync.
        if (step != kFileStepGo)
            return step > 0 ? step : kErrNone;
    }
    if (::fsync(file) != 0)
        return Win32ErrorFromErrno(errno);
    return kErrNone;
}

int32_t FileReadLine(FileHandle file, char* buffer, int32_t n, int32_t* lineEnds)
{
    int32_t ends = 0;
    if (!lineEnds)
        lineEnds = &ends;
    *lineEnds = 0;
    // With no room at all, the buffer is not touched; with room for only the terminator, it is
    // written alone.
    if (n < 1)
        return 0;
    buffer[0] = 0;
    if (n == 1)
        return 0;
    // One byte more than the line may keep is read, so that a CR LF pair
    // is seen whole even when the line fills the buffer.
    uint32_t got = uint32_t(n);
    FileReadCount(file, &got, buffer);
    if (got == 0) {
        buffer[0] = 0;
        return 0;
    }
    // At most n - 1 bytes are kept, leaving room for the terminator.
    uint32_t limit = got < uint32_t(n) - 1 ? got : uint32_t(n) - 1;
    uint32_t keep = limit;
    uint32_t consumed = limit;
    for (uint32_t i = 0; i < limit; ++i) {
        // The first CR or LF ends the line and is kept in it. A CR or LF right after it is
        // consumed too: CR LF counts as one line end, and any other pair, such as LF LF or LF CR,
        // as two.
        if (buffer[i] == 13 || buffer[i] == 10) {
            keep = consumed = i + 1;
            *lineEnds = 1;
            if (consumed < got && (buffer[consumed] == 13 || buffer[consumed] == 10)) {
                if (!(buffer[i] == 13 && buffer[consumed] == 10))
                    *lineEnds = 2;
                ++consumed;
            }
            break;
        }
    }
    buffer[keep] = 0;
    // The bytes read past the line are given back by seeking back. For example, with n = 8 and
    // "ab\r\ncd", six bytes are read, "ab\r" is returned with length 3, lineEnds is 1, and the
    // position moves back 2, to "cd".
    if (got > consumed)
        FileSeek(file, kSeekCurrent, -int32_t(got - consumed));
    return int32_t(keep);
}

int32_t FileCopyData(FileHandle source, uint32_t count, FileHandle destination, int32_t kilobytes)
{
    // A missing handle gives -1, and a buffer that can't be had gives 1.
    if (source == kNoFile || destination == kNoFile)
        return -1;
    if (kilobytes < 1)
        kilobytes = 1;
    // The buffer is kilobytes * 1024 bytes, and more than 65536 KB is capped at 64 MiB; 64 gives
    // 65536 bytes.
    uint32_t size = kilobytes > (1 << 16) ? 1u << 26 : uint32_t(kilobytes) * 1024;
    void* buffer = nullptr;
    // The size is halved until an allocation succeeds.
    while (size > 0 && !(buffer = MemAllocClear(size)))
        size /= 2;
    if (!buffer)
        return 1;

    int32_t err = kErrNone;
    // A count of 0xFFFFFFFF copies the whole source from its start.
    if (count == 0xFFFFFFFF) {
        err = FileGetSize(source, &count);
        if (err == kErrNone)
            err = FileSeek(source, kSeekStart, 0);
    }
    while (err == kErrNone && count > 0) {
        uint32_t got = count < size ? count : size;
        err = FileReadCount(source, &got, buffer);
        // A read that gives nothing without an error ends the copy with 1, so the loop can't spin.
        if (err == kErrNone && got == 0)
            err = 1;
        // At the end of the source, the bytes last read are still written, and the copy then stops
        // with kErrHandleEof.
        if (err != kErrNone && err != kErrHandleEof)
            break;
        if (got > 0) {
            int32_t written = FileWrite(destination, buffer, got);
            if (written != kErrNone)
                err = written;
            count -= got;
        }
    }
    MemFree(buffer);
    return err;
}

namespace {

// Index 0 of this group holds the text for every code not listed below.
constexpr int32_t kFileErrorBase = 365;

// The user is told what happened in words that say what to do about it:
// make room, ask for the right to write, or close the other program; every
// other code is shown as it is.
int32_t FileErrorIndex(int32_t code)
{
    switch (code) {
    case kErrWriteProtect: return 2;
    case kErrDiskFull: return 3;
    case kErrSharingViolation:
    case kErrLockViolation: return 4;
    // The read-refused flag of this thread's last open picks between the read text (16) and the
    // change text (6).
    case kErrAccessDenied: return t_readRefused ? 16 : 6;
    case kErrIsFolder: return 7;
    case kErrIsPipe: return 8;
    case kErrIsDevice: return 9;
    case kErrIsSocket: return 10;
    case kErrCantResolveFilename: return 11;
    case kErrFilenameExceedsRange: return 12;
    case kErrInvalidName: return 15;
    default: return 0;
    }
}

}  // namespace

int32_t AlertFileError(int32_t code)
{
    if (code == 0)
        return 0;
    // The stop box gets the group's title, and the code is appended behind the text.
    return AlertShowString(kAlertKindStop, kFileErrorBase, FileErrorIndex(code), code);
}

// Only the words are given, without the code.
std::string FileErrorWords(int32_t code)
{
    char text[256];
    LoadStringByIndex(kFileErrorBase, FileErrorIndex(code), text);
    return text;
}

std::string FileErrorTextAbout(const char* what, int32_t code)
{
    char text[256];
    LoadStringByIndex(kFileErrorBase, FileErrorIndex(code), text);
    std::string said = std::string(what) + ": ";
    // A missing file or folder, a read-only disk and a file held by another program get sentences
    // of their own. Every other code gets the table's words behind the name.
    if (code == kErrFileNotFound || code == kErrPathNotFound)
        said += "There is no such file.";
    else if (code == kErrIsFolder || code == kErrIsPipe || code == kErrIsDevice || code == kErrIsSocket)
        // "fifo.dqx is a pipe, not a file."
        said = std::string(what) + (text + 4);
    else if (code == kErrWriteProtect)
        said += "The disk it is on is read-only.";
    else if (code == kErrSharingViolation || code == kErrLockViolation)
        // A program that only reads the file holds it as much as one that
        // changes it, and is easily forgotten.
        said += std::string(text) + " Close it there, even where it is only open to be read, then try again.";
    else
        said += text;
    return said;
}

int32_t AlertFileErrorAbout(const char* what, int32_t code)
{
    if (code == 0)
        return 0;
    // A null or empty name falls back to the plain file error box.
    if (!what || !*what)
        return AlertFileError(code);
    // AlertStop appends the code behind the text, as the plain box does.
    return AlertStop(FileErrorTextAbout(what, code).c_str(), code);
}
