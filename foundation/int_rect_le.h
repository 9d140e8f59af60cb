// A rectangle as the stored records keep it: left, top, right and bottom,
// each a little-endian 32-bit integer, 16 bytes in all.
#pragma once

#include <cstdint>

#include "foundation/byte_order.h"
#include "foundation/int_geometry.h"

inline IntRect GetIntRect(const uint8_t* p)
{
    return IntRect{GetI32LE(p), GetI32LE(p + 4), GetI32LE(p + 8), GetI32LE(p + 12)};
}

inline void PutIntRect(uint8_t* p, const IntRect& r)
{
    PutI32LE(p, r.left);
    PutI32LE(p + 4, r.top);
    PutI32LE(p + 8, r.right);
    PutI32LE(p + 12, r.bottom);
}
