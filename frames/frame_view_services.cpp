#include "frames/frame_view_services.h"

#include "platform/dc.h"

namespace {

// Maps both corners of r through map (lpToDp or dpToLp); no dc, no change.
void MapRect(const Dc* dc, void (Dc::*map)(IntPoint*, int) const, IntRect* r)
{
    if (!dc)
        return;
    IntPoint pts[2] = {{r->left, r->top}, {r->right, r->bottom}};
    (dc->*map)(pts, 2);
    *r = IntRect{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

// Shifts rgn by where map takes the origin.
void OffsetRegion(const Dc* dc, void (Dc::*map)(IntPoint*, int) const, Region* rgn)
{
    if (!dc)
        return;
    IntPoint origin{0, 0};
    (dc->*map)(&origin, 1);
    rgn->offset(origin.x, origin.y);
}

}  // namespace

void FrameView::LPtoDPPoint(IntPoint* p)
{
    if (Dc* dc = GetViewDC())
        dc->lpToDp(p, 1);
}

void FrameView::LPtoDPRect(IntRect* r) { MapRect(GetViewDC(), &Dc::lpToDp, r); }

void FrameView::DPtoLPRect(IntRect* r) { MapRect(GetViewDC(), &Dc::dpToLp, r); }

void FrameView::LogicalToDeviceRgn(Region* rgn) { OffsetRegion(GetViewDC(), &Dc::lpToDp, rgn); }

void FrameView::DeviceToLogicalRgn(Region* rgn) { OffsetRegion(GetViewDC(), &Dc::dpToLp, rgn); }
