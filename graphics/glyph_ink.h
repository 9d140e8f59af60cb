// Whether glyphs put on paper pass the edge that cuts them, judged by the
// ink they print: their outlines, never their cell or their line's box.
#pragma once

#include <cstdint>
#include <string_view>

#include <QRectF>

#include "foundation/int_geometry.h"

class Dc;

// The box a label's ink may fill: the area with a device unit of slack
// all round, since a label's clip is taken to whole device units.
QRectF InkAllowed(const IntRect& area);

// Whether the glyphs a textOut of the text at (x, y) puts on the context
// have ink outside `allowed` (logical units). Their boxes answer first; an
// outline is laid out only where a box passes.
bool GlyphInkPast(const Dc* dc, int32_t x, int32_t y, std::string_view text, const QRectF& allowed);
