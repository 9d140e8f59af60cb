// What the file layer's operations share on the host side: the error code
// of a failed system call, the lock that stands for "no sharing", and the
// lookup of names that differ only in case.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <string>

// The system error code for errno after a call on path. A missing file
// gives 2 when its folder exists and 3 when the folder is missing too, as
// callers expect.
int32_t HostPathError(int err, const std::string& path);

// The code for a failed read, write or resize of an open file: 5 when the
// file is open but not for that kind of access, 6 when it is not open.
int32_t HostHandleError(int fd, int err);

// Reads or writes until n bytes are done, counting them in *count: call
// (given the bytes done so far) makes one read(), write(), pread() or
// pwrite() of the rest. An interrupted call is made again; a failed one
// gives its code, and one that moves nothing gives atEnd (the end of the
// file for a read, a full disk for a write).
template <class Call>
int32_t HostTransferFully(int fd, uint32_t n, uint32_t* count, int32_t atEnd, Call call)
{
    while (*count < n) {
        const ssize_t done = call(*count);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return HostHandleError(fd, errno);
        }
        if (done == 0)
            return atEnd;
        *count += uint32_t(done);
    }
    return 0;
}

// Takes the exclusive lock of an open file: 0, or 32 while another open
// holds it. File systems without locks let every open through.
int32_t HostLockExclusive(int fd);

// True while an open of the file layer (here or in another process) holds
// the regular file at path.
bool HostFileHeldOpen(const std::string& path);

// Files made on Windows name each other in any case. When path does not
// exist as written, looks for the existing path whose components match it
// ignoring case, and gives it in found.
bool HostFindIgnoringCase(const std::string& path, std::string* found);

// Copies the regular file source to the new file destination (which must
// not exist) and flushes it; a partial copy is removed. 0 or the code.
int32_t HostCopyFile(const std::string& source, const std::string& destination);

// Where a write to path lands: path itself, or, where it is a symbolic
// link (or a chain of them), the file the last link names, which need not
// exist yet. 1921 for links that name each other in a loop; 5 for a link
// that another user planted in a shared folder (HostPlantedLink).
int32_t HostFinalTarget(const std::string& path, std::string* target);

// The user the file system checks this thread's accesses as.
uid_t HostFileUser();

// True for a symbolic link at path that lies in a sticky folder anyone may
// write (/tmp, a shared drop folder) and belongs neither to this user nor
// to the folder's owner: whoever made it chose where it leads, and a save
// through it would change a file of this user's the user never named. The
// system refuses to follow such links in open() for the same reason.
bool HostPlantedLink(const std::string& path);

// Gives the new file at source what the old file named name in the held
// folder dir (old its lstat) has beyond its bytes, so that it may take the
// old one's place: the owner and group, the permission bits, and the
// extended attributes (its access list among them; the program's own
// scratch mark not; the trusted ones only where the process has the
// system's rights, the sole process that can see them). False where that
// can't be done whole - another user's file, a group the user is not in,
// an attribute the user may not set, a name that no longer leads to old -
// or where the old file has more names than this one, which a new file
// would part from: the old file must then be written in place
// (HostWriteInPlace) rather than replaced.
bool HostCarryOver(int dir, const std::string& name, const struct stat& old, const std::string& source);

// The file named name in the held folder dir, opened without following a
// link, and only while it is still the file old describes: a name changed
// since it was looked at (a link planted there) gives -1 and EACCES.
int HostOpenSame(int dir, const std::string& name, const struct stat& old, int access);

// The name beside a file named name under which a save that writes the
// file in place keeps the whole new file until every new byte is on the
// disk (name + "~saving").
std::string HostSavingName(const std::string& name);

// Writes the whole of the file at source over the old file named name in
// the held folder dir, in place: the target keeps its owner, group, access
// list and every name it has. The name is opened without following a link
// and only while it leads to old, so a link planted there since old was
// looked at is never written through (5). The new file is first made
// durable and takes the name HostSavingName(name) in dir (so source is
// gone from then on); the old file is written, resized and flushed; only
// then does that copy go. A save stopped anywhere on the way thus leaves
// the old file whole, or the whole new one beside it for the next open to
// finish (FileFinishStoppedSave). A failure after the first old byte was
// overwritten leaves the copy there too. The room for the new bytes is
// taken first, so a full disk leaves the target as it was where the file
// system can reserve room. 5 where the user may not write the target; 206
// where the name has no room for the copy's. With kept, the target stays
// open for reading and writing and its handle goes there.
int32_t HostWriteInPlace(const std::string& source, int dir, const std::string& name, const struct stat& old,
                         int* kept = nullptr);

// Removes the whole copies that stopped saves of the file named name in the
// held folder dir left (under any of its names there), once a later save
// has written the file whole: they are older than the file now, and must
// never be written over it.
void HostDropStoppedSave(int dir, const std::string& name);
