// What the pictures read from files are known by (the hash of their
// pixels), by file: a frame that links to a file already read (a pasted
// copy of a frame whose picture is only linked) finds the window's copy of
// it (ViewPictures) without reading and decoding the file again. A file is
// known by its path, size and the time it was last written, so that one
// changed since is read anew.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

class PictureFileKeys {
public:
    // The one every image frame uses.
    static PictureFileKeys& Shared();

    // The file at path, read as tag, gave the picture known by key.
    void Remember(const std::string& path, uint32_t tag, uint64_t key);
    // The key of the picture the file gave, as it is now; 0 when it was
    // not read or has changed since.
    uint64_t Find(const std::string& path, uint32_t tag);

private:
    struct Entry {
        std::string path;
        uint32_t tag;
        int64_t size;
        int64_t written;
        uint64_t key;
    };
    static constexpr size_t kKept = 256;
    // The file's size and last write (milliseconds), false when it is gone.
    static bool Stamp(const std::string& path, int64_t* size, int64_t* written);

    std::mutex mutex_;
    // The latest first.
    std::list<Entry> kept_;
};
