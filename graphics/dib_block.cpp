/*
 * Checks a packed bitmap block that came from outside against its own header and size. It also
 * copies an accepted block into the working form: 1, 4, 8 or 24 bits, uncompressed, rows
 * bottom-up. DibCheckHeader fills the geometry that DibConvertToWorkingForm trusts for every
 * offset it reads, so the conversion is for blocks that passed the check.
 */
#include "graphics/dib_block.h"

#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/handle.h"
#include "graphics/channel_mask.h"
#include "graphics/dib_format.h"

bool DibCheckHeader(const uint8_t* block, uint64_t size, DibGeometry* geometry)
{
    if (!block || size < kDibHeaderSize || size > kDibMaxBlockSize)
        return false;
    DibGeometry g;
    if (GetU32LE(block + kBiSize) != kDibHeaderSize)
        return false;
    g.width = GetI32LE(block + kBiWidth);
    g.height = GetI32LE(block + kBiHeight);
    g.bits = GetU16LE(block + kBiBitCount);
    g.compression = GetU32LE(block + kBiCompression);
    g.colours = GetU32LE(block + kBiClrUsed);
    // A non-positive width or a zero height is refused; a negative height marks rows stored
    // top-down.
    if (g.width <= 0 || g.height == 0)
        return false;

    uint64_t masks = 0;
    switch (g.bits) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (g.compression != kBiRgb)
            return false;
        break;
    case 16:
    case 32:
        // A bit-field block carries three channel masks between the header and any colour table,
        // which moves the pixel offset along by 12 bytes.
        if (g.compression == kBiBitfields)
            masks = kDibBitfieldMasksSize;
        else if (g.compression != kBiRgb)
            return false;
        break;
    default:
        return false;
    }
    // Palette depths allow up to 1 << bits entries, deeper ones at most 256.
    if (g.colours > (g.bits <= 8 ? 1u << g.bits : 256u))
        return false;

    const uint64_t rows = g.height < 0 ? uint64_t(-int64_t(g.height)) : uint64_t(g.height);
    // Width 3 at 24 bits gives (72 + 31) / 32 x 4 = 12 bytes a row.
    g.stride = DibRowStride(uint64_t(g.width), g.bits);
    // Both factors are below 2^32, so the product cannot wrap.
    const uint64_t pixels = g.stride * rows;
    g.pixelOffset = kDibHeaderSize + masks + uint64_t(kDibQuadSize) * g.colours;
    if (pixels > kDibMaxBlockSize)
        return false;
    // The block may be longer than required, never shorter.
    g.required = g.pixelOffset + pixels;
    if (g.required > size)
        return false;
    if (geometry)
        *geometry = g;
    return true;
}

bool DibIsWorkingForm(const DibGeometry& g)
{
    // Only a block of this form can be used as it stands; any other goes through
    // DibConvertToWorkingForm.
    return (g.bits == 1 || g.bits == 4 || g.bits == 8 || g.bits == 24) && g.compression == kBiRgb && g.height > 0;
}

uint8_t* DibConvertToWorkingForm(const uint8_t* block, const DibGeometry& g, bool fullTable, uint32_t* size)
{
    const bool wide = g.bits == 16 || g.bits == 32;
    const uint32_t bits = wide ? 24 : g.bits;
    uint32_t colours = 0;
    // A palette depth gets its full table, with missing entries black, or only the stored count. A
    // 24-bit block keeps a stored table only when no full table is asked for. 16- and 32-bit
    // blocks come out with none.
    if (bits <= 8)
        colours = fullTable ? DibTableSizeOnCopyIn(bits) : g.colours;
    else if (!wide && !fullTable)
        colours = g.colours;
    const uint32_t rows = g.height < 0 ? uint32_t(-int64_t(g.height)) : uint32_t(g.height);
    const uint64_t stride = DibRowStride(uint64_t(g.width), bits);
    const uint64_t pixelOffset = kDibHeaderSize + uint64_t(kDibQuadSize) * colours;
    const uint64_t total = pixelOffset + stride * rows;
    if (total > kDibMaxBlockSize)
        return nullptr;
    auto* out = static_cast<uint8_t*>(MemAllocClear(uint32_t(total)));
    if (!out)
        return nullptr;

    DibPutHeader(out, g.width, int32_t(rows), bits, colours);

    // The stored entries that fit; a full table keeps the rest black.
    const uint64_t tableStart = g.pixelOffset - uint64_t(kDibQuadSize) * g.colours;
    const uint32_t copied = colours < g.colours ? colours : g.colours;
    std::memcpy(out + kDibHeaderSize, block + tableStart, size_t(kDibQuadSize) * copied);

    // Without bit-field masks, 16 bits read as five bits a channel and 32 bits as one byte a
    // channel in the low three bytes.
    uint32_t redMask = 0x7C00, greenMask = 0x03E0, blueMask = 0x001F;
    if (g.bits == 32) {
        redMask = 0xFF0000;
        greenMask = 0x00FF00;
        blueMask = 0x0000FF;
    }
    if (g.compression == kBiBitfields) {
        redMask = GetU32LE(block + kDibHeaderSize);
        greenMask = GetU32LE(block + kDibHeaderSize + 4);
        blueMask = GetU32LE(block + kDibHeaderSize + 8);
    }
    const ChannelMask red(redMask), green(greenMask), blue(blueMask);

    for (uint32_t r = 0; r < rows; ++r) {
        // A positive source height is already bottom-up and is copied in order; a top-down source
        // is read from its last row so the output comes out bottom-up.
        const uint32_t sourceRow = g.height > 0 ? r : rows - 1 - r;
        const uint8_t* from = block + g.pixelOffset + g.stride * sourceRow;
        uint8_t* to = out + pixelOffset + stride * r;
        // Here source and output have the same depth and so the same stride, and the row is copied
        // whole.
        if (!wide) {
            std::memcpy(to, from, size_t(stride));
            continue;
        }
        for (int32_t x = 0; x < g.width; ++x) {
            // Each channel is widened to 0..255 by its ChannelMask and stored blue, green, red.
            const uint32_t pixel = g.bits == 16 ? GetU16LE(from + 2 * size_t(x)) : GetU32LE(from + 4 * size_t(x));
            to[3 * size_t(x)] = blue(pixel);
            to[3 * size_t(x) + 1] = green(pixel);
            to[3 * size_t(x) + 2] = red(pixel);
        }
    }
    *size = uint32_t(total);
    return out;
}
