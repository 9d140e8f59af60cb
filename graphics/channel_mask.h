// One colour channel of a bit-field pixel (16 or 32 bits, the channel's
// place given by its mask), widened to 0..255. A mask without bits gives 0.
#pragma once

#include <bit>
#include <cstdint>

struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    explicit ChannelMask(uint32_t m) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    uint8_t operator()(uint32_t pixel) const
    {
        return max ? uint8_t(uint64_t((pixel & mask) >> shift) * 255 / max) : 0;
    }
};
