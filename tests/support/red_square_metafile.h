// A recorded metafile: a red square on the left of a 100 x 50 frame, the
// rest untouched. The caller frees the handle.
#pragma once

#include <gtest/gtest.h>

#include "foundation/handle.h"
#include "graphics/offscreen_dc.h"
#include "platform/dc.h"

inline Handle RedSquareMetafile()
{
    auto reference = Dc::ForMeasuring();
    OffscreenDC recording(reference.get());
    EXPECT_EQ(recording.BeginMetafile(0, 0, 99, 49, "square"), 0);
    recording.GetSafeHdc()->fillRect(IntRect{0, 0, 40, 50}, Brush::Solid(0x0000FF));
    Handle bits = HandleNew(0);
    EXPECT_EQ(recording.EndMetafile(bits), 0);
    return bits;
}
