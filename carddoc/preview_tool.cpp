/*
 * A click on a text, barcode or picture frame switches whether it is fed by the record, without
 * the card counting as changed, and the cursor shows where a click would do so. MouseDown and
 * GetCursor each find the frame under the point through the page manager and accept it only
 * through IsRecordFedType, so both always agree.
 */
#include "carddoc/preview_tool.h"

#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "frames/modified_flag_kept.h"

// True for the six frame types whose record feeding a click can switch; any other type gets the
// arrow cursor and an ignored click.
bool IsRecordFedType(int16_t type)
{
    switch (type) {
    case kFrameText:
    case kFrameCounterBarcode:
    case kFrameBarcode13:
    case kFrameFieldBarcode:
    case kFramePicture:
    case kFrameBarcode18: return true;
    default: return false;
    }
}

void PreviewTool::Activate(FrameTool* previous, int16_t kind)
{
    frame_ = nullptr;
    FrameTool::Activate(previous, kind);
}

void PreviewTool::Deactivate() { frame_ = nullptr; }

int32_t PreviewTool::MouseDown(const IntPoint& viewPoint)
{
    // Every click clears the changed marks and tells the view, whether or not it lands on a frame;
    // the result is 1 in every case.
    ClearChangedMarks();
    NotifyViewChanged();
    CurrPageMng* pages = document_->PageManager();
    frame_ = pages ? pages->FrameAtPoint(viewPoint, 0) : nullptr;
    if (!frame_ || !IsRecordFedType(frame_->GetType()))
        return 1;
    HighlightUntilRelease(frame_);
    // The frame shows the record or its fields; the card is the same.
    const ModifiedFlagKept unchanged(document_);
    // A toggle: 0 becomes 1, and any nonzero value becomes 0.
    frame_->SetRecordFed(frame_->Block().recordFed ? 0 : 1);
    pages->UpdateGroups();
    RedrawPage(0, 0);
    // The view is refreshed a second time only when ApplyAlignments returns nonzero.
    if (pages->ApplyAlignments())
        RefreshView();
    return 1;
}

int32_t PreviewTool::GetCursor(const IntPoint& viewPoint)
{
    CurrPageMng* pages = document_->PageManager();
    FrameObj* frame = pages ? pages->FrameAtPoint(viewPoint, 0) : nullptr;
    return frame && IsRecordFedType(frame->GetType()) ? int32_t(kCursorPreview) : int32_t(kCursorArrow);
}
