/*
 * Tallies, for the innermost BarcodeInk open on the calling thread, the bounding box of every bar,
 * line and caption glyph that the drawing reports through the static hooks. It also tallies,
 * separately, the upright extent of the symbol's own bars. The constructor pushes the object onto
 * a thread-local chain and the destructor pops it, so tallies must end innermost first. Hooks
 * called with no tally open do nothing. Cut then tests the tally against a clip.
 */
#include "barcode/barcode_ink.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <QPainterPath>

#include "graphics/glyph_ink.h"
#include "platform/dc.h"

namespace {

// Innermost open tally on this thread, or null when none is open; every static hook returns at
// once while it is null.
thread_local BarcodeInk* open = nullptr;

// Folds the bounding box of count points into ink through add. The right and bottom edges grow by
// reach, so integer pixel points get a box one unit wider and taller. count must be at least 1,
// since points[0] seeds the box.
template <class Point>
void AddPoints(BarcodeInk* ink, const Point* points, size_t count, double reach,
               void (BarcodeInk::*add)(double, double, double, double))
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

BarcodeInk::BarcodeInk(const Dc* dc, const QRectF& within) : dc_(dc), within_(within), outer_(open) { open = this; }

// Restores the tally that was open before this one, so nested tallies must be destroyed in reverse
// order of construction.
BarcodeInk::~BarcodeInk() { open = outer_; }

QRectF BarcodeInk::Allowed(const Dc* dc)
{
    IntRect clip;
    dc->getClipBox(&clip);
    return InkAllowed(clip);
}

// The device rectangle starts at minus the printable offset and spans the physical size, both
// divided by a pixel ratio held at 1 or more. dpToLp may flip an axis, so the corners are
// reordered with min and max. An empty rectangle comes back when no physical size is reported.
QRectF BarcodeInk::Paper(const Dc* dc)
{
    // The sheet in device units reaches past the printable area the device
    // draws from by its margins.
    const double ratio = std::max(dc->pixelRatio(), 1.0);
    const int32_t width = int32_t(dc->getDeviceCaps(PHYSICALWIDTH) / ratio);
    const int32_t height = int32_t(dc->getDeviceCaps(PHYSICALHEIGHT) / ratio);
    if (width <= 0 || height <= 0)
        return QRectF();
    IntPoint corners[2];
    corners[0] = IntPoint{int32_t(-dc->getDeviceCaps(PHYSICALOFFSETX) / ratio),
                          int32_t(-dc->getDeviceCaps(PHYSICALOFFSETY) / ratio)};
    corners[1] = IntPoint{corners[0].x + width, corners[0].y + height};
    dc->dpToLp(corners, 2);
    return InkAllowed(IntRect{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)});
}

// False while nothing has been tallied.
bool BarcodeInk::InkPast(const QRectF& allowed) const
{
    return any_ && (left_ < allowed.left() || top_ < allowed.top() || right_ > allowed.right() ||
                    bottom_ > allowed.bottom());
}

// Rotation is affine, so the turned points of rows 0 and 1 give a start and a per-row step on each
// axis. Solving low <= at + y * step <= high for y gives the rows to keep. With at 10, step 1 and
// a box from 0 to 50, a is -10 and b is 40. A negative step swaps a and b, hence the min and max.
void BarcodeInk::KeepRowsWithin(double x, const QRectF& box, double* from, double* to) const
{
    // The point at row y is at + y * step once turned.
    DoublePoint p[2] = {{x, 0.0}, {x, 1.0}};
    if (angle_ != 0.0)
        RotatePointExact(p, 2, centreX_, centreY_, angle_);
    const auto keep = [&](double at, double step, double low, double high) {
        // A zero step means the axis never changes along the column: every row fits or none does.
        // Setting the upper limit to minus infinity empties the range.
        if (step == 0.0) {
            if (at < low || at > high)
                *to = -std::numeric_limits<double>::infinity();
            return;
        }
        const double a = (low - at) / step, b = (high - at) / step;
        *from = std::max(*from, std::min(a, b));
        *to = std::min(*to, std::max(a, b));
    };
    keep(p[0].x, p[1].x - p[0].x, box.left(), box.right());
    keep(p[0].y, p[1].y - p[0].y, box.top(), box.bottom());
}

bool BarcodeInk::Cut(const QRectF& allowed, const QRectF& paper) const
{
    if (!any_)
        return false;
    // Marks read whole, and bars that share no row, count every bit of ink.
    if (!readAcross_ || !anyBar_ || rowsBottom_ < rowsTop_)
        return InkPast(allowed);
    // Narrows the rows every bar covers to those where both outer bar edges stay within the clip.
    // When the paper is known, it also keeps only rows where the quiet zones beyond those edges
    // stay on the sheet.
    double from = rowsTop_, to = rowsBottom_;
    KeepRowsWithin(barsLeft_, allowed, &from, &to);
    KeepRowsWithin(barsRight_, allowed, &from, &to);
    if (!paper.isEmpty()) {
        KeepRowsWithin(barsLeft_ - quietBefore_, paper, &from, &to);
        KeepRowsWithin(barsRight_ + quietAfter_, paper, &from, &to);
    }
    // The height a reader wants of bars read across: the smaller of their
    // own and the least their standards ask for (a quarter inch, or 15 %
    // of the symbol's length when that is more).
    const double wanted = std::max(leastHeight_, 0.15 * (barsRight_ - barsLeft_));
    // An emptied range gives a negative difference and so counts as cut. Example: rows 0 to 100,
    // bars 1000 long and leastHeight 72 give wanted 150 and a threshold of min(100, 150) = 100. A
    // clip keeping rows 0 to 80 therefore cuts the symbol.
    return to - from < std::min(rowsBottom_ - rowsTop_, wanted);
}

void BarcodeInk::Add(double left, double top, double right, double bottom)
{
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

void BarcodeInk::Bar(const DoublePoint* corners, size_t count)
{
    if (open && corners && count > 0)
        AddPoints(open, corners, count, 0.0, &BarcodeInk::Add);
}

void BarcodeInk::Bar(const IntPoint* corners, size_t count)
{
    if (open && corners && count > 0)
        AddPoints(open, corners, count, 0.0, &BarcodeInk::Add);
}

void BarcodeInk::Line(const IntPoint* points, size_t count)
{
    // A line a pixel wide covers the pixels it runs through.
    if (open && points && count > 0)
        AddPoints(open, points, count, 1.0, &BarcodeInk::Add);
}

void BarcodeInk::SymbolBar(const DoublePoint* turned, size_t count, double reach, double angle,
                           const int32_t centre[2])
{
    constexpr size_t kMostPoints = 5;
    if (!open || !turned || count == 0 || count > kMostPoints)
        return;
    // The pixels a line covers reach right and down of its points; turned
    // back, the points give the bar upright.
    DoublePoint upright[4 * kMostPoints];
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        upright[n++] = turned[i];
        if (reach > 0.0) {
            upright[n++] = {turned[i].x + reach, turned[i].y};
            upright[n++] = {turned[i].x, turned[i].y + reach};
            upright[n++] = {turned[i].x + reach, turned[i].y + reach};
        }
    }
    if (angle != 0.0)
        RotatePointExact(upright, int16_t(n), centre[0], centre[1], -angle);
    double left = upright[0].x, top = upright[0].y, right = left, bottom = top;
    for (size_t i = 1; i < n; ++i) {
        left = std::min(left, upright[i].x);
        right = std::max(right, upright[i].x);
        top = std::min(top, upright[i].y);
        bottom = std::max(bottom, upright[i].y);
    }
    BarcodeInk* ink = open;
    // The first bar fixes the angle and centre that KeepRowsWithin later uses, and it seeds the
    // extents. Later bars widen the columns but shrink the rows to those every bar covers. Bars
    // with no common row leave rowsBottom_ below rowsTop_, which Cut treats as plain ink.
    if (!ink->anyBar_) {
        ink->anyBar_ = true;
        ink->barsLeft_ = left, ink->barsRight_ = right;
        ink->rowsTop_ = top, ink->rowsBottom_ = bottom;
        ink->angle_ = angle;
        ink->centreX_ = centre[0], ink->centreY_ = centre[1];
        return;
    }
    ink->barsLeft_ = std::min(ink->barsLeft_, left);
    ink->barsRight_ = std::max(ink->barsRight_, right);
    ink->rowsTop_ = std::max(ink->rowsTop_, top);
    ink->rowsBottom_ = std::min(ink->rowsBottom_, bottom);
}

void BarcodeInk::SymbolBar(const IntPoint* turned, size_t count, double reach, double angle, const int32_t centre[2])
{
    // Copies at most five points to doubles for the other overload.
    DoublePoint points[5];
    count = std::min(count, std::size(points));
    for (size_t i = 0; i < count; ++i)
        points[i] = {double(turned[i].x), double(turned[i].y)};
    SymbolBar(points, count, reach, angle, centre);
}

// Switches Cut from the plain ink-box test to the row test. The quiet zones widen the columns that
// are checked against the paper.
void BarcodeInk::ReadAcross(double quietBefore, double quietAfter, double leastHeight)
{
    if (!open)
        return;
    open->readAcross_ = true;
    open->quietBefore_ = quietBefore;
    open->quietAfter_ = quietAfter;
    open->leastHeight_ = leastHeight;
}

void BarcodeInk::Glyphs(std::string_view text, const IntPoint* at)
{
    if (!open || !at)
        return;
    // The glyphs' own outlines: a caption's cell reaches below its digits.
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view one = text.substr(i, 1);
        const QRectF reach = open->dc_->textReach(at[i].x, at[i].y, one);
        // Skips a character whose reach is null, and one lying wholly inside a non-empty within_,
        // before its outline is built.
        if (reach.isNull() || (!open->within_.isEmpty() && open->within_.contains(reach)))
            continue;
        const QRectF glyph = open->dc_->textPath(at[i].x, at[i].y, one).boundingRect();
        if (!glyph.isNull())
            open->Add(glyph.left(), glyph.top(), glyph.right(), glyph.bottom());
    }
}
