/*
 * Computes where the program's own windows go inside a given area: centred over a rectangle, as a
 * strip along the bottom, or tiled in a grid. Results that must stay inside pass through
 * MovedWithin, which only shifts a rectangle. TileCells splits the area into cells, and FitTile
 * then grows one cell to a window's minimum size and shifts it back inside.
 */
#include "app/window_places.h"

#include <algorithm>
#include <cmath>

namespace {

// The rectangle moved as far as it must be to lie within the area, its top
// left kept inside where it is larger.
QRect MovedWithin(QRect rect, const QRect& area)
{
    // The upper limit is applied before the lower one, so a rectangle wider than the area ends
    // with its left edge on the area's left. For example, an area 0..99 and a rectangle 150 wide
    // at 20 give min(20, -50) = -50, and then max(-50, 0) = 0.
    rect.moveLeft(std::max(std::min(rect.left(), area.right() + 1 - rect.width()), area.left()));
    rect.moveTop(std::max(std::min(rect.top(), area.bottom() + 1 - rect.height()), area.top()));
    return rect;
}

}  // namespace

QRect CentredOver(const QSize& size, const QRect& over, const QRect& area)
{
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(over.isEmpty() ? area.center() : over.center());
    return area.isEmpty() ? placed : MovedWithin(placed, area);
}

QRect AlongTheBottom(const QRect& area, const QMargins& frame, int height)
{
    const QRect room = area.marginsRemoved(frame);
    // The height is capped at the room left inside the frame, with a floor of 1 so an empty room
    // still gives a valid rectangle.
    const int h = std::max(std::min(height, room.height()), 1);
    return QRect(room.left(), room.bottom() + 1 - h, std::max(room.width(), 1), h);
}

std::vector<QRect> TileCells(const QRect& area, int count)
{
    std::vector<QRect> cells;
    if (count <= 0 || area.isEmpty())
        return cells;
    // For a count of 5 there are 3 columns and 2 rows, and the last row's 2 windows split the
    // width between them.
    const int columns = std::max(int(std::ceil(std::sqrt(double(count)))), 1);
    const int rows = (count + columns - 1) / columns;
    for (int row = 0; row < rows; ++row) {
        const int inRow = std::min(columns, count - row * columns);
        // Multiplying before dividing makes each edge the next cell's start, so the cells have no
        // gaps and end exactly at the area's edge.
        const int top = area.top() + area.height() * row / rows;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        for (int column = 0; column < inRow; ++column) {
            const int left = area.left() + area.width() * column / inRow;
            const int right = area.left() + area.width() * (column + 1) / inRow;
            cells.emplace_back(left, top, right - left, bottom - top);
        }
    }
    return cells;
}

QRect FitTile(const QRect& cell, const QSize& minimum, const QRect& area)
{
    // Growing to the minimum comes first, then capping at the area's size, so the area wins when
    // the two conflict.
    const QRect placed(cell.topLeft(), cell.size().expandedTo(minimum).boundedTo(area.size()));
    return MovedWithin(placed, area);
}
