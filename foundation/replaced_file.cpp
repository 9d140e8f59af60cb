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

// The names of the extended attributes of the open file fd, each ended by
// a 0; false where they can't be listed (a file system without them has
// none, and gives true). Those of the trusted namespace are listed only to
// a process with the system's rights (CAP_SYS_ADMIN), so only such a
// process can keep them; to any other the system hides them altogether.
bool AttributeNames(int fd, std::vector<char>* names)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        names->resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, names->data(), names->size());
        if (got >= 0) {
            names->resize(size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool CopyAttribute(int from, int to, const char* name)
{
    std::vector<char> value;
    for (;;) {
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0)
            return errno == ENODATA;  // gone since it was listed
        value.resize(size_t(size));
        const ssize_t got = size == 0 ? 0 : ::fgetxattr(from, name, value.data(), value.size());
        if (got >= 0)
            return ::fsetxattr(to, name, value.data(), size_t(got), 0) == 0;
        if (errno != ERANGE)
            return false;
    }
}

bool CopyAttributes(int from, int to)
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

}  // namespace

int HostOpenSame(int dir, const std::string& name, const struct stat& old, int access)
{
    const int fd = ::openat(dir, name.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat now;
    if (::fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

bool HostCarryOver(int dir, const std::string& name, const struct stat& old, const std::string& source)
{
    if (old.st_nlink > 1)
        return false;
    const int target = HostOpenSame(dir, name, old, O_RDONLY);
    if (target < 0)
        return false;
    const int made = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    struct stat st;
    bool carried = made >= 0 && ::fstat(made, &st) == 0;
    // Only the owner's rights (or the system's) may give a file away or to
    // a group: a user who may not is writing another's file.
    if (carried && (st.st_uid != old.st_uid || st.st_gid != old.st_gid))
        carried = ::fchown(made, old.st_uid, old.st_gid) == 0;
    carried = carried && ::fchmod(made, old.st_mode & 07777) == 0 && CopyAttributes(target, made);
    if (made >= 0)
        ::close(made);
    ::close(target);
    return carried;
}
