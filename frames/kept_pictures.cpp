/*
 * Holds at most four decoded pictures with their masks, oldest first. When the count or the total
 * bytes pass their limits, the oldest are evicted. Ownership of an image and its mask passes in
 * with Keep and out with Take, and Take removes the entry. Forget drops every entry whose stretch
 * overlaps a given range. Clear, which the destructor calls, frees whatever remains.
 */
#include "frames/kept_pictures.h"


KeptPictures::~KeptPictures() { Clear(); }

void KeptPictures::Free(Kept& k)
{
    DibHandleFree(&k.image);
    DibHandleFree(&k.mask);
}

void KeptPictures::Keep(uint32_t position, uint32_t length, DibHandle image, DibHandle mask, uint32_t maskKey,
                        uint64_t hash, int32_t sourceType)
{
    // Forgetting first lets a new picture replace any old one at an overlapping stretch.
    Forget(position, length);
    Kept k{position, length, image, mask, maskKey, hash, sourceType};
    const uint64_t bytes = uint64_t(DibHandleBytes(image)) + (mask ? DibHandleBytes(mask) : 0);
    // A single picture over 128 MiB is freed at once and not kept.
    if (bytes > kKeptBytes) {
        Free(k);
        return;
    }
    kept_.push_back(k);
    uint64_t total = 0;
    for (const Kept& e : kept_)
        total += uint64_t(DibHandleBytes(e.image)) + (e.mask ? DibHandleBytes(e.mask) : 0);
    // Adding a fifth picture makes the size 5, so the front, the oldest, is dropped.
    while (kept_.size() > kKept || total > kKeptBytes) {
        total -= uint64_t(DibHandleBytes(kept_.front().image)) +
                 (kept_.front().mask ? DibHandleBytes(kept_.front().mask) : 0);
        Free(kept_.front());
        kept_.erase(kept_.begin());
    }
}

bool KeptPictures::Take(uint32_t position, uint32_t maskKey, DibHandle* image, DibHandle* mask, uint64_t* hash,
                        int32_t* sourceType)
{
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->position != position)
            continue;
        *image = it->image;
        *hash = it->hash;
        *sourceType = it->sourceType;
        // The mask is handed back only if it was made with the same key; otherwise it is freed and
        // the caller gets null.
        if (it->maskKey == maskKey) {
            *mask = it->mask;
        } else {
            DibHandleFree(&it->mask);
            *mask = nullptr;
        }
        kept_.erase(it);
        return true;
    }
    return false;
}

void KeptPictures::Forget(uint64_t position, uint64_t length)
{
    for (auto it = kept_.begin(); it != kept_.end();) {
        // A half-open overlap test in 64 bits, so the ends cannot wrap: [100,150) meets [140,160)
        // but not [150,160).
        if (position < uint64_t(it->position) + it->length && uint64_t(it->position) < position + length) {
            Free(*it);
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

void KeptPictures::Clear()
{
    for (Kept& k : kept_)
        Free(k);
    kept_.clear();
}
