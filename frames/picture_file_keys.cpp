/*
 * Remembers, for each path and tag, the key of the picture a file gave, together with the file's
 * size and write time, so Find returns the key only while the file is unchanged. Shared hands out
 * one instance. A mutex guards the list, while the file stamps are read outside it.
 */
#include "frames/picture_file_keys.h"

#include <QDateTime>
#include <QFileInfo>

PictureFileKeys& PictureFileKeys::Shared()
{
    static PictureFileKeys keys;
    return keys;
}

bool PictureFileKeys::Stamp(const std::string& path, int64_t* size, int64_t* written)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile())
        return false;
    *size = info.size();
    *written = info.lastModified().toMSecsSinceEpoch();
    return true;
}

void PictureFileKeys::Remember(const std::string& path, uint32_t tag, uint64_t key)
{
    int64_t size = 0, written = 0;
    // Key 0 is never stored, since Find uses 0 for not found.
    if (key == 0 || !Stamp(path, &size, &written))
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.remove_if([&](const Entry& e) { return e.path == path && e.tag == tag; });
    kept_.push_front(Entry{path, tag, size, written, key});
    // Entries past 256 fall off the back; Find does not reorder them.
    if (kept_.size() > kKept)
        kept_.pop_back();
}

uint64_t PictureFileKeys::Find(const std::string& path, uint32_t tag)
{
    int64_t size = 0, written = 0;
    if (!Stamp(path, &size, &written))
        return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Entry& e : kept_) {
        if (e.path == path && e.tag == tag)
            return e.size == size && e.written == written ? e.key : 0;
    }
    return 0;
}
