/*
 * Keeps the frames the user has picked on the shown pages, plus the group frames around them, in
 * two fixed-size lists sorted by drawing order, and drives mouse, key and undo actions over them.
 * Mouse presses choose a tracker, such as a move, resize, scroll or selection band, and its
 * outcome feeds redraw and SaveUndo. Deactivate leaves the old list entries in place and stores
 * their counts, so that a following Activate from the rotate tool can pick them up again. Undo
 * keeps either one packed deletion record or a list of frame ids, and UndoRedo flips between the
 * undone and redone states on each call.
 */
#include "carddoc/selection_tool.h"

#include <algorithm>
#include <memory>

#include "carddoc/labels_doc.h"
#include "carddoc/selection_trackers.h"
#include "carddoc/trackers.h"
#include "foundation/byte_order.h"
#include "foundation/keys.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "frames/frame_record_format.h"
#include "frames/frame_store.h"
#include "graphics/placement.h"
#include "graphics/rect_ops.h"
#include "platform/dc.h"
#include "platform/key_event.h"
#include "toolbase/tracker.h"

namespace {

// How close a press must come to a guide to take it away, and how long the
// pointer must then stay still.
constexpr int16_t kGuideDistance = 3;
constexpr int32_t kGuideHoldMs = 30;
// Handles reach this far beyond a frame's rectangle.
constexpr int32_t kHandleReach = 5;
// Arrow-key step with Shift held; without Shift each press moves by 1.
constexpr int16_t kBigStep = 10;

// Bars the selection switches: the text bar's font lists and its alignment
// buttons.
constexpr int16_t kBarFonts = 131;
constexpr int16_t kBarAlignment = 134;

// Puts `frame` into `list` of `count`, kept in the page's drawing order as
// `zOf` reads it, or with `toggle` takes it out when it is there already; a
// full list takes nothing more. `*added` is where it went in, else -1.
// False, with nothing changed, for a frame that cannot be selected.
bool AddInDrawingOrder(CurrPageMng* pages, int16_t (CurrPageMng::*zOf)(const FrameObj*) const, FrameObj** list,
                       int16_t& count, FrameObj* frame, bool toggle, int16_t* added)
{
    *added = -1;
    if (!frame || !frame->Block().selectable || !pages)
        return false;
    // A negative order means the frame is not on the shown pages, so it is refused.
    const int16_t z = (pages->*zOf)(frame);
    if (z < 0)
        return false;
    FrameObj** end = list + count;
    FrameObj** at = std::find(list, end, frame);
    // A frame already listed is never added twice: without `toggle` it stays put and `*added`
    // stays -1.
    if (at != end) {
        if (toggle) {
            frame->SetSelected(0);
            std::copy(at + 1, end, at);
            --count;
        }
        return true;
    }
    // Skips every entry drawn at or below `z`, so equal orders keep insertion order. For example,
    // orders [2,5,9] and z=6 stop at pos 2, and the shift below gives [2,5,6,9].
    int16_t pos = 0;
    while (pos < count && (pages->*zOf)(list[pos]) <= z)
        ++pos;
    // The capacity check comes after the search, and a full list still reports success with
    // `*added` left at -1.
    if (count >= SelectionTool::kCapacity)
        return true;
    // Shifts the tail up by one slot from the back, so no entry is overwritten before it moves.
    std::copy_backward(list + pos, end, end + 1);
    list[pos] = frame;
    frame->SetSelected(1);
    ++count;
    *added = pos;
    return true;
}

bool Touches(const IntRect& a, const IntRect& b)
{
    // The bounds are inclusive, so rectangles that only share an edge or a corner count as
    // touching.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

SelectionTool* SelectionToolOf(ToolDocument* document)
{
    // Null when there is no document or its object tool is of another class.
    return document ? dynamic_cast<SelectionTool*>(document->ToolOfKind(kToolObject)) : nullptr;
}

// Packs the record little-endian into 13 bytes: id at 0, z-order at 2 bytes from 4, type from 6,
// residence at 8, previous from 9 and next from 11.
void EncodeDeletionRecord(const DeletionRecord& r, uint8_t* out)
{
    PutU32LE(out, r.frameId);
    PutU16LE(out + 4, r.zOrder);
    PutU16LE(out + 6, r.type);
    out[8] = r.residence;
    PutU16LE(out + 9, r.previous);
    PutU16LE(out + 11, r.next);
}

// Reads back exactly the layout EncodeDeletionRecord writes. The caller must supply at least that
// many bytes.
DeletionRecord DecodeDeletionRecord(const uint8_t* in)
{
    DeletionRecord r;
    r.frameId = GetU32LE(in);
    r.zOrder = GetU16LE(in + 4);
    r.type = GetU16LE(in + 6);
    r.residence = in[8];
    r.previous = GetU16LE(in + 9);
    r.next = GetU16LE(in + 11);
    return r;
}

// The selection outline is drawn as a one-pixel line on all sides.
SelectionTool::SelectionTool(ToolDocument* document) : FrameTool(document)
{
    bounds_.lineWidth = 1;
    bounds_.lineStyle = 1;
    bounds_.sides = kAllSides;
}

SelectionTool::~SelectionTool()
{
    // The base destructor can no longer reach this class's ClearUndo, which
    // must destroy a frame kept for undo.
    if (document_ && document_->UndoOwner() == this)
        document_->SetUndoOwner(nullptr);
}

// When this is true, InvalidateSelection and ToggleHandles called with `buffered` set do nothing.
bool SelectionTool::BufferedDrawing() { return document_->ImmediateRedraw(); }

// ---- lifecycle ----

int16_t SelectionTool::GetFrameType()
{
    // Returns the type shared by every selected frame, or 0 when nothing is selected or two types
    // differ.
    if (count_ == 0)
        return 0;
    const int16_t type = selected_[0]->GetType();
    for (int16_t i = 1; i < count_; ++i) {
        if (selected_[i]->GetType() != type)
            return 0;
    }
    return type;
}

void SelectionTool::Activate(FrameTool* previous, int16_t kind)
{
    FrameTool::Activate(previous, kind);
    // Starts empty each time. Only the rotate tool or a frame-making tool hands over frames below.
    count_ = savedCount_ = groupCount_ = 0;
    first_ = nullptr;
    if (!previous || previous == this)
        return;
    const int16_t from = previous->GetKind();
    if (from == kRotateToolKind) {
        // The rotate tool is itself a SelectionTool. Its Deactivate kept `savedCount_`, and
        // DeselectAll left its array entries in place, so those frames can be read back, capped at
        // this list's capacity.
        if (auto* rotate = dynamic_cast<SelectionTool*>(previous)) {
            const int16_t n = std::min(rotate->savedCount_, kCapacity);
            for (int16_t i = 0; i < n; ++i)
                SelectWithGroup(rotate->selected_[i], false);
            InvalidateSelection(false);
        }
        return;
    }
    // Only these tool kinds create frames and remember the id of the last frame they made. A
    // remembered id of 0 means there is nothing to select.
    const bool makesFrames = (from >= 1 && from <= 10) || from == 14 || from == 15 || from >= 17;
    if (!makesFrames || previous->RememberedId() == 0)
        return;
    FrameStore* frames = document_->Frames();
    CurrPageMng* pages = document_->PageManager();
    FrameObj* made = frames ? frames->GetLoadedFrame(uint16_t(previous->RememberedId())) : nullptr;
    // Only a frame of the shown pages can be listed.
    if (made && pages && pages->IndexOfFrame(made) >= 0) {
        SelectWithGroup(made, true);
        InvalidateSelection(false);
    }
}

void SelectionTool::Deactivate()
{
    // DeselectAll zeroes the live counts but not the arrays. The saved counts tell the next tool
    // how many old entries are still valid.
    savedCount_ = count_;
    savedGroupCount_ = groupCount_;
    first_ = nullptr;
    DeselectAll(true);
    SetBarItemState(kBarFonts, false);
    SetBarItemState(kBarAlignment, false);
}

void SelectionTool::FrameGoing(FrameObj* frame)
{
    FrameTool::FrameGoing(frame);
    // A frame drawn and taken back by Undo is the selection.
    for (int16_t i = 0; i < count_; ++i) {
        if (selected_[i] == frame) {
            // The whole selection is dropped, not just the frame that leaves, and `first_` is
            // cleared because it may point at it.
            DeselectAll(true);
            first_ = nullptr;
            return;
        }
    }
}

void SelectionTool::PagesClosing()
{
    Deactivate();
    // Zeroed after Deactivate saved them, so no later Activate reads frames from pages that are
    // gone.
    savedCount_ = savedGroupCount_ = 0;
    first_ = nullptr;
}

// ---- the lists ----

bool SelectionTool::IsSelected(const FrameObj* frame) const
{
    return frame && std::find(selected_, selected_ + count_, frame) != selected_ + count_;
}

// Gives the position of `first_`, or the last index when `first_` is not listed. An empty list
// gives -1.
int16_t SelectionTool::CurrentIndex() const
{
    for (int16_t i = 0; i < count_; ++i) {
        if (selected_[i] == first_)
            return i;
    }
    return int16_t(count_ - 1);
}

void SelectionTool::SelectFrame(FrameObj* frame, bool toggle)
{
    int16_t pos = -1;
    if (!AddInDrawingOrder(document_->PageManager(), &CurrPageMng::IndexOfFrame, selected_, count_, frame, toggle, &pos))
        return;
    // Only a real insertion updates `lastInsert_`. `first_` is set only when the frame went into
    // an empty list.
    if (pos >= 0) {
        lastInsert_ = pos;
        if (count_ == 1)
            first_ = frame;
    }
    // Attribute bars are refreshed only for toggles. Bulk selections publish once themselves after
    // their loop.
    if (toggle) {
        PublishGraphicAttrs();
        PublishTextAttrs();
    }
}

void SelectionTool::SelectGroup(FrameObj* group, bool toggle)
{
    int16_t pos = -1;
    // Groups go into their own list, sorted by the group order rather than the frame order. A
    // refused group is simply ignored.
    AddInDrawingOrder(document_->PageManager(), &CurrPageMng::IndexOfGroupFrame, groups_, groupCount_, group, toggle,
                      &pos);
}

void SelectionTool::SelectWithGroup(FrameObj* frame, bool toggle)
{
    CurrPageMng* pages = document_->PageManager();
    if (!frame || !pages)
        return;
    // The last id in the frame's group chain. 0 means the frame belongs to no group and is
    // selected alone.
    const uint32_t outer = frame->GetId(-1);
    if (outer == 0) {
        SelectFrame(frame, toggle);
        return;
    }
    SelectGroup(pages->FindGroupFrame(outer), toggle);
    // Every frame on the pages whose outermost group id matches is selected or toggled with the
    // group. For example, clicking one member of a three-frame group lists all three plus the
    // group frame.
    for (int16_t i = 0; i < pages->FrameCount(); ++i) {
        FrameObj* member = pages->FrameAt(i);
        if (member->GetId(-1) == outer)
            SelectFrame(member, toggle);
    }
}

void SelectionTool::DeselectAll(bool redraw)
{
    if (redraw && count_ > 0) {
        // Handles are drawn over once more before the frames' areas are queued for repaint.
        ToggleHandles(false);
        TrackerView* view = document_->CardView();
        for (int16_t i = 0; i < count_ + groupCount_; ++i) {
            FrameObj* f = i < count_ ? selected_[i] : groups_[i - count_];
            // Without a view nothing is invalidated, but the selected flags and counts below are
            // still cleared.
            if (!view)
                break;
            IntRect r = f->ViewRect();
            // The rectangle is widened by the handle reach on each side, so handles drawn outside
            // the frame are repainted too.
            RectInset(&r, -kHandleReach, -kHandleReach);
            view->LPtoDPRect(&r);
            view->InvalidateRect(r, false);
        }
    }
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->SetSelected(0);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->SetSelected(0);
    count_ = 0;
    groupCount_ = 0;
}

// ---- drawing the selection ----

void SelectionTool::InvalidateSelection(bool buffered)
{
    // Nothing is drawn for an empty selection. The buffered case is skipped when the document
    // redraws immediately.
    if (count_ == 0 || (buffered && BufferedDrawing()))
        return;
    NotifyViewChanged();
    if (TrackerView* view = document_->CardView()) {
        for (int16_t i = 0; i < count_ + groupCount_; ++i) {
            FrameObj* f = i < count_ ? selected_[i] : groups_[i - count_];
            IntRect r = f->ViewRect();
            RectInset(&r, -kHandleReach, -kHandleReach);
            view->LPtoDPRect(&r);
            view->InvalidateRect(r, false);
        }
    }
    ToggleHandles(false);
}

// Draws one handle pass for every listed frame and group through the view's device context.
// Without a view or a context nothing happens.
void SelectionTool::ToggleHandles(bool buffered)
{
    if (count_ == 0 || (buffered && BufferedDrawing()))
        return;
    TrackerView* view = document_->CardView();
    Dc* dc = view ? view->GetViewDC() : nullptr;
    if (!dc)
        return;
    NotifyViewChanged();
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->DrawHandlesPass(dc, 1);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->DrawHandlesPass(dc, 1);
}

void SelectionTool::DrawSelectionOutline(bool full)
{
    TrackerView* view = document_->CardView();
    Dc* dc = view ? view->GetViewDC() : nullptr;
    if (!dc || count_ == 0)
        return;
    // The caller's raster mode is saved here and restored at the end, whichever branch ran.
    const int32_t rop = dc->rop2();
    if (full) {
        for (int16_t i = 0; i < count_; ++i)
            selected_[i]->Draw(dc);
    } else if (count_ > 1) {
        // Several frames share one outline: the combined bounds scaled by the current zoom.
        int16_t n = 1, d = 1;
        GetZoom(&n, &d);
        FrameGeometry g = bounds_;
        PlacementScale(&g, n, d);
        CornerQuad q;
        PlacementCorners(g, &q);
        const Pen old = dc->selectPen(Pen{PS_SOLID, 1, kBlack});
        // NOTXOR means a second identical draw restores the pixels, so the outline can be erased
        // by drawing it again.
        dc->setRop2(R2_NOTXORPEN);
        // The first corner is repeated so the five-point polyline closes the quadrilateral.
        IntPoint corners[5] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3], q.corners[0]};
        dc->polyline(corners, 5);
        dc->selectPen(old);
    } else {
        selected_[0]->DrawDragOutline(dc);
    }
    dc->setRop2(rop);
}

// ---- hits ----

FrameObj* SelectionTool::HandleAt(const IntPoint& viewPoint, int16_t* handle)
{
    // Returns the first listed frame whose handle lies under the point, in list order, and stores
    // the handle number. It stores 0 and returns null when none is hit.
    for (int16_t i = 0; i < count_; ++i) {
        if (const int16_t h = selected_[i]->HitHandle(viewPoint)) {
            *handle = h;
            return selected_[i];
        }
    }
    *handle = 0;
    return nullptr;
}

FrameObj* SelectionTool::SelectedFrameAt(const IntPoint& viewPoint)
{
    for (int16_t i = 0; i < count_; ++i) {
        if (selected_[i]->HitTest(viewPoint))
            return selected_[i];
    }
    return nullptr;
}

// Returns the topmost frame under the point that is not selected, or null.
FrameObj* SelectionTool::FrameBelowSelection(const IntPoint& viewPoint)
{
    CurrPageMng* pages = document_->PageManager();
    if (!pages)
        return nullptr;
    int16_t depth = 0;
    for (;;) {
        FrameObj* f = pages->FrameAtPoint(viewPoint, depth);
        if (!f || !IsSelected(f))
            return f;
        // Each selected hit sets the next search depth to the frame count minus its index. For
        // example, 10 frames and a selected hit at index 7 give depth 3.
        depth = int16_t(pages->FrameCount() - pages->IndexOfFrame(f));
    }
}

bool SelectionTool::IsSelectionFixed(bool checkRotation)
{
    for (int16_t i = 0; i < count_; ++i) {
        const FrameObj* f = selected_[i];
        // Any single locked or pinned frame, or one that cannot rotate when asked, fixes the whole
        // selection.
        if (f->Attributes().locked || f->Block().pinned || (checkRotation && !f->IsRotatable()))
            return true;
    }
    return false;
}

// ---- moving ----

void SelectionTool::ComputeSelectionBounds()
{
    IntRect all{};
    for (int16_t i = 0; i < count_; ++i) {
        IntRect r;
        selected_[i]->GetBounds(&r, 0, kGeometryCurrent);
        // The first rectangle seeds the union. With nothing selected the bounds stay all zero.
        if (i == 0)
            all = r;
        else
            RectUnion(all, r, &all);
    }
    RectToPlacement(all, &bounds_);
    // Line width and style are set again after the rectangle is converted, so the outline keeps
    // its one-pixel line.
    bounds_.lineWidth = 1;
    bounds_.lineStyle = 1;
}

// Turns drawing on or off for the listed frames and groups together.
void SelectionTool::ShowSelection(bool on)
{
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->SetDrawingEnabled(on ? 1 : 0);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->SetDrawingEnabled(on ? 1 : 0);
}

void SelectionTool::ClampOffsetToPage(IntPoint* offset, int16_t mode, uint8_t force)
{
    // Frames stand in the coordinates of the whole page area (both page
    // slots and the margin around them), so that is the limit, not one
    // slot's size.
    IntRect page;
    if (auto* doc = dynamic_cast<CLabelsDoc*>(document_))
        doc->GetPageRect(&page);
    else
        GetPageRect(&page);
    // Mode 2 clamps against the drag geometry. Every other mode uses the current geometry. Each
    // frame sees the offset as the frames before it left it.
    const int16_t which = mode == 2 ? kGeometryDrag : kGeometryCurrent;
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->ClampMove(offset, page, which, force);
}

// Moves frames and then their groups by the same offset. Only frames get their anchors validated.
void SelectionTool::MoveSelectionBy(const IntPoint& offset, int16_t mode, uint8_t force)
{
    for (int16_t i = 0; i < count_; ++i) {
        selected_[i]->MoveBy(offset, mode, force);
        selected_[i]->ValidateAnchors();
    }
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->MoveBy(offset, mode, force);
    // The cached bounds are shifted rather than recomputed, so they stay valid only for a plain
    // translation.
    bounds_.x += offset.x;
    bounds_.y += offset.y;
}

// Recomputes every listed frame and group, with or without its region as `withRegion` says.
void SelectionTool::RecomputeSelection(bool withRegion)
{
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->Recompute(withRegion ? 1 : 0);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->Recompute(withRegion ? 1 : 0);
}

void SelectionTool::BeginDrag(bool mark)
{
    // Bounds are measured before each frame starts its drag, and again in EndDrag once the frames
    // have settled.
    ComputeSelectionBounds();
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->BeginDrag(mark ? 1 : 0);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->BeginDrag(mark ? 1 : 0);
}

void SelectionTool::EndDrag(bool commit)
{
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->EndDrag(commit ? 1 : 0);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->EndDrag(commit ? 1 : 0);
    ComputeSelectionBounds();
}

// Sets the ghost state on frames only. Groups are not touched.
void SelectionTool::SetSelectionDrawMode(uint8_t value)
{
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->SetGhost(value);
}

// Marks and invalidates each frame, then redraws the page once.
void SelectionTool::MarkChangedAndRedraw(bool mark, bool invalidate)
{
    for (int16_t i = 0; i < count_; ++i) {
        selected_[i]->MarkChanged(mark ? 1 : 0, 0);
        selected_[i]->Invalidate(invalidate ? 1 : 0);
    }
    RedrawPage(0, 0);
}

// ---- the mouse and the keys ----

CTracker* SelectionTool::CreateTracker(int16_t mode)
{
    // The caller owns the returned tracker. MouseDown holds it in a unique_ptr.
    TrackerView* view = document_->CardView();
    switch (mode) {
    case kTrackMove:
        // A fixed selection cannot move. The locked cursor is shown, and null tells the caller
        // that no tracking happens.
        if (IsSelectionFixed(false)) {
            document_->SetViewCursor(kCursorLocked);
            return nullptr;
        }
        return new CObjectTracker(view, this, uint16_t(kTrackMove), 1);
    case kTrackScroll: return new CDragTracker(view, this, uint16_t(kTrackScroll), 1);
    // Any mode other than move or scroll gets a rectangular band tracker.
    default: {
        auto* band = new CTracker(view, this, uint16_t(kTrackBand), 1);
        band->SetShape(kBandRect);
        return band;
    }
    }
}

int32_t SelectionTool::MouseDown(const IntPoint& viewPoint)
{
    CurrPageMng* pages = document_->PageManager();
    if (!pages)
        return 0;
    const bool shift = IsKeyDown(kVkShift) != 0;
    const bool control = IsKeyDown(kVkControl) != 0;
    const bool alt = IsKeyDown(kVkAlt) != 0;
    std::unique_ptr<CTracker> tracker;
    FrameObj* contentDrag = nullptr;
    int16_t handle = 0;

    // A frame's own resize tracker for one of its handles.
    auto resizeTracker = [&](FrameObj* frame) {
        // The frame builds its own resize tracker, whose mode is the resize undo code. Only a
        // CTracker is kept, with the handle index HandleAt stored earlier. Anything else is freed
        // when `made` goes out of scope.
        std::unique_ptr<FrameTracker> made(frame->CreateTracker(document_->CardView(), kUndoResizeFrame));
        if (auto* t = dynamic_cast<CTracker*>(made.get())) {
            made.release();
            t->SetHandleIndex(uint16_t(handle));
            tracker.reset(t);
        }
    };

    // Click state 2 is a double click. On a single text frame it switches to the text tool.
    // Otherwise it opens the first frame's info editor.
    if (GetClickState() == 2) {
        if (count_ == 1 && selected_[0]->GetType() == kFrameText) {
            if (auto* doc = dynamic_cast<CLabelsDoc*>(document_))
                doc->SetTool(kToolText, 0);
            else
                document_->SelectTool(kToolText);
            return 1;
        }
        if (count_ > 0)
            selected_[0]->EditInfo(0);
    } else if (control && alt) {
        // Control with Alt pans the view whatever lies under the pointer.
        tracker.reset(CreateTracker(kTrackScroll));
    } else if (shift) {
        if (FrameObj* f = HandleAt(viewPoint, &handle)) {
            ToggleHandles(false);
            resizeTracker(f);
        } else if (FrameObj* hit = pages->FrameAtPoint(viewPoint, 0)) {
            ToggleHandles(false);
            SelectWithGroup(hit, true);
            InvalidateSelection(false);
        }
    } else if (FrameObj* f = HandleAt(viewPoint, &handle)) {
        ToggleHandles(false);
        resizeTracker(f);
        document_->SetViewCursor(kCursorHandle);
    } else if (SelectedFrameAt(viewPoint)) {
        if (count_ == 1 && alt) {
            contentDrag = selected_[0];
        } else if (control) {
            // With Control, the first unselected frame under the selected one at this point is
            // added, then the whole selection is moved.
            if (FrameObj* below = FrameBelowSelection(viewPoint)) {
                ToggleHandles(false);
                SelectWithGroup(below, true);
                InvalidateSelection(false);
            }
            tracker.reset(CreateTracker(kTrackMove));
        } else {
            // A plain press on a selected area replaces the selection only when the topmost frame
            // there is not already selected. This way a multi-frame selection can be dragged as a
            // whole.
            FrameObj* hit = pages->FrameAtPoint(viewPoint, 0);
            if (hit && !IsSelected(hit)) {
                DeselectAll(true);
                SelectWithGroup(hit, true);
                InvalidateSelection(false);
            }
            tracker.reset(CreateTracker(kTrackMove));
        }
    } else if (FrameObj* hit = pages->FrameAtPoint(viewPoint, 0)) {
        DeselectAll(true);
        SelectWithGroup(hit, true);
        InvalidateSelection(false);
        tracker.reset(CreateTracker(kTrackMove));
    } else {
        int16_t slot = 0, entry = 0;
        // On empty space, a press held still near a guide removes that guide instead of starting a
        // band.
        if (pages->FindGuideNear(viewPoint, &slot, &entry, 0, kGuideDistance) && WaitMouseHold(kGuideHoldMs)) {
            pages->RemoveGuideAt(viewPoint);
            return 1;
        }
        DeselectAll(true);
        tracker.reset(CreateTracker(kTrackBand));
        PublishTextAttrs();
    }

    if (tracker) {
        tracker->Track(viewPoint);
        // Tracker modes double as undo action codes, so the mode read here is also what SaveUndo
        // records.
        const int16_t mode = int16_t(tracker->Mode());
        const uint8_t flags = tracker->ChangeFlags();
        if (mode == kTrackBand) {
            // A finished band selects the frames it touches rather than creating one.
            CreateFrame(tracker->Result());
        } else if (flags == kTrackScrolled) {
            RefreshView();
        } else if (flags == kTrackMoved) {
            RedrawPage(0, 0);
        }
        if (mode == kUndoResizeFrame)
            ToggleHandles(flags != 0);
        // Band selections create no undo step. Other trackers save one only if they report a
        // change.
        if (flags != 0 && mode != kTrackBand)
            SaveUndo(mode);
        tracker.reset();
        PublishGraphicAttrs();
        return 1;
    }
    if (contentDrag) {
        ToggleHandles(false);
        // Panning a frame's content always saves an undo step. The result reports 1 only if the
        // content actually moved.
        const bool panned = contentDrag->TrackContent();
        SaveUndo(kUndoMovePicture);
        ToggleHandles(true);
        if (panned)
            MarkChangedAndRedraw(true, true);
        else
            ToggleHandles(false);
        return panned ? 1 : 0;
    }
    return 0;
}

// Selects every selectable frame touching the band, with its group, and always returns null.
FrameObj* SelectionTool::CreateFrame(const IntRect& viewRect)
{
    IntRect band = viewRect;
    RectNormalize(&band);
    DeselectAll(true);
    if (CurrPageMng* pages = document_->PageManager()) {
        for (int16_t i = 0; i < pages->FrameCount(); ++i) {
            FrameObj* f = pages->FrameAt(i);
            if (!f->Block().selectable)
                continue;
            IntRect r;
            f->GetBounds(&r, 1, kGeometryCurrent);
            // Zero-width or zero-height bounds are widened by one unit, so lines can still be
            // caught by the band.
            if (r.right == r.left)
                ++r.right;
            if (r.bottom == r.top)
                ++r.bottom;
            // Frames are added without toggling, so a group reached through two members is never
            // taken out again.
            if (Touches(r, band))
                SelectWithGroup(f, false);
        }
    }
    InvalidateSelection(false);
    PublishGraphicAttrs();
    PublishTextAttrs();
    return nullptr;
}

uint8_t SelectionTool::KeyDown(const KeyEvent& key)
{
    if (IsKeyDown(key, kKeyDelete)) {
        DeleteSelection();
        return 0;
    }
    IntPoint offset;
    // Shift multiplies the step, for example Right with Shift moves by 10 units.
    const int32_t step = key.shift ? kBigStep : 1;
    if (IsKeyDown(key, kKeyLeft))
        offset.x = -step;
    else if (IsKeyDown(key, kKeyRight))
        offset.x = step;
    else if (IsKeyDown(key, kKeyUp))
        offset.y = -step;
    else if (IsKeyDown(key, kKeyDown))
        offset.y = step;
    else
        return 0;
    // A matched arrow key returns 1 even with nothing selected. The move is clamped to the page
    // before it is applied, and then saved as one undo step.
    if (count_ > 0) {
        ToggleHandles(false);
        ClampOffsetToPage(&offset, 0, 0);
        MoveSelectionBy(offset, 0, 0);
        RecomputeSelection(true);
        ToggleHandles(true);
        MarkChangedAndRedraw(true, true);
        PublishGraphicAttrs();
        SaveUndo(kUndoMoveFrame);
    }
    return 1;
}

// Order of precedence: pan keys, then handles, then the state of the selected frame under the
// point. Unselected frames show the arrow.
int32_t SelectionTool::GetCursor(const IntPoint& viewPoint)
{
    if (IsKeyDown(kVkControl) && IsKeyDown(kVkAlt))
        return kCursorPan;
    int16_t handle = 0;
    if (HandleAt(viewPoint, &handle))
        return kCursorHandle;
    const FrameObj* f = SelectedFrameAt(viewPoint);
    if (!f)
        return kCursorArrow;
    if (f->Attributes().locked)
        return kCursorLocked;
    return f->Block().pinned ? int32_t(kCursorArrow) : int32_t(kCursorMove);
}

int32_t SelectionTool::RightButtonUp(const IntPoint& viewPoint)
{
    document_->SetViewCursor(kCursorArrow);
    document_->ShowContextMenu(viewPoint);
    // Frame states are reset after the menu returns, then the cursor is recomputed for the same
    // point.
    if (CurrPageMng* pages = document_->PageManager())
        pages->ResetFrameStates(1);
    document_->SetViewCursor(GetCursor(viewPoint));
    return 0;
}

// ---- undo ----

bool SelectionTool::SaveUndo(int16_t action)
{
    // With nothing selected no step is kept, and undo ownership is dropped.
    if (count_ == 0) {
        document_->SetUndoOwner(nullptr);
        return false;
    }
    ClearUndo();
    Handle h = nullptr;
    // A deletion records only the first selected frame, with its z-order, clamped to 0 when it is
    // not found, and its text-chain neighbours.
    if (action == kUndoDeleteFrame) {
        FrameObj* f = selected_[0];
        DeletionRecord r;
        r.frameId = f->FrameId();
        if (CurrPageMng* pages = document_->PageManager())
            r.zOrder = uint16_t(std::max<int16_t>(pages->IndexOfFrame(f), 0));
        r.type = uint16_t(f->GetType());
        uint8_t record[kFrameRecordSize] = {};
        // Neighbours are read only if the store returns the frame's record. Otherwise they keep
        // the record's own defaults.
        if (FrameStore* frames = document_->Frames(); frames && frames->GetFrameRecord(f->FrameId(), record) >= 0) {
            r.previous = FramePrevious(record);
            r.next = FrameNext(record);
        }
        h = HandleNew(kDeletionRecordSize);
        if (h)
            EncodeDeletionRecord(r, HandleData(h));
    } else {
        // Every other action keeps 4 bytes per selected frame id, so three frames give a 12-byte
        // block.
        h = HandleNew(uint32_t(count_) * 4);
        if (h) {
            for (int16_t i = 0; i < count_; ++i)
                PutU32LE(HandleData(h) + 4 * i, selected_[i]->FrameId());
        }
    }
    // The block goes to KeepUndo even when allocation failed and `h` is null.
    return KeepUndo(h, action);
}

// Takes the frame off the page and out of its text chain, and marks its stored record as taken
// off. The frame object itself is not deleted, so undo can put it back.
void SelectionTool::TakeOff(FrameObj* frame)
{
    CurrPageMng* pages = document_->PageManager();
    FrameStore* frames = document_->Frames();
    if (pages && pages->RemoveFrame(frame))
        pages->ReflowTextMeeting(frame->ViewRect());
    if (!frames)
        return;
    // A chained text frame is unlinked, and its story id is cleared both in the store and on the
    // frame.
    if (frame->GetType() == kFrameText && frames->IsChained(frame)) {
        frames->Unlink(frame);
        frames->SetStoryId(frame->FrameId(), 0);
        frame->SetStoryId(0);
    }
    frames->SetFlag4(frame, true);
    uint8_t record[kFrameRecordSize] = {};
    if (frames->GetFrameRecord(frame->FrameId(), record) >= 0) {
        SetFrameResidence(record, kResidenceTakenOff);
        frames->SetFrameRecord(frame->FrameId(), record);
    }
    document_->SetModified(true);
}

void SelectionTool::UndoDeletion(const DeletionRecord& r)
{
    CurrPageMng* pages = document_->PageManager();
    FrameStore* frames = document_->Frames();
    FrameObj* f = frames ? frames->GetLoadedFrame(uint16_t(r.frameId)) : nullptr;
    if (!f || !pages)
        return;
    DeselectAll(true);
    // When the redo flag is set, the frame is back on the page, so this call takes it off again.
    // Only its vacated area is marked for redraw.
    if (undo_.redo) {
        pages->ClearChanged();
        f->MarkChanged(1, 0);
        pages->InvalidateChanged(kInvalidateVacated);
        TakeOff(f);
        return;
    }
    frames->SetFlag4(f, false);
    // The saved z-order is clamped to the current frame count, because the page may hold fewer
    // frames now.
    if (!pages->InsertFrameAt(f, int16_t(std::min<int32_t>(r.zOrder, pages->FrameCount()))))
        return;
    if (r.type == kFrameText) {
        // A previous neighbour takes priority over a next one when the chain is rebuilt.
        if (r.previous != 0)
            frames->LinkAfter(r.previous, f);
        else if (r.next != 0)
            frames->LinkFrames(f, r.next);
    }
    uint8_t record[kFrameRecordSize] = {};
    if (frames->GetFrameRecord(f->FrameId(), record) >= 0) {
        SetFrameResidence(record, r.residence);
        frames->SetFrameRecord(f->FrameId(), record);
    }
    // The frame is recomputed and overlapping frames are redrawn before it is reselected.
    f->Recompute(1);
    pages->InvalidateOverlaps(f, 1, 0);
    SelectWithGroup(f, true);
    document_->SetModified(true);
}

void SelectionTool::UndoRedo()
{
    if (!undo_.saved)
        return;
    CurrPageMng* pages = document_->PageManager();
    // Undoing frame creation deletes the frames and gives up undo ownership. It returns early, so
    // this step has no redo.
    if (undo_.action == kUndoNewFrame) {
        std::vector<uint32_t> ids(HandleGetSize(undo_.saved) / 4);
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = GetU32LE(HandleData(undo_.saved) + 4 * i);
        UndoNewFrames(ids);
        return;
    }
    if (undo_.action == kUndoDeleteFrame) {
        if (HandleGetSize(undo_.saved) >= kDeletionRecordSize)
            UndoDeletion(DecodeDeletionRecord(HandleData(undo_.saved)));
    } else {
        ToggleHandles(false);
        const uint32_t n = HandleGetSize(undo_.saved) / 4;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t id = GetU32LE(HandleData(undo_.saved) + 4 * i);
            // For other actions each saved frame swaps its saved state, and ids that no longer
            // resolve are skipped.
            FrameObj* f = pages ? pages->FindFrameById(uint16_t(id)) : nullptr;
            if (f)
                f->ToggleSaved();
        }
        if (pages)
            pages->UpdateGroups();
        document_->SetModified(true);
    }
    MarkChangedAndRedraw(true, true);
    // The flag flips on every call, so calls alternate between undoing and redoing.
    undo_.redo = undo_.redo ? 0 : 1;
    PublishGraphicAttrs();
}

void SelectionTool::UndoNewFrames(const std::vector<uint32_t>& ids)
{
    CurrPageMng* pages = document_->PageManager();
    if (!pages)
        return;
    std::vector<FrameObj*> frames;
    for (uint32_t id : ids)
        if (FrameObj* f = pages->FindFrameById(uint16_t(id)))
            frames.push_back(f);
    std::vector<FrameObj*> groups;
    for (FrameObj* f : frames) {
        // Peels group ids from the outermost inward until the frame has none. Each group frame met
        // is kept once and only if it is not itself being deleted.
        while (const uint32_t outer = f->GetId(-1)) {
            FrameObj* group = pages->FindGroupFrame(outer);
            if (group && std::find(groups.begin(), groups.end(), group) == groups.end() &&
                std::find(frames.begin(), frames.end(), group) == frames.end())
                groups.push_back(group);
            f->RemoveLastId();
        }
        f->MarkChanged(1, 0);
    }
    pages->InvalidateChanged(kInvalidateVacated);
    // Undo ownership is dropped before the frames are deleted.
    document_->SetUndoOwner(nullptr);
    DeleteDeselected(frames, groups);
    PublishGraphicAttrs();
    PublishTextAttrs();
}

void SelectionTool::DeleteDeselected(const std::vector<FrameObj*>& frames, const std::vector<FrameObj*>& groups)
{
    // Deselects first, so neither list still holds a frame passed to DeleteFrame. Members are
    // deleted before their groups.
    DeselectAll(true);
    for (FrameObj* f : frames)
        FrameTool::DeleteFrame(f);
    for (FrameObj* g : groups)
        FrameTool::DeleteFrame(g);
    RefreshView();
}

void SelectionTool::ClearUndo()
{
    // A deletion that is still in the undone state, with the redo flag clear, means the frame is
    // off the page and held only by this step. It is therefore deleted from the store here.
    if (undo_.saved && undo_.action == kUndoDeleteFrame && !undo_.redo &&
        HandleGetSize(undo_.saved) >= kDeletionRecordSize) {
        const DeletionRecord r = DecodeDeletionRecord(HandleData(undo_.saved));
        if (FrameStore* frames = document_->Frames()) {
            if (FrameObj* f = frames->GetLoadedFrame(uint16_t(r.frameId))) {
                frames->SetFlag4(f, false);
                frames->DeleteFrame(f);
            }
        }
    }
    // The base class then releases the saved block.
    FrameTool::ClearUndo();
}
