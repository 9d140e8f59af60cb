/*
 * Tests text ink against an allowed box, trying the cheap text reach before building a glyph
 * outline.
 */
#include "graphics/glyph_ink.h"

#include <QPainterPath>

#include "platform/dc.h"

QRectF InkAllowed(const IntRect& area)
{
    // An area from 10 to 20 allows 9 to 21.
    return QRectF(area.left - 1.0, area.top - 1.0, area.right - area.left + 2.0, area.bottom - area.top + 2.0);
}

bool GlyphInkPast(const Dc* dc, int32_t x, int32_t y, std::string_view text, const QRectF& allowed)
{
    const QRectF reach = dc->textReach(x, y, text);
    if (reach.isEmpty() || allowed.contains(reach))
        return false;
    const QRectF ink = dc->textPath(x, y, text).boundingRect();
    return !ink.isEmpty() && !allowed.contains(ink);
}
