/*
 * Shows a card document's page on a drawing surface: it paints the page, scrolls it, and passes
 * mouse, key and menu input to the document's current tool. Invalidations gather in a dirty
 * region, and a zero-delay timer paints that region, waiting while a tracker drag is active.
 * Scroll positions live in the frame's bars when a CardFrameServices parent exists, and in
 * ownBars_ otherwise; ApplyScroll moves viewport_ to the negated position, and the rulers follow
 * each change. A stack of draw targets lets callers send drawing to another Dc and then restore
 * the previous one.
 */
#include "carddoc/labels_view.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "carddoc/card_context_menus.h"
#include "carddoc/labels_doc.h"
#include "carddoc/ruler.h"
#include "carddoc/ruler_corner.h"
#include "carddoc/trackers.h"
#include "carddoc/typed_left_out_note.h"
#include "carddoc/worker_dialog.h"
#include "carddoc/zoom_page_bar.h"
#include "dialogs/value_dialogs.h"
#include "foundation/cp1252.h"
#include "foundation/cursors.h"
#include "foundation/long_work.h"
#include "frames/curr_page_mng.h"
#include "graphics/shape_helpers.h"
#include "platform/dc.h"
#include "platform/menus.h"
#include "records/command_ids.h"
#include "text/key_event_qt.h"
#include "toolbase/tracker.h"
#include "typography/std_font_menu.h"

namespace {

// Text alignment of the view's context: baseline, moving the current
// position.
constexpr uint32_t kViewTextAlign = TA_BASELINE | TA_UPDATECP;
// Line step used when there is no document to read the scroll-speed preference from. OnFrameScroll
// caps it at a page.
constexpr int32_t kDefaultScrollSpeed = 32;
// The zoom mode that SurfaceResized applies again after a resize.
constexpr int16_t kZoomFit = 0;

// Follows the pointer with a guide line through it until the button is
// let go.
class GuideTracker : public CTracker {
public:
    GuideTracker(TrackerView* view, bool vertical) : CTracker(view, nullptr, 0, 1), vertical_(vertical)
    {
        SetAutoscroll(false);
    }
    // Constraining and adjusting do nothing, so the guide follows the raw pointer.
    void ConstrainPoint(int16_t, IntPoint*, IntPoint*) override {}
    void AdjustPoint(int16_t, IntPoint*, const IntPoint&, const IntPoint&, int16_t, bool) override {}
    // The line is drawn in XOR, so a second draw at the same place removes it again.
    void Begin(IntPoint* start) override { DrawFeedback(*start, *start); }
    void UpdateFeedback(IntPoint* point, const IntPoint&, const IntPoint&, int16_t, bool) override
    {
        DrawFeedback(*point, *point);
    }
    void Finish(const IntPoint& end, const IntPoint&, const IntPoint&) override
    {
        DrawFeedback(end, end);
        // The end point is stored as an empty rectangle, and TrackGuide reads its left and top.
        result_ = IntRect{end.x, end.y, end.x, end.y};
    }
    void DrawFeedback(const IntPoint&, const IntPoint& to) override
    {
        if (!dc_)
            return;
        IntRect client;
        view_->GetClientRectLogical(&client);
        // A vertical guide spans the client's full logical height at the pointer's x; a horizontal
        // guide spans the full width at y.
        if (vertical_)
            DrawXorLine(dc_, to.x, client.top, to.x, client.bottom);
        else
            DrawXorLine(dc_, client.left, to.y, client.right, to.y);
    }

private:
    bool vertical_;
};

}  // namespace

CLabelsView::CLabelsView(QWidget* parent) : SurfaceWidget(parent)
{
    setObjectName("CardView");
    // Mouse tracking lets moves without a button update the cursor and ruler marks. Strong focus
    // lets clicks give the view keys.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    currentDc_ = SurfaceDc();
}

// Unlinks the document, the rulers and the corner so none of them keeps a pointer to this view.
CLabelsView::~CLabelsView()
{
    Detach();
    for (CRuler* ruler : rulers_) {
        if (ruler)
            ruler->SetView(nullptr);
    }
    if (corner_) {
        corner_->SetView(nullptr);
        corner_->SetDocument(nullptr);
    }
}

// Clears only the document links: the document drops its view, and the corner drops its document.
// The rulers stay linked.
void CLabelsView::Detach()
{
    if (document_)
        document_->SetView(nullptr);
    document_ = nullptr;
    if (corner_)
        corner_->SetDocument(nullptr);
}

// Walks up the parents to the first widget offering CardFrameServices. When there is none, the
// bars fall back to ownBars_, and the zoom bar and command routing do nothing.
CardFrameServices* CLabelsView::Frame() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<CardFrameServices*>(w))
            return frame;
    }
    return nullptr;
}

void CLabelsView::InitView(CLabelsDoc* document)
{
    currentDc_ = SurfaceDc();
    if (CardFrameServices* frame = Frame()) {
        // Rulers and corner come from the frame; without a frame, whatever they held before is
        // kept.
        rulers_[0] = frame->HorizontalRuler();
        rulers_[1] = frame->VerticalRuler();
        corner_ = frame->RulerCorner();
    }
    // The rulers get the view's screen origin, since ShowMouseInRulers passes screen positions.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    for (CRuler* ruler : rulers_) {
        if (ruler) {
            ruler->SetViewOrigin(origin);
            ruler->SetView(this);
        }
    }
    // From here on, SurfaceResized and ScrollToPosition act.
    ready_ = 1;
    ApplyViewport();
    document_ = document;
    if (document_) {
        IntRect page;
        document_->GetPageRect(&page);
        // Bars start at position 0 over the page rectangle. Page sizes are at least 1, so an
        // unsized widget never gives a zero page.
        const ScrollInfo h{0, page.right, std::max(width(), 1), 0};
        const ScrollInfo v{0, page.bottom, std::max(height(), 1), 0};
        SetScrollBarsOut(&h, &v);
    }
    SetPageText("pg. 1 of 1");
    if (Dc* dc = SurfaceDc())
        dc->setTextAlign(kViewTextAlign);
    if (corner_) {
        corner_->SetView(this);
        corner_->SetRulers(rulers_[0], rulers_[1]);
        corner_->SetDocument(document_);
    }
    // Without a document, the linking, zoom and first paint below are skipped.
    if (!document_)
        return;
    document_->SetView(this);
    document_->InitialUpdate();
    document_->UpdatePageBar();
    // The percent is clamped to 1..32767 before narrowing, so 0 becomes 1 and a huge zoom cannot
    // wrap negative.
    SetRulerZoom(int16_t(std::clamp(document_->GetZoomPercent(), 1, int32_t(INT16_MAX))));
    Refresh();
    // Paints at once instead of waiting for the timer that Refresh scheduled.
    PaintPending();
}

// ---- the drawing context ----

Dc* CLabelsView::GetViewDC() { return depth_ == -1 ? SurfaceDc() : currentDc_; }

// Saves the current context, flags and viewport in the next slot, then draws on dc at viewport
// 0,0. The call is ignored once the stack is full.
void CLabelsView::PushDrawTarget(Dc* dc, uint32_t flags)
{
    if (depth_ >= kMaxDrawTargets - 1)
        return;
    ++depth_;
    stack_[depth_] = DrawTarget{GetViewDC(), currentFlags_, viewport_};
    viewport_ = IntPoint{};
    currentDc_ = dc;
    currentFlags_ = flags;
}

// Restores the top saved context, flags and viewport and clears that slot. On an empty stack
// (depth_ -1) it does nothing.
void CLabelsView::PopDrawTarget()
{
    if (depth_ == -1)
        return;
    const DrawTarget& saved = stack_[depth_];
    currentDc_ = saved.dc;
    currentFlags_ = saved.flags;
    viewport_ = saved.viewport;
    stack_[depth_] = DrawTarget{};
    --depth_;
}

// Logical units equal device pixels; only the viewport origin moves, by viewport_.
void CLabelsView::ApplyViewport()
{
    if (Dc* dc = SurfaceDc()) {
        dc->setMapMode(MM_TEXT);
        dc->setWindowOrg(0, 0);
        dc->setViewportOrg(viewport_.x, viewport_.y);
    }
}

// Converts through the surface context, so the scroll offset is included. Without a context the
// point passes through unchanged.
IntPoint CLabelsView::ToLogical(const QPoint& device)
{
    IntPoint p{device.x(), device.y()};
    if (Dc* dc = SurfaceDc())
        dc->dpToLp(&p, 1);
    return p;
}

// Goes through GetViewDC, so while a target is pushed the rectangle is in that target's
// coordinates.
void CLabelsView::GetClientRectLogical(IntRect* r)
{
    IntPoint corners[2] = {{0, 0}, {width(), height()}};
    if (Dc* dc = GetViewDC())
        dc->dpToLp(corners, 2);
    *r = IntRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// ---- painting ----

void CLabelsView::InvalidateRect(const IntRect& device, bool /*erase*/)
{
    // IntRect's right and bottom are exclusive; subtracting 1 gives QRect's inclusive corners. A
    // rect from 10 to 20 covers pixels 10 through 19.
    dirty_ += QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1)).normalized();
    SchedulePaint();
}

void CLabelsView::InvalidateRgn(const Region& device, bool /*erase*/)
{
    dirty_ += device.pixels();
    SchedulePaint();
}

void CLabelsView::Refresh()
{
    dirty_ = QRegion(rect());
    SchedulePaint();
}

void CLabelsView::UpdateNow() { PaintPending(); }

// At most one timer is pending at a time; later invalidations merge into dirty_ and are painted by
// that timer.
void CLabelsView::SchedulePaint()
{
    if (paintScheduled_)
        return;
    paintScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the check so the reschedule below can queue a new timer.
        paintScheduled_ = false;
        // A drag's feedback is on the picture: the paint waits for its end.
        if (CTracker::Active()) {
            SchedulePaint();
            return;
        }
        PaintPending();
    });
}

void CLabelsView::PaintPending()
{
    // Dirty parts outside the widget are dropped. An empty region or a missing surface paints
    // nothing.
    dirty_ &= QRegion(rect());
    Dc* dc = SurfaceDc();
    if (dirty_.isEmpty() || !dc)
        return;
    const QRegion area = dirty_;
    // dirty_ is emptied before drawing, so invalidations raised during drawing are kept for a
    // later paint.
    dirty_ = QRegion();
    // Whatever a frame needs to be drawn (a text frame flowing around a
    // picture included), nothing waits for the window's events meanwhile.
    PaintingScope painting;
    const bool caret = document_ && document_->IsTextToolCurrent();
    // The text caret is hidden for the paint and shown again once drawing is done.
    if (caret)
        document_->HideCaret();
    const int32_t saved = dc->saveDc();
    const Region clip = Region::FromQRegion(area);
    // The clip keeps the white fill and the page drawing inside the dirty area; restoreDc removes
    // it afterwards.
    dc->selectClipRgn(&clip);
    IntRect client;
    GetClientRectLogical(&client);
    dc->fillRect(client, Brush::Solid(kWhite));
    if (document_)
        document_->DrawPage(dc);
    dc->restoreDc(saved);
    if (caret)
        document_->ShowCaret();
    Present();
}

void CLabelsView::SurfaceResized()
{
    // currentDc_ follows the surface only while no draw target is pushed. Viewport and text
    // alignment are set again on the surface context.
    if (depth_ == -1)
        currentDc_ = SurfaceDc();
    ApplyViewport();
    if (Dc* dc = SurfaceDc())
        dc->setTextAlign(kViewTextAlign);
    if (ready_) {
        for (CRuler* ruler : rulers_) {
            if (ruler)
                ruler->SetViewOrigin(mapToGlobal(QPoint(0, 0)));
        }
        // ScrollToPosition fits the bars to the new client size and clamps the positions.
        ScrollToPosition(width(), height());
        if (document_ && document_->PageManager()) {
            int16_t n = 1, d = 1, mode = 0;
            document_->PageManager()->GetZoom(&n, &d, &mode);
            // In fit mode the zoom is set again for the new size, and the page manager's frame
            // states are reset.
            if (mode == kZoomFit)
                document_->SetZoomMode(kZoomFit, true);
            document_->PageManager()->ResetFrameStates(1);
        }
    }
    Refresh();
    // No immediate paint during a drag; the timer from Refresh paints later.
    if (!CTracker::Active())
        PaintPending();
}

// ---- scrolling ----

void CLabelsView::GetScrollBars(ScrollInfo* horizontal, ScrollInfo* vertical) const
{
    // The frame's bars answer first; ownBars_ answer only when there is no frame.
    if (CardFrameServices* frame = Frame()) {
        frame->GetScrollBars(horizontal, vertical);
        return;
    }
    if (horizontal)
        *horizontal = ownBars_[0];
    if (vertical)
        *vertical = ownBars_[1];
}

void CLabelsView::SetScrollBarsOut(const ScrollInfo* horizontal, const ScrollInfo* vertical)
{
    // ownBars_ are always updated, even with a frame. A null pointer leaves that axis alone.
    if (horizontal)
        ownBars_[0] = *horizontal;
    if (vertical)
        ownBars_[1] = *vertical;
    if (CardFrameServices* frame = Frame())
        frame->SetScrollBars(horizontal, vertical);
    // The rulers scroll with the view.
    if (horizontal && rulers_[0])
        rulers_[0]->SetScrollPos(horizontal->pos);
    if (vertical && rulers_[1])
        rulers_[1]->SetScrollPos(vertical->pos);
}

namespace {

// The highest position that still shows a full page: max 1000 and page 300 give 701. A page larger
// than the range gives 0.
int32_t LastPosition(const ScrollInfo& info) { return std::max(0, info.max - info.page + 1); }

}  // namespace

IntPoint CLabelsView::ScrollPosition()
{
    ScrollInfo h, v;
    GetScrollBars(&h, &v);
    return IntPoint{h.pos, v.pos};
}

// Sets viewport_ to the negated position, then either shifts the existing picture or marks
// everything dirty. It does not touch the bars; callers set them.
void CLabelsView::ApplyScroll(int32_t newX, int32_t newY, bool repaint)
{
    const IntPoint old = viewport_;
    viewport_ = IntPoint{-newX, -newY};
    ApplyViewport();
    const int32_t dx = viewport_.x - old.x;
    const int32_t dy = viewport_.y - old.y;
    if (dx == 0 && dy == 0)
        return;
    if (document_ && document_->PageManager())
        document_->PageManager()->ResetFrameStates(1);
    // The image has its pixel ratio's pixels a unit each way. At a ratio
    // that is not whole, a move that is not of whole pixels would put the
    // page between them: it is drawn afresh.
    const double ratio = SurfaceDc()->pixelRatio();
    // dx and dy are logical pixels, and the image has ratio pixels per unit. At ratio 1.5, a move
    // of 3 is 4.5 image pixels and forces a full redraw, while a move of 2 is 3 pixels and is
    // copied.
    const double pxExact = dx * ratio, pyExact = dy * ratio;
    const bool wholePixels = std::floor(pxExact) == pxExact && std::floor(pyExact) == pyExact;
    // A full redraw also happens when repaint is off, or when the move reaches a full width or
    // height, leaving nothing to reuse.
    if (!repaint || !wholePixels || std::abs(dx) >= width() || std::abs(dy) >= height()) {
        Refresh();
        if (repaint && !CTracker::Active())
            PaintPending();
        return;
    }
    // The picture moves with the page; what it uncovers is painted.
    QImage& surface = MutableSurface();
    // Reads come from the copy, so pixels already moved in place never feed later ones.
    const QImage copy = surface.copy();
    const int32_t w = surface.width(), h = surface.height();
    // Each destination pixel takes the source pixel px, py back. Pixels whose source falls outside
    // keep their old values and are painted as part of the uncovered region.
    const int32_t px = int32_t(pxExact), py = int32_t(pyExact);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t from = y - py;
        if (from < 0 || from >= h)
            continue;
        const auto* src = reinterpret_cast<const uint32_t*>(copy.constScanLine(from));
        auto* dst = reinterpret_cast<uint32_t*>(surface.scanLine(y));
        for (int32_t x = 0; x < w; ++x) {
            const int32_t fx = x - px;
            if (fx >= 0 && fx < w)
                dst[x] = src[fx];
        }
    }
    // Uncovered is the widget minus where the old picture now sits. Scrolling right by 10 (dx -10)
    // leaves a 10-wide strip on the right.
    QRegion uncovered(rect());
    uncovered -= QRect(dx, dy, width(), height()) & rect();
    // Pending dirty parts move with the picture, so they are still painted in the right place.
    dirty_.translate(dx, dy);
    dirty_ += uncovered;
    PaintPending();
    Present();
}

bool CLabelsView::ScrollBy(int32_t dx, int32_t dy)
{
    // Each axis is clamped to 0..LastPosition. The result is false when nothing moved, and the pan
    // in mouseMoveEvent then keeps its anchor.
    if (dx == 0 && dy == 0)
        return false;
    ScrollInfo h, v;
    GetScrollBars(&h, &v);
    const int32_t x = std::clamp(h.pos + dx, 0, LastPosition(h));
    const int32_t y = std::clamp(v.pos + dy, 0, LastPosition(v));
    if (x == h.pos && y == v.pos)
        return false;
    h.pos = x;
    v.pos = y;
    ApplyScroll(x, y, true);
    SetScrollBarsOut(&h, &v);
    return true;
}

// Clamps like ScrollBy but to absolute positions, and sets the bars even when nothing moved.
void CLabelsView::ScrollTo(int32_t x, int32_t y, bool repaint)
{
    ScrollInfo h, v;
    GetScrollBars(&h, &v);
    h.pos = std::clamp(x, 0, LastPosition(h));
    v.pos = std::clamp(y, 0, LastPosition(v));
    ApplyScroll(h.pos, v.pos, repaint);
    SetScrollBarsOut(&h, &v);
}

bool CLabelsView::ScrollToShowPoint(int32_t x, int32_t y)
{
    IntRect client;
    GetClientRectLogical(&client);
    const int32_t halfW = (client.right - client.left) >> 1;
    const int32_t halfH = (client.bottom - client.top) >> 1;
    // A point outside the client area is brought to its middle. With client 0..400 and x 500, dx
    // is 300, leaving the point 200 from the new left edge; a point inside gives 0.
    const int32_t dx = x < client.left ? x - client.right + halfW : x > client.right ? x - client.left - halfW : 0;
    const int32_t dy = y < client.top ? y - client.bottom + halfH : y > client.bottom ? y - client.top - halfH : 0;
    if (dx == 0 && dy == 0)
        return false;
    return ScrollByDelta(dx, dy);
}

bool CLabelsView::AutoScroll(const IntPoint& device, bool doScroll)
{
    // A pointer outside the widget sets a step of autoScrollStep_ toward it on each axis. The
    // result reports whether any step was set; scrolling happens only when asked for and enabled.
    const int32_t s = autoScrollStep_;
    autoScrollSteps_.x = device.x < 0 ? -s : device.x > width() ? s : 0;
    autoScrollSteps_.y = device.y < 0 ? -s : device.y > height() ? s : 0;
    const bool set = autoScrollSteps_.x != 0 || autoScrollSteps_.y != 0;
    if (doScroll && set && autoScrollEnabled_)
        ScrollBy(autoScrollSteps_.x, autoScrollSteps_.y);
    return set;
}

void CLabelsView::SetScrollSizes(int32_t width, int32_t height, bool repaint)
{
    // When the widget is wider or taller than the new content, the view first returns to 0,0.
    if (this->width() > width || this->height() > height)
        ScrollTo(0, 0, repaint);
    ScrollInfo h, v;
    GetScrollBars(&h, &v);
    h.min = v.min = 0;
    h.max = width;
    v.max = height;
    h.page = std::max(this->width(), 1);
    v.page = std::max(this->height(), 1);
    // Positions past the new last one are pulled back, and only then does the picture move.
    const bool moved = h.pos > LastPosition(h) || v.pos > LastPosition(v);
    h.pos = std::min(h.pos, LastPosition(h));
    v.pos = std::min(v.pos, LastPosition(v));
    SetScrollBarsOut(&h, &v);
    if (moved)
        ApplyScroll(h.pos, v.pos, repaint);
}

void CLabelsView::ScrollToPosition(int32_t clientWidth, int32_t clientHeight)
{
    if (!ready_)
        return;
    ScrollInfo h, v;
    GetScrollBars(&h, &v);
    v.page = std::max(clientHeight, 1);
    v.pos = std::clamp(v.pos, 0, LastPosition(v));
    h.page = std::max(clientWidth, 1);
    h.pos = std::clamp(h.pos, 0, LastPosition(h));
    SetScrollBarsOut(&h, &v);
    // The viewport moves only when it no longer matches the clamped bars; it is painted at once
    // unless a drag is running.
    if (viewport_.x != -h.pos || viewport_.y != -v.pos) {
        ApplyScroll(h.pos, v.pos, false);
        if (!CTracker::Active())
            PaintPending();
    }
}

void CLabelsView::OnFrameScroll(Qt::Orientation orientation, int32_t action, int32_t position)
{
    ScrollInfo h, v;
    GetScrollBars(&h, &v);
    ScrollInfo& info = orientation == Qt::Horizontal ? h : v;
    int32_t speed = kDefaultScrollSpeed;
    if (document_)
        speed = int32_t(document_->GeneralPref(kPrefScrollSpeed));
    // The line step is the scroll-speed preference, kept between 1 and a page: speed 32 and page
    // 20 give 20.
    const int32_t step = std::max(1, std::min(speed, info.page));
    const int32_t pos = info.pos, page = info.page, max = info.max;
    int32_t next = pos;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: next = std::max(0, pos - step); break;
    // A forward step stops at max-page+1. With pos 690, step 32, max 1000 and page 300, the result
    // is 701 rather than 722.
    case QAbstractSlider::SliderSingleStepAdd: next = pos < max - page - step + 1 ? pos + step : max - page + 1; break;
    case QAbstractSlider::SliderPageStepSub: next = std::max(0, pos - page); break;
    // A page forward stops at the last position in the same way.
    case QAbstractSlider::SliderPageStepAdd: next = pos < max - 2 * page + 1 ? pos + page : max - page + 1; break;
    case QAbstractSlider::SliderMove: next = position; break;
    case QAbstractSlider::SliderToMinimum: next = 0; break;
    case QAbstractSlider::SliderToMaximum: next = max - page; break;
    default: return;
    }
    // Slider drags are clamped as well.
    next = std::clamp(next, 0, LastPosition(info));
    if (next == pos) {
        // The bar may have moved its thumb on its own: it goes back.
        SetScrollBarsOut(orientation == Qt::Horizontal ? &h : nullptr, orientation == Qt::Vertical ? &v : nullptr);
        return;
    }
    info.pos = next;
    SetScrollBarsOut(orientation == Qt::Horizontal ? &h : nullptr, orientation == Qt::Vertical ? &v : nullptr);
    ApplyScroll(h.pos, v.pos, true);
}

// ---- rulers ----

void CLabelsView::ShowMouseInRulers(const QPoint& screen, const QPoint* second)
{
    if (rulers_[0])
        rulers_[0]->SetMouseMarks(screen.x(), second ? second->x() : -1);
    if (rulers_[1])
        rulers_[1]->SetMouseMarks(screen.y(), second ? second->y() : -1);
}

void CLabelsView::ShowMouseInRulers(const IntPoint& device, const IntPoint* second)
{
    // Device points are mapped to screen coordinates first, since the rulers work in screen
    // positions.
    const QPoint screen = mapToGlobal(QPoint(device.x, device.y));
    if (!second) {
        ShowMouseInRulers(screen, nullptr);
        return;
    }
    const QPoint other = mapToGlobal(QPoint(second->x, second->y));
    ShowMouseInRulers(screen, &other);
}

void CLabelsView::GetRulerState(int axis, uint8_t* record12)
{
    // Axis 0 selects the horizontal ruler and any other value the vertical one. Without that
    // ruler, record12 is left unwritten.
    CRuler* ruler = axis == 0 ? rulers_[0] : rulers_[1];
    if (!ruler)
        return;
    RulerSettings settings;
    ruler->GetSettings(&settings);
    EncodeRulerSettings(settings, record12);
}

void CLabelsView::SetRulerState(int axis, const uint8_t* record12)
{
    CRuler* ruler = axis == 0 ? rulers_[0] : rulers_[1];
    if (!ruler)
        return;
    RulerSettings settings;
    DecodeRulerSettings(record12, &settings);
    ruler->SetSettingsRecord(settings);
}

void CLabelsView::SetRulerUnit(int axis, int16_t unit)
{
    CRuler* ruler = axis == 0 ? rulers_[0] : rulers_[1];
    if (!ruler)
        return;
    RulerSettings settings;
    // Units outside 0..3 become 0; the corner is redrawn afterwards.
    settings.unit = unit >= 0 && unit <= 3 ? unit : 0;
    ruler->SetSettings(CRuler::kSetUnit, settings, true);
    if (corner_)
        corner_->Redraw();
}

IntPoint CLabelsView::CardCorner() const { return document_ ? document_->CardCorner() : IntPoint{}; }

void CLabelsView::SetRulerZoom(int16_t percent)
{
    RulerSettings settings;
    settings.zoom = percent;
    for (CRuler* ruler : rulers_) {
        if (ruler)
            ruler->SetSettings(CRuler::kSetZoom, settings, true);
    }
}

void CLabelsView::OnSetOriginMessage()
{
    // In set-origin capture, moves draw a crosshair and the left-button release sets both rulers'
    // origins. The mouse is grabbed only while the view is visible.
    captureMode_ = kCaptureSetOrigin;
    // -1 means no crosshair is on screen yet, so DrawCrosshair skips the first move's erase.
    lastMouse_ = QPoint(-1, -1);
    if (isVisible())
        grabMouse();
}

void CLabelsView::OnSetGuideMessage(const QPoint& client, int32_t orientation)
{
    // A ruler that is not horizontal drags a vertical guide.
    TrackGuide(ToLogical(client), orientation != CRuler::kHorizontal ? 1 : 0);
}

void CLabelsView::DrawCrosshair(const QPoint& device)
{
    // XOR drawing, so the same call twice removes the lines. The viewport and window origins are
    // reset, so device coordinates are drawn unscrolled.
    Dc* dc = SurfaceDc();
    if (!dc || device.x() < 0)
        return;
    const int32_t saved = dc->saveDc();
    dc->setViewportOrg(0, 0);
    dc->setWindowOrg(0, 0);
    DrawXorLine(dc, device.x(), 0, device.x(), height());
    DrawXorLine(dc, 0, device.y(), width(), device.y());
    dc->restoreDc(saved);
}

void CLabelsView::TrackGuide(const IntPoint& point, uint8_t vertical)
{
    GuideTracker tracker(this, vertical != 0);
    // forcedDown_ makes IsLeftButtonDown report a held button during Track.
    forcedDown_ = true;
    tracker.Track(point);
    forcedDown_ = false;
    const IntPoint end{tracker.Result().left, tracker.Result().top};
    if (!document_ || !document_->PageManager())
        return;
    // Only a guide the page manager accepts marks the document modified and redraws.
    if (document_->PageManager()->AddGuide(vertical ? kGuideVertical : kGuideHorizontal, end)) {
        document_->SetModified(true);
        document_->RefreshView();
    }
}

// ---- what the trackers ask ----

bool CLabelsView::IsLeftButtonDown()
{
    // Also true while forcedDown_ is set during a guide drag.
    return leftDown_ || forcedDown_ || TrackerView::IsLeftButtonDown();
}

void CLabelsView::GetPageRectView(IntRect* r)
{
    *r = IntRect{};
    // Empty without a document; otherwise the page rect is converted from document to view
    // coordinates.
    if (!document_)
        return;
    document_->GetPageRect(r);
    document_->DocToViewRect(r);
}

bool CLabelsView::SnapToGuides() { return document_ && document_->SnapsToGuides(); }

void CLabelsView::SnapPoint(const IntPoint& viewPoint, IntPoint* out)
{
    *out = viewPoint;
    // Without a page manager the point comes back unsnapped.
    if (document_ && document_->PageManager())
        document_->PageManager()->SnapPoint(viewPoint, out);
}

FrameTracker* CLabelsView::NewTracker(TrackerKind kind, FrameObj* frame, int16_t mode)
{
    return MakeFrameTracker(this, kind, frame, mode);
}

// ---- the window around ----

IntRect CLabelsView::FrameWindowRect()
{
    // The enclosing MDI subwindow stands for the frame window, or the top-level window otherwise.
    // Qt's inclusive right and bottom become exclusive through +1.
    QWidget* frame = window();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w)) {
            frame = w;
            break;
        }
    }
    const QRect r = frame ? frame->geometry() : geometry();
    return IntRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void CLabelsView::MoveFrameWindow(const IntRect& rect)
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w)) {
            w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
            return;
        }
    }
}

void CLabelsView::showEvent(QShowEvent* event)
{
    shown_ = true;
    SurfaceWidget::showEvent(event);
}

IntRect CLabelsView::ParentClientRect()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        // The size of the area holding the MDI subwindow, placed at 0,0; empty when the view is
        // not in one.
        if (qobject_cast<QMdiSubWindow*>(w) && w->parentWidget()) {
            const QSize size = w->parentWidget()->size();
            return IntRect{0, 0, size.width(), size.height()};
        }
    }
    return IntRect{};
}

void CLabelsView::ShowZoom(int16_t numerator, int16_t denominator, bool percentForm)
{
    if (CardFrameServices* frame = Frame()) {
        if (CZoomPageBar* bar = frame->ZoomPageBar())
            bar->SetZoomText(QString::fromStdString(ZoomBoxText(numerator, denominator, percentForm)));
    }
}

void CLabelsView::SetPageText(const std::string& text)
{
    if (CardFrameServices* frame = Frame()) {
        if (CZoomPageBar* bar = frame->ZoomPageBar())
            bar->SetPageText(QString::fromStdString(text));
    }
}

void CLabelsView::EnablePageButtons(bool previous, bool next)
{
    if (CardFrameServices* frame = Frame()) {
        if (CZoomPageBar* bar = frame->ZoomPageBar())
            bar->EnablePageButtons(previous, next);
    }
}

void CLabelsView::UpdateToolButtons(int16_t kind)
{
    if (CardFrameServices* frame = Frame())
        frame->UpdateToolButtons(kind);
}

bool CLabelsView::AskZoomPercent(int32_t* percent)
{
    CDlgZoom dialog(this);
    dialog.SetRecord(ZoomRecord{*percent});
    if (RunWorkerDialog(dialog) != 1)
        return false;
    *percent = dialog.Record().percent;
    return true;
}

void CLabelsView::TakeFocus() { setFocus(Qt::OtherFocusReason); }

void CLabelsView::SetCursorShape(int32_t cursor)
{
    if (cursor == kCursorHidden) {
        setCursor(Qt::BlankCursor);
        return;
    }
    // An unknown cursor id falls back to the arrow.
    if (const QCursor* c = GetAppCursor(cursor))
        setCursor(*c);
    else
        setCursor(Qt::ArrowCursor);
}

void CLabelsView::TrackPopupMenu(QMenu* menu, const IntPoint& viewPoint)
{
    if (!menu)
        return;
    CardFrameServices* frame = Frame();
    // Menu states are updated before the menu opens. The menu then runs modally at the view point
    // mapped to the screen.
    if (frame)
        frame->UpdateMenuStates(menu);
    // The font list answers through its own signal, not as an item.
    uint32_t chosen = 0;
    std::vector<QMetaObject::Connection> links;
    for (StdFontMenu* fonts : menu->findChildren<StdFontMenu*>()) {
        // chosen is captured by reference; it lives until exec returns, and the connections are
        // removed right after.
        links.push_back(connect(fonts, &StdFontMenu::FontChosen, this, [&chosen](const FontChoice& choice) {
            // Font index i maps to command kCmdFontListFirst + i; negative indexes are ignored.
            if (choice.index >= 0)
                chosen = kCmdFontListFirst + uint32_t(choice.index);
        }));
    }
    IntPoint device = viewPoint;
    LPtoDPPoint(&device);
    QAction* item = menu->exec(mapToGlobal(QPoint(device.x, device.y)));
    for (const QMetaObject::Connection& link : links)
        disconnect(link);
    if (item) {
        const uint32_t id = MenuGetCommandId(item);
        // A regular item overrides a font choice; 0 and the submenu id are not commands.
        if (id != 0 && id != kMenuSubmenuId)
            chosen = id;
    }
    // Without a frame, nothing is routed.
    if (chosen != 0 && frame)
        frame->RouteCommand(chosen);
}

// ---- mouse and keys ----

void CLabelsView::Press(const QPoint& device, bool doubleClick, Qt::KeyboardModifiers modifiers)
{
    // 1 is a single click and 2 a double. With the Text tool, a further press on the same pixel
    // after a double gives 3, and after that 4. The value is set before MouseDown and zeroed
    // after.
    clickState_ = doubleClick ? 2 : 1;
    if (document_ && document_->GetCurrentToolIndex() == kToolText && device == lastClick_) {
        if (previousClickState_ == 2)
            clickState_ = 3;
        else if (previousClickState_ == 3)
            clickState_ = 4;
    }
    lastClick_ = device;
    const IntPoint logical = ToLogical(device);
    bool taken = false;
    if (document_) {
        if (FrameTool* tool = document_->ToolOfKind(document_->GetCurrentToolIndex()))
            taken = tool->MouseDown(logical) != 0;
    }
    if (!doubleClick) {
        // A press the tool took ends here. Otherwise Ctrl+Alt starts panning from this point.
        if (taken) {
            previousClickState_ = clickState_;
            clickState_ = 0;
            return;
        }
        if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier)) {
            captureMode_ = kCapturePan;
            panAnchor_ = device;
        }
        lastMouse_ = device;
    }
    previousClickState_ = clickState_;
    // After a fourth click the count starts over.
    if (previousClickState_ >= 4)
        previousClickState_ = 0;
    clickState_ = 0;
}

void CLabelsView::mousePressEvent(QMouseEvent* event)
{
    const QPoint device = event->position().toPoint();
    // Right presses are only remembered; the tool hears about them on release.
    if (event->button() == Qt::RightButton) {
        rightPressed_ = true;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    leftDown_ = true;
    Press(device, false, event->modifiers());
    // leftDown_ stays true only while Press left a capture mode active.
    if (captureMode_ == kCaptureNone)
        leftDown_ = false;
}

void CLabelsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    leftDown_ = true;
    Press(event->position().toPoint(), true, event->modifiers());
    leftDown_ = false;
}

void CLabelsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint device = event->position().toPoint();
    ShowMouseInRulers(event->globalPosition().toPoint(), nullptr);
    // Without capture, the tool chooses the cursor. Set-origin erases and redraws the crosshair,
    // and pan scrolls by the distance from its anchor.
    switch (captureMode_) {
    case kCaptureNone:
        if (document_) {
            if (FrameTool* tool = document_->ToolOfKind(document_->GetCurrentToolIndex()))
                SetCursorShape(tool->GetCursor(ToLogical(device)));
        }
        break;
    case kCaptureSetOrigin:
        DrawCrosshair(lastMouse_);
        lastMouse_ = device;
        DrawCrosshair(lastMouse_);
        break;
    case kCapturePan: {
        lastMouse_ = device;
        const QPoint delta = panAnchor_ - device;
        // The anchor moves only after a real scroll, so pulling past a limit keeps building
        // distance.
        if (ScrollBy(delta.x(), delta.y()))
            panAnchor_ = device;
        break;
    }
    default: lastMouse_ = device; break;
    }
}

void CLabelsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Only a right press that began in this view reaches the tool.
        if (rightPressed_ && document_) {
            if (FrameTool* tool = document_->ToolOfKind(document_->GetCurrentToolIndex()))
                tool->RightButtonUp(ToLogical(event->position().toPoint()));
        }
        rightPressed_ = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    leftDown_ = false;
    if (captureMode_ == kCaptureNone)
        return;
    if (captureMode_ == kCaptureSetOrigin) {
        DrawCrosshair(lastMouse_);
        const QPoint screen = event->globalPosition().toPoint();
        RulerSettings settings;
        if (rulers_[0]) {
            // Origins are set in screen coordinates, one axis per ruler.
            settings.origin = screen.x();
            rulers_[0]->SetSettings(CRuler::kSetOrigin, settings, true);
        }
        if (rulers_[1]) {
            settings.origin = screen.y();
            rulers_[1]->SetSettings(CRuler::kSetOrigin, settings, true);
        }
    }
    lastMouse_ = QPoint(-1, -1);
    releaseMouse();
    captureMode_ = kCaptureNone;
}

void CLabelsView::keyPressEvent(QKeyEvent* event)
{
    // During a drag, or without a document, keys go to the base widget.
    if (!document_ || CTracker::Active()) {
        SurfaceWidget::keyPressEvent(event);
        return;
    }
    int32_t leftOut = 0;
    // Each key event from the Qt key goes to the document. leftOut is handed to the note only with
    // the Text tool.
    for (const KeyEvent& key : KeyEventsFromQt(*event, &leftOut))
        document_->KeyDown(key);
    if (document_->GetCurrentToolIndex() == kToolText) {
        // The note is created on first use, with this view as its parent.
        if (!leftOutNote_)
            leftOutNote_ = new TypedLeftOutNote(this);
        leftOutNote_->KeyPressed(leftOut);
    }
}

// Tab and Backtab do not move focus, so they reach keyPressEvent.
bool CLabelsView::focusNextPrevChild(bool /*next*/) { return false; }

// ---- commands ----

bool CLabelsView::OnCommand(uint32_t id)
{
    // Only zoom commands are handled; the offset from kCmdFirstZoom is the zoom mode.
    if (id < kCmdFirstZoom || id > kCmdLastZoom)
        return false;
    if (document_)
        document_->SetZoomMode(int16_t(id - kCmdFirstZoom), true);
    return true;
}

bool CLabelsView::OnUpdateCommand(CmdUI& ui)
{
    if (ui.id < kCmdFirstZoom || ui.id > kCmdLastZoom)
        return false;
    // mode stays -1 unless a page manager answers, and then no item is checked.
    int16_t n = 1, d = 1, mode = -1;
    if (document_ && document_->PageManager())
        document_->PageManager()->GetZoom(&n, &d, &mode);
    ui.Enable(document_ != nullptr);
    ui.SetCheck(mode == int16_t(ui.id - kCmdFirstZoom));
    return true;
}
