// A frame's placement as the shape sheets and the shape tests draw it: a
// box at (x, y) of w by h, its border's width and line style, turned by
// angle about its corner, with the sides given.
#pragma once

#include <cstdint>

#include "graphics/placement_records.h"

inline PlacementBlock SampleBlock(int x, int y, int w, int h, int width, int style, double angle = 0,
                                  uint8_t sides = kAllSides)
{
    PlacementBlock b;
    b.x = x;
    b.y = y;
    b.width = int16_t(w);
    b.height = int16_t(h);
    b.angle = float(angle);
    b.lineWidth = int16_t(width);
    b.lineStyle = int16_t(style);
    b.sides = sides;
    return b;
}
