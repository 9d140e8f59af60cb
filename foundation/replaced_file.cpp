// What a file keeps when a save puts new bytes in its place: everything its
// owner set on it, and every name it has.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_host.h"
#include "foundation/scratch_mark.h"
#include "foundation/win_error.h"

namespace {

// The names of the extended attributes of the file at path, each ended by
// a 0; false where they can't be listed (a file system without them has
// none, and gives true).
bool AttributeNames(const std::string& path, std::vector<char>* names)
{
    for (;;) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names->resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : ::listxattr(path.c_str(), names->data(), names->size());
        if (got >= 0) {
            names->resize(size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool CopyAttribute(const std::string& from, const std::string& to, const char* name)
{
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::getxattr(from.c_str(), name, nullptr, 0);
        if (size < 0)
            return errno == ENODATA;  // gone since it was listed
        value.resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : ::getxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0)
            return ::setxattr(to.c_str(), name, value.data(), size_t(got), 0) == 0;
        if (errno != ERANGE)
            return false;
    }
}

bool CopyAttributes(const std::string& from, const std::string& to)
{
    std::vector<char> names;
    if (!AttributeNames(from, &names))
        return false;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (std::strcmp(name, ScratchMarkName()) != 0 && !CopyAttribute(from, to, name))
            return false;
    }
    return true;
}

int32_t CopyInto(int in, int out, off_t size)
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
        uint32_t done = 0;
        const int32_t err = HostTransferFully(out, uint32_t(r), &done, kErrDiskFull, [&](uint32_t written) {
            return ::pwrite(out, buffer.data() + written, size_t(r) - written, at + written);
        });
        if (err != kErrNone)
            return err;
        at += r;
    }
    if (::ftruncate(out, size) != 0 || ::fsync(out) != 0)
        return Win32ErrorFromErrno(errno);
    return kErrNone;
}

}  // namespace

bool HostCarryOver(const std::string& target, const struct stat& old, const std::string& source)
{
    struct stat made;
    if (old.st_nlink > 1 || ::stat(source.c_str(), &made) != 0)
        return false;
    // Only the owner's rights (or the system's) may give a file away or to
    // a group: a user who may not is writing another's file.
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::chown(source.c_str(), old.st_uid, old.st_gid) != 0)
        return false;
    if (::chmod(source.c_str(), old.st_mode & 07777) != 0)
        return false;
    return CopyAttributes(target, source);
}

int32_t HostWriteInPlace(const std::string& source, const std::string& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (in < 0)
        return HostPathError(errno, source);
    const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (out < 0) {
        const int32_t err = HostPathError(errno, target);
        ::close(in);
        return err;
    }
    struct stat st;
    int32_t err = ::fstat(in, &st) == 0 ? kErrNone : Win32ErrorFromErrno(errno);
    if (struct stat to; err == kErrNone && (::fstat(out, &to) != 0 || !S_ISREG(to.st_mode)))
        err = kErrAccessDenied;
    if (err == kErrNone)
        err = CopyInto(in, out, st.st_size);
    if (::close(out) != 0 && err == kErrNone)
        err = Win32ErrorFromErrno(errno);
    ::close(in);
    if (err == kErrNone)
        ::unlink(source.c_str());
    return err;
}
