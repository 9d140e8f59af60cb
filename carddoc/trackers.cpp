/*
 * Trackers for presses on the card view: the feedback drawn while the pointer moves, and the
 * rectangle or frame change left at the end. Outlines are drawn with NOT-XOR mixing, so drawing
 * the same shape twice removes it. The line and object trackers therefore redraw the last shape to
 * erase it and draw once more on finish. The line trackers constrain a shifted end point. The drag
 * tracker scrolls the view instead of drawing. The object tracker moves a frame's corner quad, or
 * resizes it by a handle. The picture tracker also rescales and pans the image inside.
 * MakeFrameTracker picks the tracker for a frame.
 */
#include "carddoc/trackers.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/point_list.h"
#include "graphics/corner_quad.h"
#include "graphics/ellipse_shape.h"
#include "graphics/placement.h"
#include "graphics/quad_resize.h"
#include "graphics/rotation.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_image.h"
#include "frames/frame_obj_line.h"
#include "platform/dc.h"

namespace {

bool Same(const IntPoint& a, const IntPoint& b) { return a.x == b.x && a.y == b.y; }

IntRect QuadBounds(const CornerQuad& q)
{
    IntRect r;
    PointsBounds(q.corners, 4, &r);
    return r;
}

// Saves the context's pen, brush and mix mode and sets up NOT-XOR drawing
// with a one-unit black pen and no fill.
class XorScope {
public:
    // The previous pen, brush and mix mode are kept and are restored in reverse order when the
    // scope ends.
    explicit XorScope(Dc* dc) : dc_(dc)
    {
        pen_ = dc_->selectPen(Pen{PS_SOLID, 1, kBlack});
        brush_ = dc_->selectBrush(Brush::Hollow());
        rop_ = dc_->setRop2(R2_NOTXORPEN);
    }
    ~XorScope()
    {
        dc_->setRop2(rop_);
        dc_->selectBrush(brush_);
        dc_->selectPen(pen_);
    }
    XorScope(const XorScope&) = delete;
    XorScope& operator=(const XorScope&) = delete;

private:
    Dc* dc_;
    Pen pen_;
    Brush brush_;
    int32_t rop_ = 0;
};

}  // namespace

// ---- CBarcodeTracker ----

void CBarcodeTracker::DrawFeedback(const IntPoint&, const IntPoint&) {}

void CBarcodeTracker::Finish(const IntPoint& end, const IntPoint&, const IntPoint&)
{
    // A barcode gets a fixed 5-unit square at the release point, with no feedback while dragging.
    result_ = IntRect{end.x, end.y, end.x + 5, end.y + 5};
}

// ---- CLineTracker ----

void CLineTracker::UpdateFeedback(IntPoint* point, const IntPoint&, const IntPoint& anchor, int16_t, bool)
{
    DrawFeedback(anchor, *point);
}

void CLineTracker::Finish(const IntPoint& end, const IntPoint&, const IntPoint& anchor)
{
    DrawFeedback(anchor, end);
    // The feedback call first erases the last line. The result then takes the constrained end_,
    // not the raw release point.
    result_ = IntRect{anchor.x, anchor.y, end_.x, end_.y};
}

void CLineTracker::DrawFeedback(const IntPoint& from, const IntPoint& to)
{
    end_ = to;
    // The end is constrained even with no context, so the result stays right when nothing is
    // drawn.
    ConstrainLine(from, &end_);
    if (!dc_)
        return;
    XorScope scope(dc_);
    dc_->moveTo(from.x, from.y);
    dc_->lineTo(end_.x, end_.y);
}

void CLineTracker::ConstrainLine(const IntPoint& start, IntPoint* end)
{
    if (!shift_)
        return;
    const int32_t dx = end->x - start.x;
    const int32_t dy = end->y - start.y;
    // With shift held, a line more than twice as tall as wide goes vertical, and one more than
    // twice as wide as tall goes horizontal. Anything else becomes a diagonal as long as the
    // longer side. With dx 10 and dy -6 neither test holds, d is 10, and the end goes to (x+10,
    // y-10).
    if (std::abs(dy) > 2 * std::abs(dx)) {
        *end = IntPoint{start.x, start.y + dy};
    } else if (std::abs(dx) > 2 * std::abs(dy)) {
        *end = IntPoint{start.x + dx, start.y};
    } else {
        const int32_t d = std::max(std::abs(dx), std::abs(dy));
        *end = IntPoint{start.x + (dx > 0 ? d : -d), start.y + (dy > 0 ? d : -d)};
    }
    // The snapped end is then kept inside limit_.
    ClampToRect(end, limit_);
}

// ---- CDragTracker ----

CDragTracker::CDragTracker(TrackerView* view, FrameTool* owner, uint16_t mode, uint8_t redrawOnlyOnMove)
    : CTracker(view, owner, mode, redrawOnlyOnMove)
{
    // Autoscroll is off because this tracker scrolls the view itself.
    SetAutoscroll(false);
}

void CDragTracker::Begin(IntPoint*) {}

void CDragTracker::UpdateFeedback(IntPoint* point, const IntPoint& previous, const IntPoint&, int16_t, bool drawNew)
{
    if (!drawNew || Same(*point, previous) || !view_)
        return;
    // The view scrolls by the previous point less the new one, and the point is set back, so each
    // move is measured from the same spot.
    view_->ScrollByDelta(previous.x - point->x, previous.y - point->y);
    *point = previous;
}

void CDragTracker::AdjustPoint(int16_t, IntPoint*, const IntPoint&, const IntPoint&, int16_t, bool) {}

void CDragTracker::Finish(const IntPoint& end, const IntPoint&, const IntPoint& anchor)
{
    result_ = IntRect{anchor.x, anchor.y, end.x, end.y};
    changeFlags_ = kTrackScrolled;
}

// ---- CLineObjTracker ----

void CLineObjTracker::Begin(IntPoint* start)
{
    auto* line = dynamic_cast<FrameObjLine*>(frame_);
    if (!line)
        return;
    IntRect ends;
    line->GetEndPoints(&ends);
    // Handle 2 keeps the first end fixed, and any other handle keeps the second end. The start
    // becomes that fixed end, so the feedback runs from it to the press.
    fixed_ = handle_ == 2 ? IntPoint{ends.left, ends.top} : IntPoint{ends.right, ends.bottom};
    line->DocToViewPoint(&fixed_);
    const IntPoint press = *start;
    *start = fixed_;
    DrawFeedback(fixed_, press);
}

void CLineObjTracker::Finish(const IntPoint& end, const IntPoint& previous, const IntPoint& anchor)
{
    CLineTracker::Finish(end, previous, anchor);
    auto* line = dynamic_cast<FrameObjLine*>(frame_);
    if (!line || !moved_)
        return;
    IntRect ends;
    line->GetEndPoints(&ends);
    IntPoint moved = end_;
    line->ViewToDocPoint(&moved);
    // This matches Begin: handle 1 moves the first end and any other handle moves the second. A
    // press that never moved changes nothing.
    if (handle_ == 1) {
        ends.left = moved.x;
        ends.top = moved.y;
    } else {
        ends.right = moved.x;
        ends.bottom = moved.y;
    }
    result_ = ends;
    line->SetFromRect(ends);
}

// ---- CObjTracker ----

CObjTracker::CObjTracker(TrackerView* view, FrameTool* owner, uint16_t mode, uint8_t redrawOnlyOnMove)
    : CTracker(view, owner, mode, redrawOnlyOnMove)
{
    SetRawMoveTest(true);
}

CornerQuad CObjTracker::ViewQuad(const CornerQuad& documentQuad) const
{
    CornerQuad q = documentQuad;
    if (frame_)
        frame_->DocToViewQuad(&q);
    return q;
}

void CObjTracker::Begin(IntPoint*)
{
    if (!frame_)
        return;
    // The starting quad is kept so that each update is computed afresh from it rather than added
    // up.
    frame_->GetCorners(&starting_, 0, 0);
    current_ = starting_;
    // Frame types 1 to 6 choose the outline shape; other types leave shape_ as it is.
    if (frame_->GetType() >= 1 && frame_->GetType() <= 6)
        shape_ = uint16_t(frame_->GetType());
    DrawOutline(ViewQuad(current_));
}

void CObjTracker::UpdateFeedback(IntPoint* point, const IntPoint&, const IntPoint& anchor, int16_t, bool drawNew)
{
    if (!frame_)
        return;
    if (drawNew) {
        IntPoint p = *point;
        frame_->ViewToDocPoint(&p);
        current_ = starting_;
        if (handle_ >= 1 && handle_ <= 8) {
            if (shift_) {
                CornerQuadMoveHandleProportional(&current_, handle_, p, starting_);
            } else {
                IntPoint at;
                CornerQuadHandlePoint(starting_, handle_, &at);
                // The handle moves by the pointer's offset from that handle's original position,
                // narrowed to 16 bits.
                CornerQuadMoveHandle(&current_, int16_t(p.x - at.x), int16_t(p.y - at.y), handle_, starting_, 0);
            }
        } else {
            // Without a handle the whole frame follows the pointer.
            IntPoint from = anchor;
            frame_->ViewToDocPoint(&from);
            for (IntPoint& c : current_.corners) {
                c.x += p.x - from.x;
                c.y += p.y - from.y;
            }
        }
    }
    DrawOutline(ViewQuad(current_));
}

bool CObjTracker::EndOutline()
{
    if (!frame_)
        return false;
    DrawOutline(ViewQuad(current_));
    // The last outline is erased and the result is its bounds. The return value tells Finish to
    // leave the frame alone when the pointer never moved.
    result_ = QuadBounds(current_);
    return moved_;
}

void CObjTracker::Finish(const IntPoint&, const IntPoint&, const IntPoint&)
{
    if (!EndOutline())
        return;
    frame_->SetFromQuad(current_);
    // A text frame is also invalidated when the change flags are set.
    if (frame_->GetType() == kFrameText && changeFlags_)
        frame_->Invalidate(1);
}

void CObjTracker::DrawOutline(const CornerQuad& q)
{
    if (!dc_)
        return;
    XorScope scope(dc_);
    FramePlacement placement;
    QuadToPlacement(q, &placement);
    PlacementBlock block;
    static_cast<FramePlacement&>(block) = placement;
    block.lineWidth = 1;
    block.lineStyle = 1;
    switch (shape_) {
    case kBandRoundRect:
    case kBandEllipse:
    case kBandArc:
        // Round shapes are drawn as such only while unturned. A turned one falls through to the
        // quad's polygon. The rounded corner is half the shorter side, so a 100 by 40 rectangle
        // gives 20.
        if (q.angle == 0.0f) {
            const IntRect r = QuadBounds(q);
            if (shape_ == kBandRoundRect) {
                const int32_t corner = std::min(r.right - r.left, r.bottom - r.top) / 2;
                dc_->roundRect(r.left, r.top, r.right, r.bottom, corner, corner);
            } else if (shape_ == kBandEllipse) {
                dc_->ellipse(r.left, r.top, r.right, r.bottom);
            } else {
                DrawEllipseShape(dc_, block, 0, 1);
            }
            break;
        }
        [[fallthrough]];
    default: {
        // The first corner is repeated to close the outline.
        IntPoint corners[5] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3], q.corners[0]};
        dc_->polyline(corners, 5);
        break;
    }
    }
}

// ---- CPictureTracker ----

CPictureTracker::CPictureTracker(TrackerView* view, FrameTool* owner, uint16_t mode, uint8_t redrawOnlyOnMove)
    : CObjTracker(view, owner, mode, redrawOnlyOnMove)
{
}

void CPictureTracker::UpdateFeedback(IntPoint* point, const IntPoint& previous, const IntPoint& anchor, int16_t code,
                                     bool drawNew)
{
    // The quad before this step is kept so that, with alt held, each step's change of width and
    // height is added to the running totals.
    previousQuad_ = current_;
    CObjTracker::UpdateFeedback(point, previous, anchor, code, drawNew);
    if (drawNew && alt_) {
        const IntRect before = QuadBounds(previousQuad_);
        const IntRect after = QuadBounds(current_);
        widthChange_ = int16_t(widthChange_ + (after.right - after.left) - (before.right - before.left));
        heightChange_ = int16_t(heightChange_ + (after.bottom - after.top) - (before.bottom - before.top));
    }
}

void CPictureTracker::Finish(const IntPoint& end, const IntPoint& previous, const IntPoint& anchor)
{
    if (!EndOutline())
        return;
    auto* image = dynamic_cast<FrameObjImage*>(frame_);
    if (image) {
        const IntRect start = QuadBounds(starting_);
        const int32_t w = std::max(start.right - start.left, 1);
        const int32_t h = std::max(start.bottom - start.top, 1);
        // The scale change is in percent of the starting size: a 200-wide start grown by 50 gives
        // 25. Sizes are at least 1 so the division cannot be by zero.
        image->AdjustScale(widthChange_ * 100 / w, heightChange_ * 100 / h);
        IntPoint shift{starting_.corners[0].x - current_.corners[0].x,
                       starting_.corners[0].y - current_.corners[0].y};
        // The first corner's shift, start less current, is turned back by the frame's angle and
        // pans the image.
        RotatePoint(&shift, 1, 0, 0, -double(current_.angle));
        image->PanBy(shift.x, shift.y);
    }
    (void)end;
    (void)previous;
    (void)anchor;
    frame_->SetFromQuad(current_);
}

FrameTracker* MakeFrameTracker(TrackerView* view, TrackerKind kind, FrameObj* frame, int16_t mode)
{
    CTracker* tracker = nullptr;
    switch (kind) {
    // Each tracker has no owner and redraws only on move. It is made with new and handed to the
    // caller.
    case TrackerKind::kLine: tracker = new CLineObjTracker(view, nullptr, uint16_t(mode), 1); break;
    case TrackerKind::kPicture: tracker = new CPictureTracker(view, nullptr, uint16_t(mode), 1); break;
    default: tracker = new CObjTracker(view, nullptr, uint16_t(mode), 1); break;
    }
    tracker->SetFrame(frame);
    return tracker;
}
