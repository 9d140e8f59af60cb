// The path an open file handle stands for, as the kernel keeps it: the
// test disks learn so the names of files opened before they came.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/file_watch.h"

// Empty when the kernel gives no name.
inline std::string OpenFilePath(FileHandle file)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", int(file));
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}
