#include "frames/view_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/dib_derived.h"
#include "graphics/dib_format.h"

namespace {

// The colour (as a ColorRef) of pixel x of a stored row of a picture of
// `Bits` bits (1, 4, 8 or 24); `table` is its colour table.
template <int Bits>
inline ColorRef PixelOf(const uint8_t* row, int32_t x, const uint8_t* table)
{
    if constexpr (Bits == 24) {
        const uint8_t* p = row + 3 * size_t(x);
        return ColorRef(p[2]) | ColorRef(p[1]) << 8 | ColorRef(p[0]) << 16;
    } else {
        int32_t index = 0;
        if constexpr (Bits == 8)
            index = row[x];
        else if constexpr (Bits == 4)
            index = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        else
            index = (row[x / 8] >> (7 - x % 8)) & 1;
        const uint8_t* e = table + 4 * size_t(index);
        return ColorRef(e[2]) | ColorRef(e[1]) << 8 | ColorRef(e[0]) << 16;
    }
}

// Adds one stored row into `sums`, five to an output pixel: red, green and
// blue, how many were summed, how many were of the key colour. Pixels of
// the key colour are summed too only when `keyInMeans`. Output pixel i
// stands for the stored pixels from starts[i] to starts[i + 1].
template <int Bits>
void SumRow(const uint8_t* line, int32_t width, const uint8_t* table, const int32_t* starts, const ColorRef* key,
            bool keyInMeans, uint64_t* sums)
{
    const ColorRef keyColour = key ? *key : 0;
    for (int32_t i = 0; i < width; ++i, sums += 5) {
        uint64_t red = 0, green = 0, blue = 0, summed = 0, keyed = 0;
        for (int32_t x = starts[i]; x < starts[i + 1]; ++x) {
            const ColorRef c = PixelOf<Bits>(line, x, table);
            if (key && c == keyColour) {
                ++keyed;
                if (!keyInMeans)
                    continue;
            }
            red += c & 0xFF;
            green += (c >> 8) & 0xFF;
            blue += (c >> 16) & 0xFF;
            ++summed;
        }
        sums[0] += red;
        sums[1] += green;
        sums[2] += blue;
        sums[3] += summed;
        sums[4] += keyed;
    }
}

}  // namespace

DibHandle DibHandleReduced(DibHandle picture, int32_t width, int32_t height, const ColorRef* key, DibHandle* keyShare)
{
    if (keyShare)
        *keyShare = nullptr;
    const DibRecord* r = DibHandleBlockSlot(picture);
    if (DibHandleIsEmpty(picture) || !r || width < 1 || height < 1 || (keyShare && !key))
        return nullptr;
    const int32_t bits = GetU16LE(r->block + kBiBitCount);
    const int32_t sourceWidth = GetI32LE(r->block + kBiWidth);
    const int32_t rawHeight = GetI32LE(r->block + kBiHeight);
    const bool topDown = rawHeight < 0;
    const int32_t sourceHeight = std::abs(rawHeight);
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24) || width > sourceWidth || height > sourceHeight)
        return nullptr;
    DibHandleOwner out, share;
    if (!out || DibHandleCreate(out.get(), width, height, 24) != 0)
        return nullptr;
    if (keyShare && (!share || DibHandleCreate(share.get(), width, height, 24) != 0))
        return nullptr;
    const uint8_t* table = r->block + GetU32LE(r->block + kBiSize);
    const size_t stride = ((size_t(sourceWidth) * size_t(bits) + 31) / 32) * 4;
    const size_t outStride = size_t(DibHandleStride(out.get()));
    uint8_t* outBits = DibHandleBlockSlot(out.get())->bits;
    uint8_t* shareBits = keyShare ? DibHandleBlockSlot(share.get())->bits : nullptr;
    // The first stored column each output column stands for: the columns c
    // with c * width / sourceWidth == i begin there.
    std::vector<int32_t> starts(size_t(width) + 1);
    for (int32_t i = 0; i <= width; ++i)
        starts[size_t(i)] = int32_t((int64_t(i) * sourceWidth + width - 1) / width);
    const auto sumRow = bits == 24 ? SumRow<24> : bits == 8 ? SumRow<8> : bits == 4 ? SumRow<4> : SumRow<1>;
    // With a share asked for, the key colour's pixels count in the means:
    // the share says how much of them the copy stands for.
    const bool keyInMeans = keyShare != nullptr;
    std::vector<uint64_t> sums(size_t(width) * 5);
    int32_t y = 0;
    // Rows counted from the top of the picture; the copy is stored from
    // the bottom up, as bitmaps are.
    for (int32_t row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0);
        const int32_t end = int32_t((int64_t(row) + 1) * sourceHeight / height);
        for (; y < end; ++y) {
            const uint8_t* line = r->bits + size_t(topDown ? y : sourceHeight - 1 - y) * stride;
            sumRow(line, width, table, starts.data(), key, keyInMeans, sums.data());
        }
        uint8_t* target = outBits + size_t(height - 1 - row) * outStride;
        uint8_t* shared = shareBits ? shareBits + size_t(height - 1 - row) * outStride : nullptr;
        for (int32_t x = 0; x < width; ++x, target += 3) {
            const uint64_t* s = &sums[size_t(x) * 5];
            if (shared) {
                const uint64_t all = std::max<uint64_t>(s[3], 1);
                const uint8_t grey = uint8_t((s[4] * 255 + all / 2) / all);
                shared[0] = shared[1] = shared[2] = grey;
                shared += 3;
            } else if (key && s[4] > s[3]) {
                target[0] = uint8_t(*key >> 16);
                target[1] = uint8_t(*key >> 8);
                target[2] = uint8_t(*key);
                continue;
            }
            const uint64_t n = std::max<uint64_t>(s[3], 1);
            target[0] = uint8_t((s[2] + n / 2) / n);
            target[1] = uint8_t((s[1] + n / 2) / n);
            target[2] = uint8_t((s[0] + n / 2) / n);
        }
    }
    if (keyShare)
        *keyShare = share.release();
    return out.release();
}

ViewPictures& ViewPictures::Shared()
{
    static ViewPictures pictures;
    return pictures;
}

std::shared_ptr<const ViewPictures::Copy> ViewPictures::Find(uint64_t key, bool masked, ColorRef maskKey,
                                                            int32_t width, int32_t height, bool graded)
{
    graded = graded && masked;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->key == key && it->masked == masked && (!masked || it->maskKey == maskKey) &&
            it->graded == graded && it->width == width && it->height == height) {
            kept_.splice(kept_.begin(), kept_, it);
            return kept_.front().copy;
        }
    }
    return nullptr;
}

std::shared_ptr<const ViewPictures::Copy> ViewPictures::Get(DibHandle picture, uint64_t key, bool masked,
                                                           ColorRef maskKey, int32_t width, int32_t height,
                                                           DibHandle grades, bool keyGrades)
{
    const bool graded = masked && (keyGrades || (grades && DibHandleWidth(grades) == DibHandleWidth(picture) &&
                                                 DibHandleHeight(grades) == DibHandleHeight(picture)));
    if (key == 0 || width < 1 || height < 1 || DibHandleIsEmpty(picture) ||
        (width >= DibHandleWidth(picture) && height >= DibHandleHeight(picture)))
        return nullptr;
    if (std::shared_ptr<const Copy> kept = Find(key, masked, maskKey, width, height, graded))
        return kept;
    // Never more pixels than the picture has, across or down.
    auto copy = std::make_shared<Copy>();
    const int32_t w = std::min(width, DibHandleWidth(picture)), h = std::min(height, DibHandleHeight(picture));
    if (graded && !grades) {
        // The share of the key colour behind each pixel, read in the same
        // pass as the means.
        copy->picture = DibHandleReduced(picture, w, h, &maskKey, &copy->mask);
        copy->graded = true;
        return copy->picture ? Keep(key, masked, maskKey, true, width, height, std::move(copy)) : nullptr;
    }
    copy->picture = DibHandleReduced(picture, w, h, masked && !graded ? &maskKey : nullptr);
    if (!copy->picture)
        return nullptr;
    if (graded) {
        // The means of the picture (its clear pixels white) and of what
        // each pixel leaves out lay it over the page as its own pixels do.
        copy->mask = DibHandleReduced(grades, w, h, nullptr);
        copy->graded = true;
        if (!copy->mask)
            return nullptr;
    } else if (masked) {
        copy->mask = DibHandleNew();
        if (!copy->mask || DibHandleMakeMask(copy->picture, copy->mask, maskKey) != 0)
            return nullptr;
    }
    return Keep(key, masked, maskKey, graded, width, height, std::move(copy));
}

std::shared_ptr<const ViewPictures::Copy> ViewPictures::Keep(uint64_t key, bool masked, ColorRef maskKey, bool graded,
                                                            int32_t width, int32_t height,
                                                            std::shared_ptr<const Copy> copy)
{
    const uint64_t bytes = DibHandleBytes(copy->picture) + DibHandleBytes(copy->mask);
    std::lock_guard<std::mutex> lock(mutex_);
    if (bytes > kKeptBytes)
        return copy;
    kept_.push_front(Entry{key, masked, maskKey, graded, width, height, copy, bytes});
    bytes_ += bytes;
    while (kept_.size() > 1 && (kept_.size() > kKept || bytes_ > kKeptBytes)) {
        bytes_ -= kept_.back().bytes;
        kept_.pop_back();
    }
    return copy;
}

void ViewPictures::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.clear();
    bytes_ = 0;
}
