// Where the program puts its own windows where the window system lets it:
// within the area they are given (a screen's free area, the work area of
// the main window), frames counted, none reaching past its edges.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

// A window of the size centred over the rectangle (over the area when the
// rectangle is empty), moved as far as it must be to lie within the area.
QRect CentredOver(const QSize& size, const QRect& over, const QRect& area);

// The client rectangle of a window along the bottom of the area, as wide as
// the area and the given height, its frame within the area too.
QRect AlongTheBottom(const QRect& area, const QMargins& frame, int height);

// The cells of count windows tiled over the area: as many columns as the
// square root asks, rows filled from the top, the windows of a last row
// that is short sharing its width.
std::vector<QRect> TileCells(const QRect& area, int count);

// A tiled window's place: its cell, as large as the window must be at
// least (and never larger than the area), moved back within the area.
QRect FitTile(const QRect& cell, const QSize& minimum, const QRect& area);
