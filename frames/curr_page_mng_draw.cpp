// The current-page manager's drawing side: which frames to draw again after
// a change, drawing the marked frames, the clip regions that keep a frame
// from painting over opaque frames above it, the output shift, the overlap
// list of the text layout and the record and counter refresh.
#include <algorithm>
#include <optional>

#include "frames/curr_page_mng.h"
#include "frames/frame_document.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_scratch_dc.h"
#include "frames/frame_store.h"
#include "frames/frame_view_services.h"
#include "frames/modified_flag_kept.h"
#include "frames/record_header_format.h"
#include "frames/story_store.h"
#include "graphics/rect_ops.h"
#include "platform/dc.h"

namespace {

// The frames that overlap the text frame being laid out, for the whole
// program: the layout of one frame at a time reads it.
FrameObj* gOverlaps[CurrPageMng::kMaxOverlaps] = {};
// How many entries of gOverlaps are valid; CollectOverlaps resets it each time, and being
// file-wide it is shared by every manager.
int16_t gOverlapCount = 0;

// Whether the two have pixels in common, as RectIntersect finds; asked of
// every later frame for every text frame of every card, so without a call.
bool Meets(const IntRect& a, const IntRect& b)
{
    // Strict comparisons: rectangles that only share an edge, such as right 10 against left 10, do
    // not meet.
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// One unit larger on every side, so that under the strict test of Meets a frame touching the edge
// counts as meeting.
IntRect Grown(const IntRect& r)
{
    IntRect g = r;
    RectInset(&g, -1, -1);
    return g;
}

bool IsLiveText(const FrameObj* frame)
{
    // Text frames still laid out as text rather than drawn as an image; only these are re-laid out
    // when a frame over them changes.
    return frame->GetType() == kFrameText && frame->Block().drawnAsImage == 0;
}

}  // namespace

// Invalidates every changed frame at its saved bounds and then at its current bounds, clears the
// changed marks, and runs an area pass after a held reflow; only after this does it decide whether
// to draw now.
void CurrPageMng::RedrawCurrentPage(uint8_t eraseHandles, uint8_t defer, uint8_t merge)
{
    FrameView* view = document_ ? document_->View() : nullptr;
    Dc* dc = view ? view->GetViewDC() : nullptr;
    const int16_t modifier = merge ? kInvalidateMerge : 0;
    ResetFrameStates(0);
    InvalidateChanged(int16_t(modifier + kInvalidateOld));
    InvalidateChanged(int16_t(modifier + kInvalidateNew));
    ClearChanged();
    FrameStore* store = document_ ? document_->Frames() : nullptr;
    // When ReflowHeld returns true, the frames marked changed at that point are invalidated once
    // more over their current bounds in area mode and then unmarked.
    if (store && store->ReflowHeld(false)) {
        InvalidateChanged(kInvalidateArea);
        ClearChanged();
    }
    MarkModified();
    redrawRequested_ = 1;
    // Deferred calls, documents that do not draw at once, and documents without a view stop here,
    // after the marking and invalidation.
    if (defer || !document_ || !document_->ImmediateRedraw() || !view)
        return;
    if (eraseHandles && dc) {
        view->NotifyViewChanged();
        for (int16_t i = 0; i < frameCount_; ++i)
            frames_[i]->DrawHandlesPass(dc, 1);
        for (int16_t i = 0; i < groupCount_; ++i)
            groups_[i]->DrawHandlesPass(dc, 1);
    }
    // With the overlay off, drawing done inside UpdateNow leaves the handles out, since
    // DrawHandlesOverlay returns at once; they are drawn a single time below, which also marks
    // every frame done.
    overlayEnabled_ = 0;
    view->UpdateNow();
    overlayEnabled_ = 1;
    view->NotifyViewChanged();
    if (dc)
        DrawHandlesOverlay(dc);
}

void CurrPageMng::InvalidateChanged(int16_t mode)
{
    const bool merge = (mode & kInvalidateMerge) != 0;
    const int16_t pass = int16_t(mode & ~kInvalidateMerge);
    FrameView* view = document_ ? document_->View() : nullptr;
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (!frame->IsChanged())
            continue;
        IntRect r;
        // Bounds in view units: the saved geometry for the old pass, the current one otherwise.
        frame->GetBounds(&r, 1, pass == kInvalidateOld ? kGeometrySaved : kGeometryCurrent);
        int16_t frameMode = pass;
        if (merge) {
            IntRect other;
            frame->GetBounds(&other, 1, pass == kInvalidateOld ? kGeometryCurrent : kGeometrySaved);
            // With merge, a frame whose saved and current bounds are equal did not move, so both
            // passes treat it as a plain area change instead of old and new.
            if (RectEqual(r, other))
                frameMode = kInvalidateArea;
        }
        r = Grown(r);
        if (view) {
            IntRect device = r;
            view->LPtoDPRect(&device);
            view->InvalidateRect(device, false);
        }
        PropagateRedraw(i, r, frameMode);
    }
}

void CurrPageMng::PropagateRedraw(int16_t index, const IntRect& viewRect, int16_t mode)
{
    FrameObj* frame = FrameAt(index);
    if (!frame)
        return;
    const bool immediate = document_ && document_->ImmediateRedraw();
    // Without a background the frames below show through this frame, so they must be drawn again
    // too.
    const bool noBackground = frame->Attributes().background == kNoBackground;
    auto textBelow = [&]() {
        // j stays below index, so each recursive call is for a lower frame and the recursion ends
        // at the bottom of the list.
        for (int16_t j = 0; j < index; ++j) {
            FrameObj* below = frames_[j];
            if (!IsLiveText(below) || !Meets(below->ViewRect(), viewRect))
                continue;
            below->SetDrawState(kDrawNeeded);
            below->Invalidate(0);
            PropagateRedraw(j, Grown(below->ViewRect()), kInvalidateArea);
        }
    };
    switch (mode) {
    case kInvalidateArea: {
        if (FrameView* view = document_ ? document_->View() : nullptr) {
            IntRect device = viewRect;
            view->LPtoDPRect(&device);
            view->InvalidateRect(device, false);
        }
        // When drawing at once only transparent frames above are marked; otherwise every frame
        // above that meets the area is.
        MarkOverlapping(viewRect, index, 1, immediate ? 1 : 0);
        if (noBackground)
            MarkOverlapping(viewRect, index, 0, 0);
        break;
    }
    case kInvalidateOld:
    case kInvalidateVacated: {
        MarkOverlapping(viewRect, index, 1, immediate ? 1 : 0);
        // A frame with a wrap outline pushed text aside, so live text below must flow again into
        // the space it left; other frames below are only marked.
        const bool wraps = frame->Block().outlineKind != 0;
        for (int16_t j = 0; j < index; ++j) {
            FrameObj* below = frames_[j];
            if (!Meets(below->ViewRect(), viewRect))
                continue;
            below->SetDrawState(kDrawNeeded);
            if (wraps && IsLiveText(below)) {
                below->Invalidate(0);
                PropagateRedraw(j, Grown(below->ViewRect()), kInvalidateArea);
            }
        }
        break;
    }
    case kInvalidateNew: {
        MarkOverlapping(viewRect, index, 1, immediate ? 1 : 0);
        // When drawing at once the background attribute decides whether frames below show through;
        // otherwise the frame's IsTransparent does.
        if (immediate ? noBackground : frame->IsTransparent())
            MarkOverlapping(viewRect, index, 0, 0);
        if (frame->Block().outlineKind != 0)
            textBelow();
        break;
    }
    default:
        break;
    }
}

// Marks and invalidates each live text frame meeting the rectangle, without invalidating any part
// of the view itself.
void CurrPageMng::ReflowTextMeeting(const IntRect& viewRect)
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (!IsLiveText(frame) || !Meets(frame->ViewRect(), viewRect))
            continue;
        frame->SetDrawState(kDrawNeeded);
        frame->Invalidate(0);
    }
    // Flowed now: a plain refresh of the view follows some deletions.
    if (FrameStore* store = document_ ? document_->Frames() : nullptr)
        store->ReflowHeld(false);
}

void CurrPageMng::MarkOverlapping(const IntRect& rect, int16_t index, uint8_t above, uint8_t transparentOnly)
{
    // Above covers index+1 to the top, below covers 0 to index-1: with 6 frames and index 3, above
    // is 4 and 5, below is 0 to 2; a negative first is clamped to 0.
    const int16_t first = above ? int16_t(index + 1) : int16_t(0);
    const int16_t last = above ? frameCount_ : index;
    for (int16_t i = first < 0 ? int16_t(0) : first; i < last && i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (transparentOnly && !frame->IsTransparent())
            continue;
        if (Meets(frame->ViewRect(), rect))
            frame->SetDrawState(kDrawNeeded);
    }
}

void CurrPageMng::InvalidateFrame(FrameObj* frame, uint8_t above)
{
    const int16_t index = frame ? IndexOfFrame(frame) : int16_t(-1);
    if (index >= 0)
        MarkOverlapping(Grown(frame->ViewRect()), index, above, 0);
}

void CurrPageMng::InvalidateOverlaps(FrameObj* frame, uint8_t above, uint8_t force)
{
    // Only frames with a wrap outline spread the change, unless force is set.
    if (!frame || (frame->Block().outlineKind == 0 && !force))
        return;
    const int16_t index = IndexOfFrame(frame);
    if (index < 0)
        return;
    const IntRect r = frame->ViewRect();
    // Unlike MarkOverlapping, the above range begins at index itself, so the frame is marked too,
    // and re-laid out when it is live text.
    const int16_t first = above ? index : int16_t(0);
    const int16_t last = above ? frameCount_ : index;
    for (int16_t j = first; j < last; ++j) {
        FrameObj* other = frames_[j];
        if (!Meets(other->ViewRect(), r))
            continue;
        other->SetDrawState(kDrawNeeded);
        if (IsLiveText(other)) {
            other->Invalidate(0);
            PropagateRedraw(j, Grown(other->ViewRect()), kInvalidateArea);
        }
    }
}

void CurrPageMng::ClearChanged()
{
    for (int16_t i = 0; i < frameCount_; ++i)
        frames_[i]->MarkChanged(0, 0);
}

void CurrPageMng::MarkAllChanged()
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        frames_[i]->MarkChanged(1, 0);
        frames_[i]->Invalidate(0);
    }
}

void CurrPageMng::ResetFrameStates(uint8_t value)
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        // A nonzero value is forced on every frame; 0 only turns done frames back to nothing, so
        // frames marked as needing a draw keep that mark.
        if (value != 0)
            frame->SetDrawState(value);
        else if (frame->DrawState() == kDrawDone)
            frame->SetDrawState(kDrawNothing);
    }
}

void CurrPageMng::RecalcAll()
{
    for (int16_t i = 0; i < frameCount_; ++i)
        frames_[i]->Recompute(1);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->Recompute(1);
}

void CurrPageMng::OffsetAll(const IntPoint& delta, uint8_t mode)
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        frames_[i]->OffsetBy(delta, mode, 0);
        frames_[i]->Recompute(0);
    }
}

void CurrPageMng::DrawAll(Dc* dc, uint8_t full)
{
    redrawRequested_ = 0;
    // Bottom to top, so frames above paint over those beneath; frames in the nothing state are
    // skipped.
    for (int16_t i = 0; i < frameCount_; ++i) {
        if (frames_[i]->DrawState() != kDrawNothing)
            frames_[i]->DrawClipped(dc, full);
    }
    DrawHandlesOverlay(dc);
}

void CurrPageMng::DrawAllFiltered(Dc* dc, uint8_t full, uint8_t backdropOnly)
{
    // Called for backdrop frames and then for the rest, only the second pass clears the request
    // and draws the handles, so they end on top of both.
    if (!backdropOnly)
        redrawRequested_ = 0;
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (frame->DrawState() == kDrawNothing || (frame->Block().backdrop != 0) != (backdropOnly != 0))
            continue;
        frame->DrawClipped(dc, full);
    }
    if (!backdropOnly)
        DrawHandlesOverlay(dc);
}

void CurrPageMng::DrawAllFrames()
{
    FrameView* view = document_ ? document_->View() : nullptr;
    Dc* dc = view ? view->GetViewDC() : nullptr;
    if (!dc)
        return;
    for (int16_t i = 0; i < frameCount_; ++i)
        frames_[i]->DrawClipped(dc, 1);
}

void CurrPageMng::DrawHandlesOverlay(Dc* dc)
{
    if (!overlayEnabled_ || !dc)
        return;
    for (int16_t i = 0; i < frameCount_; ++i) {
        frames_[i]->DrawHandlesPass(dc, 1);
        frames_[i]->SetDrawState(kDrawDone);
    }
    for (int16_t i = 0; i < groupCount_; ++i) {
        groups_[i]->DrawHandlesPass(dc, 1);
        groups_[i]->SetDrawState(kDrawDone);
    }
}

bool CurrPageMng::VisibleRegionOf(FrameObj* frame, Region* region)
{
    if (!frame) {
        *region = Region();
        return false;
    }
    FrameView* view = document_ ? document_->View() : nullptr;
    Dc* dc = view ? view->GetViewDC() : nullptr;
    // A line frame's region starts as the whole client area when there is a view; other frames
    // start from their outline.
    if (frame->GetType() == kFrameLine && view) {
        IntRect client;
        view->GetClientRectLogical(&client);
        *region = Region::FromRect(client);
    } else {
        frame->GetOutlineRegion(dc, region);
    }
    const int16_t index = IndexOfFrame(frame);
    if (index < 0)
        return true;
    // Only opaque frames above cut the region; an unlisted frame keeps its whole outline and still
    // returns true.
    for (int16_t i = int16_t(frameCount_ - 1); i > index; --i) {
        FrameObj* above = frames_[i];
        if (!above->IsOpaque())
            continue;
        Region cover;
        above->GetOutlineRegion(dc, &cover);
        region->combine(*region, cover, RGN_DIFF);
    }
    return true;
}

bool CurrPageMng::SubtractOpaqueFrames(std::optional<Region>* region, uint8_t skipBackdrop)
{
    FrameView* view = document_ ? document_->View() : nullptr;
    Dc* dc = view ? view->GetViewDC() : nullptr;
    // An empty optional starts as the client rectangle; without a view that is a default IntRect.
    if (!*region) {
        IntRect client;
        if (view)
            view->GetClientRectLogical(&client);
        *region = Region::FromRect(client);
    }
    // Every opaque frame is removed, at any depth, with backdrop frames spared when skipBackdrop
    // is set.
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (!frame->IsOpaque() || (skipBackdrop && frame->Block().backdrop))
            continue;
        Region cover;
        frame->GetOutlineRegion(dc, &cover);
        (*region)->combine(**region, cover, RGN_DIFF);
    }
    return true;
}

void CurrPageMng::BeginPageOutput(int16_t outputMode, int16_t pageNumber)
{
    uint16_t slot = 0;
    GetIndex(GetPIndex(pageNumber), &slot);
    const IntPoint origin = SlotOrigin(slot);
    // Output runs at 1:1 with the zoom kept in savedZoom_ until EndPageOutput restores it, so
    // calls must come in pairs: a second Begin before End overwrites the kept zoom.
    savedZoom_ = zoom_;
    zoom_.numerator = 1;
    zoom_.denominator = 1;
    // Each frame is shifted by the origin of the page's slot; EndPageOutput needs the same page
    // number to pass the same origin back.
    for (int16_t i = 0; i < frameCount_; ++i)
        frames_[i]->ShiftForOutput(1, uint8_t(outputMode), origin.x, origin.y);
}

void CurrPageMng::EndPageOutput(int16_t pageNumber)
{
    uint16_t slot = 0;
    GetIndex(GetPIndex(pageNumber), &slot);
    const IntPoint origin = SlotOrigin(slot);
    zoom_ = savedZoom_;
    for (int16_t i = 0; i < frameCount_; ++i)
        frames_[i]->ShiftForOutput(0, 0, origin.x, origin.y);
}

void CurrPageMng::CollectOverlaps(FrameObj* frame)
{
    // Reset first, so a null or unlisted frame leaves an empty list.
    gOverlapCount = 0;
    const int16_t index = frame ? IndexOfFrame(frame) : int16_t(-1);
    if (index < 0)
        return;
    // Measured on the page, not in pixels: at a small zoom a frame that
    // overlaps by a point or two rounds to merely touching, and the text
    // would flow there as if nothing lay over it.
    IntRect bounds;
    frame->GetBounds(&bounds, kGeometryCurrent);
    // Only frames above the text frame count, bottom to top, up to kMaxOverlaps (300); frames past
    // that are left out.
    for (int16_t i = int16_t(index + 1); i < frameCount_ && gOverlapCount < kMaxOverlaps; ++i) {
        IntRect over;
        frames_[i]->GetBounds(&over, kGeometryCurrent);
        if (Meets(over, bounds))
            gOverlaps[gOverlapCount++] = frames_[i];
    }
}

int16_t CurrPageMng::GetOverlapCount() { return gOverlapCount; }

FrameObj* CurrPageMng::OverlapAt(int16_t index)
{
    return index >= 0 && index < gOverlapCount ? gOverlaps[index] : nullptr;
}

void CurrPageMng::RefreshRecordFrames()
{
    bool found = false;
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        const int16_t type = frame->GetType();
        // Only these types take record data; each whose record flag is set is marked changed and
        // invalidated.
        const bool fed = type == kFrameText || type == kFrameBarcode || type == kFrameBarcode13 ||
                         type == kFrameFieldBarcode || type == kFrameBarcode18 || type == kFramePicture;
        if (!fed || !frame->Block().recordFed)
            continue;
        frame->MarkChanged(1, 0);
        frame->Invalidate(0);
        // Text is only invalidated; the other fed types are computed again here.
        if (type != kFrameText)
            frame->Recompute(0);
        found = true;
    }
    if (!found || !document_)
        return;
    // RedrawCurrentPage marks the document modified, so the unchanged guard is held around it;
    // with defer set, the call only marks and invalidates.
    const ModifiedFlagKept unchanged(document_);
    RedrawCurrentPage(1, 1, 1);
}

void CurrPageMng::SetRecordFedAll(uint8_t on)
{
    for (int16_t i = 0; i < frameCount_; ++i)
        frames_[i]->SetRecordFed(on);
}

void CurrPageMng::SetCounterValue(int32_t value)
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (frame->GetType() != kFrameCounterBarcode)
            continue;
        frame->SetCounterValue(value);
        frame->MarkChanged(0, 0);
        frame->Recompute(0);
    }
}

void CurrPageMng::RelayoutTextFrames()
{
    FrameStore* store = document_ ? document_->Frames() : nullptr;
    StoryStore* stories = document_ ? document_->Stories() : nullptr;
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (frame->GetType() != kFrameText)
            continue;
        frame->Invalidate(0);
        // The story is loaded before FlowFrame lays the frame out; a story id of 0 or less loads
        // nothing.
        if (stories && frame->Block().storyId > 0)
            stories->LoadData(uint16_t(frame->Block().storyId), kRecKeep);
        if (store)
            store->FlowFrame(frame->FrameId(), true);
    }
}
