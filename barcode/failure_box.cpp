/*
 * Draws the box shown for data that cannot be encoded. The box has the barcode's measured size,
 * sits at the caller's origin, and is outlined and turned with the barcode. It holds the symbology
 * name and "Incorrect Data" in the largest font up to the caption size that fits. When even size 1
 * does not fit, the text is clipped to the box.
 */
#include "barcode/failure_box.h"

#include <algorithm>
#include <string_view>

#include "barcode/bar_drawing.h"
#include "barcode/barcode_measure.h"
#include "barcode/barcode_scale.h"
#include "barcode/caption_font.h"
#include "foundation/point_list.h"
#include "graphics/font_state.h"
#include "platform/dc.h"

namespace {

// The first byte is the length and the characters follow it.
std::string_view AsText(const uint8_t* p) { return std::string_view(reinterpret_cast<const char*>(p + 1), p[0]); }

}  // namespace

void BarcodeFailureText(int16_t type, uint8_t* out)
{
    BarcodeTypeName(type, out);
    PStrAppendCStr(out, "Incorrect Data");
}

int32_t FailureTextWidth(Dc* dc, const BarcodeRecord& rec)
{
    PStr text;
    BarcodeFailureText(rec.type, text);
    FontState font(dc);
    font.SetHeight(CaptionSizeFrom(rec.captionSize));
    return dc->getTextExtent(AsText(text)).width;
}

void DrawFailureBox(Dc* dc, const BarcodeRecord& caller, const BarcodeRecord& work, int16_t num, int16_t den)
{
    BarcodeRecord measured = caller;
    IntRect r;
    MeasureBarcode(dc, &measured, &r, num, den);
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    r.left = BarcodeTrunc(caller.originX);
    r.top = BarcodeTrunc(caller.originY);
    r.right = r.left + w;
    r.bottom = r.top + h;
    // A twelfth of the shorter side is kept clear inside each edge; a 120 by 60 box gives 5.
    const int32_t inset = std::min(w, h) / 12;

    PStr text;
    BarcodeFailureText(caller.type, text);
    FontState font(dc);
    // Size 0 would be the device's default font, not a small one, so the
    // text shrinks no further than 1.
    int32_t size = std::max(CaptionSizeFrom(work.captionSize), 1);
    font.SetHeightAndAngle(size, work.angle);
    IntSize extent = dc->getTextExtent(AsText(text));
    auto fits = [&] { return extent.width <= w - 2 * inset && extent.height <= h - 2 * inset; };
    // Steps down one size at a time until the text fits or size 1 is reached.
    while (!fits() && size > 1) {
        font.SetHeightAndAngle(--size, work.angle);
        extent = dc->getTextExtent(AsText(text));
    }

    // Points 0 to 4 close the outline. Point 5, the text origin, is turned with them so the text
    // follows the box.
    IntPoint p[6] = {
        {r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top},
        {(r.left + r.right - extent.width) / 2, (r.top + r.bottom + extent.height) / 2},
    };
    const int32_t centre[2] = {work.centreX, work.centreY};
    RotateBarcodePoints(p, 6, centre, work.angle);
    DrawBarcodePolyline(dc, p, 5);
    if (fits()) {
        dc->textOut(p[5].x, p[5].y, AsText(text));
        return;
    }
    // Even the smallest text is larger than the box: it is cut to the box
    // (to the box's bounds when the box is turned).
    IntRect clip;
    PointsBounds(p, 4, &clip);
    dc->extTextOut(p[5].x, p[5].y, ETO_CLIPPED, &clip, AsText(text));
}
