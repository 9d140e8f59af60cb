/*
 * Geometry and drawing for a straight-line frame. The stored placement is turned into a line
 * record, and the bounds, traced path, hit regions and wrap outlines all come from the box that
 * OutlinePolygon builds from the band and cap geometry and turns about the start. Setters mark the
 * change, build a record with new endpoints, write it back into the placement and call Recompute.
 * Recompute refreshes line_, the view rect and its corner quad from the scaled view geometry.
 * Rotation acts on the stored geometry or on the drag copy, depending on mode.
 */
#include "frames/frame_obj_line.h"

#include <algorithm>
#include <cmath>

#include "foundation/int_math.h"
#include "foundation/point_list.h"
#include "frames/frame_document.h"
#include "frames/frame_view_services.h"
#include "frames/wrap_point_list.h"
#include "graphics/border_geometry.h"
#include "graphics/corner_quad.h"
#include "graphics/frame_border.h"
#include "graphics/line_forms.h"
#include "graphics/placement.h"
#include "graphics/rotation.h"

namespace {

// Every reader of stored or view geometry gets its line record through this conversion.
LineRecord RecordOf(const FrameGeometry& g)
{
    LineRecord r;
    LinePlacementToRecord(g, &r);
    return r;
}

IntRect BoundsOf(const std::vector<IntPoint>& pts)
{
    IntRect r;
    PointsBounds(pts.data(), int32_t(pts.size()), &r);
    return r;
}

}  // namespace

std::vector<IntPoint> FrameObjLine::OutlinePolygon(const LineRecord& given, int32_t grow)
{
    // A line of width 0 is drawn as the thinnest line, one unit wide, and
    // stands where that ink is: a box of no height would lie on no page.
    LineRecord line = given;
    line.lineWidth = std::max<int16_t>(line.lineWidth, 1);
    // The box starts as the band from its start along its length at lineY, in coordinates before
    // the turn, so it spans the whole line even if no part yields points.
    const LineBand band = LineBandOf(line, 0);
    int32_t left = band.start.x, right = Add32(band.start.x, band.length);
    int32_t top = band.lineY, bottom = band.lineY;
    // Caps that reach past the ends or beyond the width widen the box here.
    for (int32_t part : {kBorderPartBand, kBorderPartRightCap, kBorderPartLeftCap}) {
        IntPoint pts[kBorderGeometryMaxPoints];
        int32_t n = 0;
        BorderGeometry(line, 0, part, pts, &n);
        for (int32_t i = 0; i < n; ++i) {
            left = std::min(left, pts[i].x);
            right = std::max(right, pts[i].x);
            top = std::min(top, pts[i].y);
            bottom = std::max(bottom, pts[i].y);
        }
    }
    // Corners run top-left, top-right, bottom-right, bottom-left; e.g. box x 0..100, y -2..2 with
    // grow 3 gives x -3..103, y -5..5.
    std::vector<IntPoint> box = {{left - grow, top - grow},
                                 {right + grow, top - grow},
                                 {right + grow, bottom + grow},
                                 {left - grow, bottom + grow}};
    // Turning the box about the start keeps it aligned with the line rather than with the axes.
    if (band.angle != 0)
        RotatePoint(box.data(), 4, band.start.x, band.start.y, band.angle);
    return box;
}

void FrameObjLine::GetEndPoints(IntRect* out) const
{
    // Reads the stored geometry, so the ends are in document units whatever the zoom.
    const LineRecord r = RecordOf(block_.attr.geometry);
    *out = IntRect{r.start.x, r.start.y, r.end.x, r.end.y};
}

void FrameObjLine::LineBounds(const LineRecord& line, IntRect* out) const { *out = BoundsOf(OutlinePolygon(line, 0)); }

void FrameObjLine::PathLine(Dc* dc, const LineRecord& line)
{
    const std::vector<IntPoint> pts = OutlinePolygon(line, 0);
    // The index wraps with i % size, so with four corners the lineTo calls go to 1, 2, 3 and back
    // to 0, closing the outline.
    dc->moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i <= pts.size(); ++i)
        dc->lineTo(pts[i % pts.size()].x, pts[i % pts.size()].y);
}

void FrameObjLine::SetFromRect(const IntRect& rect)
{
    MarkChanged(1, 0);
    FrameGeometry& g = block_.attr.geometry;
    LineRecord r;
    r.start = IntPoint{rect.left, rect.top};
    r.end = IntPoint{rect.right, rect.bottom};
    // Width and style come from the stored geometry; the sides byte gives the caps, e.g. 0x23
    // gives left cap 2 and right cap 3.
    r.lineWidth = g.lineWidth;
    r.lineStyle = g.lineStyle;
    r.leftCap = uint8_t(g.sides >> 4);
    r.rightCap = uint8_t(g.sides & 15);
    LineRecordToPlacement(r, &g);
    Recompute(1);
}

void FrameObjLine::SetGeometryField(int16_t index, int16_t value)
{
    MarkChanged(1, 0);
    FrameGeometry& g = block_.attr.geometry;
    // Length and direction are taken from the stored geometry, so moving the start carries the end
    // with it at the same offset.
    LineRecord r = RecordOf(g);
    double length = g.length;
    double direction = g.angle;
    switch (index) {
    case 0:
        r.start.x = value;
        break;
    case 1:
        r.start.y = value;
        break;
    case 2:
        length = value;
        break;
    case 3:
    case 4:
        direction = value;
        break;
    // Other indices change nothing, but the end is still rebuilt from the stored length and
    // direction.
    default:
        break;
    }
    // The degrees are negated before cos and sin: start (0, 0), length 10 and direction 90 give
    // end (0, -10).
    const double radians = -direction * kRadiansPerDegree;
    r.end = IntPoint{TruncToInt32(std::round(r.start.x + length * std::cos(radians))),
                     TruncToInt32(std::round(r.start.y + length * std::sin(radians)))};
    LineRecordToPlacement(r, &g);
    Recompute(1);
}

void FrameObjLine::BoundsOfGeometry(const FrameGeometry& g, IntRect* out) const { LineBounds(RecordOf(g), out); }

void FrameObjLine::GetBounds(IntRect* out, uint8_t toView, int16_t which) const
{
    BoundsOfGeometry(GeometryOf(which), out);
    if (toView)
        DocToViewRect(out);
}

void FrameObjLine::Recompute(uint8_t withRegion)
{
    ScaleViewGeometry();
    line_ = RecordOf(viewGeometry_);
    // The view rect is the bounds of the view record, width and caps included.
    LineBounds(line_, &viewRect_);
    RectToCornerQuad(viewRect_, &viewCorners_);
    RecomputeDone(withRegion);
}

std::optional<Region> FrameObjLine::MakeOutlineRegion(Dc*, uint8_t view)
{
    // A thin line is still hit two units beside it.
    LineRecord r = view ? line_ : RecordOf(block_.attr.geometry);
    // The flag picks line_ in view units or the stored record in document units. Width 1 becomes 5
    // before the polygon is built.
    r.lineWidth = int16_t(r.lineWidth + 4);
    const std::vector<IntPoint> pts = OutlinePolygon(r, 0);
    return Region::FromPolygon(pts.data(), int(pts.size()), ALTERNATE);
}

void FrameObjLine::GetOutlineRegion(Dc* dc, Region* out)
{
    // Rebuilt from the view record on every call and kept in outlineRegion_.
    outlineRegion_ = *MakeOutlineRegion(dc, 1);
    regionValid_ = 1;
    *out = outlineRegion_;
}

std::optional<Region> FrameObjLine::InnerRegion(Dc*, const FrameGeometry& g)
{
    LineRecord r = RecordOf(g);
    // Two units wider, one on each side: narrower than the outline region's four.
    r.lineWidth = int16_t(r.lineWidth + 2);
    const std::vector<IntPoint> pts = OutlinePolygon(r, 0);
    return Region::FromPolygon(pts.data(), int(pts.size()), ALTERNATE);
}

void FrameObjLine::StrokeAtWidth(Dc* dc, int16_t viewWidth)
{
    LineRecord r = line_;
    r.lineWidth = std::max<int16_t>(viewWidth, 1);
    DrawFrameBorder(dc, r, 0);
}

void FrameObjLine::StrokeOutline(Dc* dc, const FrameGeometry& g)
{
    LineRecord r = RecordOf(g);
    // Caps come from this frame's sides byte, not from g, which supplies only position, width and
    // style.
    r.leftCap = uint8_t(block_.attr.geometry.sides >> 4);
    r.rightCap = uint8_t(block_.attr.geometry.sides & 15);
    PathLine(dc, r);
}

void FrameObjLine::GetHandlePoint(IntPoint* out, int16_t n) const
{
    // Handle 1 is the start and 2 the end, in view units; any other n leaves out untouched.
    if (n == 1)
        *out = line_.start;
    else if (n == 2)
        *out = line_.end;
}

Region FrameObjLine::HitRegion()
{
    Region rgn;
    GetOutlineRegion(ViewDc(), &rgn);
    return rgn;
}

FrameTracker* FrameObjLine::CreateTracker(FrameView* view, int16_t mode)
{
    // A locked or pinned frame, or a missing view, gets no tracker.
    if (block_.attr.locked || block_.pinned || !view)
        return nullptr;
    return view->NewTracker(TrackerKind::kLine, this, mode);
}

void FrameObjLine::RotateAbout(double angle, const IntPoint& centre, int16_t mode)
{
    if (block_.attr.locked || block_.pinned)
        return;
    // Mode 0 turns the stored line and recomputes without the region; mode 2 turns only the drag
    // copy; other modes do nothing.
    if (mode == 0) {
        MarkChanged(1, 1);
        LinePlacementRotateAbout(&block_.attr.geometry, angle, centre);
        Recompute(0);
    } else if (mode == 2) {
        LinePlacementRotateAbout(&dragGeometry_, angle, centre);
    }
}

void FrameObjLine::BeginDrag(uint8_t mark)
{
    // The snapshot that a mode 2 rotation later turns.
    dragGeometry_ = block_.attr.geometry;
    if (mark)
        MarkChanged(1, 1);
}

bool FrameObjLine::AddRectPoints(Dc*, WrapPointList* list, int32_t limit)
{
    // Eight points: the four edges, two ends each.
    if (!list->HasRoom(8, limit))
        return false;
    IntRect r;
    LineBounds(RecordOf(block_.attr.geometry), &r);
    // The inset grows the axis-aligned bounds, so a slanted line wraps as its whole box.
    const int32_t inset = block_.outlineInset;
    const IntPoint c[4] = {{r.left - inset, r.top - inset},
                           {r.right + inset, r.top - inset},
                           {r.right + inset, r.bottom + inset},
                           {r.left - inset, r.bottom + inset}};
    // Each edge is added as the pair (corner, next corner); the last pair closes back to the
    // first.
    for (int i = 0; i < 4; ++i) {
        list->Add(c[i]);
        list->Add(c[(i + 1) % 4]);
    }
    // True if the list holds any points, including ones added before this call.
    return list->Count() > 0;
}

bool FrameObjLine::AddRotatedPoints(Dc*, WrapPointList* list, int32_t limit)
{
    // Here the grown outline follows the line's angle.
    const std::vector<IntPoint> pts = OutlinePolygon(RecordOf(block_.attr.geometry), block_.outlineInset);
    const int32_t n = int32_t(pts.size());
    if (!list->HasRoom(2 * n, limit))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        list->Add(pts[size_t(i)]);
        list->Add(pts[size_t((i + 1) % n)]);
    }
    return list->Count() > 0;
}
