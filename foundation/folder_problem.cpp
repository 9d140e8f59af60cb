#include "foundation/folder_problem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Makes each missing folder of the path in turn; 0, or the errno of the
// first that can't be made (or is not a folder), with *at naming it.
int MakeFolders(const std::string& path, std::string* at)
{
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0) {
            const int error = errno;
            struct stat st;
            if (::stat(part.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) {
                    *at = part;
                    return ENOTDIR;
                }
            } else {
                // The folder it was to be made in refused it.
                const size_t slash = part.rfind('/');
                *at = slash == 0 ? "/" : part.substr(0, slash);
                return error;
            }
        }
        if (end == std::string::npos || end + 1 >= path.size())
            return 0;
    }
}

// Writes a byte into a new file there and takes it away again: a folder
// may take a name on a disk with no room left for its bytes.
int TryAFile(const std::string& folder)
{
    std::string name = folder + (folder.back() == '/' ? "" : "/") + ".write-test-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return errno;
    const char byte = 0;
    int error = 0;
    if (::write(fd, &byte, 1) != 1 || ::fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    ::close(fd);
    ::unlink(name.c_str());
    return error;
}

}  // namespace

std::string FolderProblemWords(int error, const std::string& at)
{
    switch (error) {
    case 0: return {};
    case ENOTDIR:
    case EEXIST: return at + " is not a folder";
    case EROFS: return "the disk " + at + " is on is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk " + at + " is on is full";
    case EACCES:
    case EPERM: return "you may not write in " + at;
    default: return at + ": " + std::strerror(error);
    }
}

std::string FolderProblem(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string at = folder;
    int error = folder.empty() || folder[0] != '/' ? ENOENT : MakeFolders(folder, &at);
    if (error == 0)
        error = TryAFile(folder);
    return FolderProblemWords(error, at);
}
