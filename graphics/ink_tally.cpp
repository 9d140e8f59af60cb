/*
 * Open tallies form a stack for each thread through the thread_local pointer. Construction pushes
 * a tally and destruction pops back to the outer one, so tallies must end in the reverse order of
 * their start. The static hooks add only to the innermost open tally, growing its box in four
 * doubles. A glyph is laid out as an outline only when its reach may leave within.
 */
#include "graphics/ink_tally.h"

#include <algorithm>

#include <QPainterPath>

#include "platform/dc.h"

namespace {

thread_local InkTally* open = nullptr;

// Bounds the points, then widens right and bottom by reach; count must be at least 1. Line
// (2,3)-(10,3) with reach 1 adds 2,3 to 11,4, while a bar with those points adds nothing.
template <class Point>
void AddPoints(InkTally* ink, const Point* points, size_t count, double reach,
               void (InkTally::*add)(double, double, double, double))
{
    double left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (size_t i = 1; i < count; ++i) {
        left = std::min(left, double(points[i].x));
        right = std::max(right, double(points[i].x));
        top = std::min(top, double(points[i].y));
        bottom = std::max(bottom, double(points[i].y));
    }
    // A bar of no area puts no ink.
    if (reach > 0.0 || (right > left && bottom > top))
        (ink->*add)(left, top, right + reach, bottom + reach);
}

}  // namespace

InkTally::InkTally(const Dc* dc, const QRectF& within) : dc_(dc), within_(within), outer_(open) { open = this; }

InkTally::~InkTally() { open = outer_; }

QRectF InkTally::Allowed(const Dc* dc)
{
    IntRect clip;
    dc->getClipBox(&clip);
    return QRectF(clip.left - 1.0, clip.top - 1.0, clip.right - clip.left + 2.0, clip.bottom - clip.top + 2.0);
}

bool InkTally::Past(const QRectF& allowed) const
{
    // A tally with nothing in it is never past.
    return any_ && (left_ < allowed.left() || top_ < allowed.top() || right_ > allowed.right() ||
                    bottom_ > allowed.bottom());
}

void InkTally::Add(double left, double top, double right, double bottom)
{
    // The first box is taken whole, since the zero fields would otherwise pull the box toward the
    // origin.
    if (!any_) {
        left_ = left, top_ = top, right_ = right, bottom_ = bottom;
        any_ = true;
        return;
    }
    left_ = std::min(left_, left);
    top_ = std::min(top_, top);
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, bottom);
}

void InkTally::Bar(const DoublePoint* corners, size_t count)
{
    if (open && corners && count > 0)
        AddPoints(open, corners, count, 0.0, &InkTally::Add);
}

void InkTally::Bar(const IntPoint* corners, size_t count)
{
    if (open && corners && count > 0)
        AddPoints(open, corners, count, 0.0, &InkTally::Add);
}

void InkTally::Line(const IntPoint* points, size_t count)
{
    // A line a pixel wide covers the pixels it runs through.
    if (open && points && count > 0)
        AddPoints(open, points, count, 1.0, &InkTally::Add);
}

void InkTally::AddGlyph(int32_t x, int32_t y, std::string_view one)
{
    // The glyph's own outline: a caption's cell, a line's descent and its
    // leading reach below the ink.
    const QRectF reach = dc_->textReach(x, y, one);
    // An empty within skips nothing.
    if (reach.isNull() || (!within_.isEmpty() && within_.contains(reach)))
        return;
    const QRectF glyph = dc_->textPath(x, y, one).boundingRect();
    if (!glyph.isNull())
        Add(glyph.left(), glyph.top(), glyph.right(), glyph.bottom());
}

void InkTally::Glyphs(std::string_view text, const IntPoint* at)
{
    if (!open || !at)
        return;
    for (size_t i = 0; i < text.size(); ++i)
        open->AddGlyph(at[i].x, at[i].y, text.substr(i, 1));
}

void InkTally::Glyphs(const Dc* dc, int32_t y, std::string_view text, const int32_t* x)
{
    // Text drawn on any context but the open tally's is ignored.
    if (!open || open->dc_ != dc || !x)
        return;
    for (size_t i = 0; i < text.size(); ++i)
        open->AddGlyph(x[i], y, text.substr(i, 1));
}
