/*
 * These are host-side helpers for the file layer on POSIX. They map errno to Windows-style error
 * codes and take the non-blocking flock that stands for "no sharing". They also resolve path
 * components ignoring case, copy a file durably, and follow symbolic links to where a write lands
 * while refusing links planted in shared sticky folders. HostFileHeldOpen builds on
 * HostLockExclusive, and HostFinalTarget on HostPlantedLink, which asks HostFileUser for the
 * current file-system user.
 */
#include "foundation/file_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include <QString>

#include "foundation/win_error.h"

namespace {

std::string ParentOf(const std::string& path)
{
    // Trailing slashes are dropped first: "a/b/" gives "a", "/x" gives "/", "/" stays "/", and a
    // name without a slash, or an empty path, gives ".".
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString Folded(std::string_view name)
{
    // Names are compared as case-folded UTF-8, so the match works beyond ASCII letters.
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded();
}

// The entry of folder whose name equals component ignoring case; the first
// in byte order when several do, so the choice never depends on the
// listing order.
bool MatchInFolder(const std::string& folder, const std::string& component, std::string* match)
{
    // An empty folder stands for the current one; this is where a relative path's first component
    // is looked up.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    QString wanted = Folded(component);
    bool found = false;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Among several case-insensitive matches, name < *match keeps the smallest in byte order.
        if (Folded(name) == wanted && (!found || name < *match)) {
            *match = std::string(name);
            found = true;
        }
    }
    ::closedir(dir);
    return found;
}

int32_t WriteAll(int fd, const char* data, size_t n)
{
    // A write interrupted by a signal is made again; a write that moves no bytes is taken as a
    // full disk, so the loop cannot spin.
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        if (w == 0)
            return kErrDiskFull;
        data += w;
        n -= size_t(w);
    }
    return kErrNone;
}

}  // namespace

int32_t HostPathError(int err, const std::string& path)
{
    // stat follows links. A missing file whose folder is missing too gives path-not-found;
    // otherwise the plain mapping of errno is used.
    if (err == ENOENT && !IsFolder(ParentOf(path)))
        return kErrPathNotFound;
    return Win32ErrorFromErrno(err);
}

int32_t HostHandleError(int fd, int err)
{
    // fcntl succeeding shows the descriptor is open, just not for this kind of access.
    if (err == EBADF || err == EINVAL) {
        // A valid descriptor opened for the other direction.
        if (::fcntl(fd, F_GETFL) != -1)
            return kErrAccessDenied;
        return kErrInvalidHandle;
    }
    return Win32ErrorFromErrno(err);
}

int32_t HostLockExclusive(int fd)
{
    for (;;) {
        // LOCK_NB keeps the call from waiting for another holder.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return kErrNone;
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return kErrSharingViolation;
        // Any other failure, such as a file system without locks, is treated as success, so the
        // open goes on unlocked.
        return kErrNone;
    }
}

bool HostFileHeldOpen(const std::string& path)
{
    // O_NONBLOCK keeps a FIFO at the path from hanging the probe. The probe tries the lock itself:
    // if the lock would block, another open holds it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool held = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && HostLockExclusive(fd) == kErrSharingViolation;
    ::close(fd);  // also drops the probe's own lock
    return held;
}

bool HostFindIgnoringCase(const std::string& path, std::string* found)
{
    // An empty path matches nothing.
    if (path.empty())
        return false;
    // An absolute path starts the walk at "/", a relative one at "", which MatchInFolder reads as
    // the current folder.
    std::string current = path[0] == '/' ? "/" : "";
    size_t pos = 0;
    while (pos < path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        std::string component = path.substr(pos, slash - pos);
        pos = slash + 1;
        // Empty components from doubled slashes are skipped, so "a//b" is walked as "a/b".
        if (component.empty())
            continue;
        std::string candidate = current;
        if (!candidate.empty() && candidate.back() != '/')
            candidate += '/';
        struct stat st;
        // A component that exists as written is kept as written, and the folder is listed only on
        // ENOENT. For example, "/Data/maps/a.DQX" becomes "/data/maps/A.dqx" when only "/data" and
        // "A.dqx" differ in case.
        if (::lstat((candidate + component).c_str(), &st) == 0) {
            current = candidate + component;
            continue;
        }
        // Other errors, and "." or ".." that do not exist, end the search with false.
        if (errno != ENOENT || component == "." || component == "..")
            return false;
        std::string match;
        if (!MatchInFolder(current, component, &match))
            return false;
        current = candidate + match;
    }
    // A trailing slash in the request is kept in the result.
    if (path.back() == '/' && current.back() != '/')
        current += '/';
    *found = current;
    return true;
}

int32_t HostCopyFile(const std::string& source, const std::string& destination)
{
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return HostPathError(errno, source);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return kErrAccessDenied;
    }
    // O_EXCL leaves an existing destination untouched, which is reported as kErrAlreadyExists. The
    // new file takes the source's permission bits, subject to the umask.
    int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, st.st_mode & 07777);
    if (out < 0) {
        int32_t err = errno == EEXIST ? kErrAlreadyExists : HostPathError(errno, destination);
        ::close(in);
        return err;
    }
    int32_t err = kErrNone;
    // The copy moves 64 KiB per read.
    std::vector<char> buffer(1 << 16);
    while (err == kErrNone) {
        ssize_t r = ::read(in, buffer.data(), buffer.size());
        if (r < 0) {
            if (errno != EINTR)
                err = Win32ErrorFromErrno(errno);
            // An interrupted read is made again; any other failure sets err, which ends the loop.
            continue;
        }
        if (r == 0)
            break;
        err = WriteAll(out, buffer.data(), size_t(r));
    }
    // The data is flushed to disk before the file is closed, and a failing close counts as well,
    // so a copy reported as done is on the disk.
    if (err == kErrNone && ::fsync(out) != 0)
        err = Win32ErrorFromErrno(errno);
    if (::close(out) != 0 && err == kErrNone)
        err = Win32ErrorFromErrno(errno);
    ::close(in);
    // The destination was made by this call, so removing it on any failure removes only the
    // partial copy.
    if (err != kErrNone)
        ::unlink(destination.c_str());
    return err;
}

uid_t HostFileUser()
{
    // An id no user has changes nothing and answers the current one.
    return uid_t(::setfsuid(uid_t(-1)));
}

bool HostPlantedLink(const std::string& path)
{
    struct stat link, folder;
    // lstat looks at the link itself; the folder is the one that holds the link.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || ::stat(ParentOf(path).c_str(), &folder) != 0)
        return false;
    // The folder must be both sticky and writable by others; a link elsewhere is never treated as
    // planted.
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != HostFileUser() && link.st_uid != folder.st_uid;
}

int32_t HostFinalTarget(const std::string& path, std::string* target)
{
    std::string at = path;
    // As many links as the system itself follows in one path.
    for (int links = 0; links <= 40; ++links) {
        // At most PATH_MAX bytes are read, because readlink does not terminate its result.
        std::vector<char> named(PATH_MAX + 1);
        const ssize_t n = ::readlink(at.c_str(), named.data(), named.size() - 1);
        if (n < 0) {
            if (errno == ELOOP)
                return kErrCantResolveFilename;
            // Not a link (or nothing there yet): the write lands here.
            *target = at;
            return kErrNone;
        }
        // Every link in the chain is checked, not only the first.
        if (HostPlantedLink(at))
            return kErrAccessDenied;
        const std::string next(named.data(), size_t(n));
        const size_t slash = at.rfind('/');
        // An absolute target replaces the path; a relative one is taken from the link's folder, so
        // "/tmp/a" naming "b/c" leads on to "/tmp/b/c".
        at = next.front() == '/' || slash == std::string::npos ? next : at.substr(0, slash + 1) + next;
    }
    // 41 links in a row without reaching a non-link end the walk.
    return kErrCantResolveFilename;
}
