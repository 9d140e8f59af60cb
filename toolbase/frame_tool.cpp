/*
 * Base behaviour shared by the frame tools. A set of default frame attributes is changed by the
 * setters, and each change is published to the document. A mouse-down drags out a rectangle with a
 * new-frame tracker, makes a frame of GetFrameType from the defaults, saves undo and returns to
 * the Object tool. An undo record is a handle of little-endian 32-bit frame ids plus an action;
 * the document names one undo owner, and handing ownership on clears the old owner's record.
 * frame_ is the frame being worked on and is dropped whenever that frame goes, while the zoom
 * helpers convert between view and document units.
 */
#include "toolbase/frame_tool.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "database/field_table.h"
#include "foundation/byte_order.h"
#include "foundation/keys.h"
#include "foundation/string_table.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "frames/frame_store.h"
#include "frames/standard_attributes.h"
#include "graphics/rect_ops.h"
#include "platform/dc.h"
#include "platform/key_event.h"
#include "toolbase/new_frame_tracker.h"
#include "toolbase/tracker.h"

namespace {

// Follows the button until it is let go, drawing nothing.
class ReleaseWait : public CTracker {
public:
    // With no autoscroll, no ruler marks and empty feedback, tracking only waits for the button.
    ReleaseWait(TrackerView* view, FrameTool* owner) : CTracker(view, owner, 0, 1)
    {
        SetAutoscroll(false);
        SetShowInRulers(false);
    }
    void DrawFeedback(const IntPoint&, const IntPoint&) override {}
    void ConstrainPoint(int16_t, IntPoint*, IntPoint*) override {}
    void AdjustPoint(int16_t, IntPoint*, const IntPoint&, const IntPoint&, int16_t, bool) override {}
};

}  // namespace

bool ToolDocument::ControlDown() { return IsKeyDown(kVkControl) != 0; }

void ToolDocument::SetUndoOwner(FrameTool* tool)
{
    // Handing undo to another tool, or to none, clears the previous owner's record; naming the
    // same owner again keeps that record.
    FrameTool* old = undoOwner_;
    undoOwner_ = tool;
    if (old && old != tool)
        old->ClearUndo();
}

FrameTool::FrameTool(ToolDocument* document) : document_(document), defaults_(StandardFrameAttributes(0, 0)) {}

FrameTool::~FrameTool()
{
    // A tool being destroyed gives up ownership, so the document does not keep pointing at it, and
    // its record is then freed.
    if (document_ && document_->UndoOwner() == this)
        document_->SetUndoOwner(nullptr);
    HandleFree(undo_.saved);
    undo_.saved = nullptr;
}

int16_t FrameTool::GetKind() { return -1; }

int16_t FrameTool::GetFrameType() { return 0; }

void FrameTool::Activate(FrameTool* /*previous*/, int16_t /*kind*/)
{
    PublishGraphicAttrs();
    PublishTextAttrs();
    // Activation forgets the remembered frame and clears the record of whichever tool owned undo.
    rememberedId_ = 0;
    document_->SetUndoOwner(nullptr);
}

void FrameTool::Deactivate()
{
    // The frame's id is kept while the tool is inactive; the pointer is not.
    rememberedId_ = frame_ ? int16_t(frame_->FrameId()) : 0;
    frame_ = nullptr;
}

void FrameTool::PagesClosing() { Deactivate(); }

void FrameTool::PagesLoaded() {}

void FrameTool::FrameGoing(FrameObj* frame)
{
    if (frame_ == frame)
        frame_ = nullptr;
}

uint8_t FrameTool::KeyDown(const KeyEvent& /*key*/) { return 0; }

int32_t FrameTool::MouseDown(const IntPoint& viewPoint)
{
    // The tracker's mode, kUndoNewFrame, is later passed to SaveUndo as the action.
    CTracker* tracker = CreateTracker(kUndoNewFrame);
    if (!tracker)
        return 0;
    tracker->Track(viewPoint);
    FrameObj* frame = CreateFrame(tracker->Result());
    // When no frame is made, the tracker is deleted and the click is not taken.
    if (!frame) {
        delete tracker;
        return 0;
    }
    FinishFrame();
    tracker->SetFrame(frame);
    // SaveUndo records the id of frame_, which CreateFrame has just set.
    SaveUndo(int16_t(tracker->Mode()));
    delete tracker;
    ReturnToObjectTool();
    return 1;
}

int32_t FrameTool::RightButtonUp(const IntPoint& /*viewPoint*/) { return 0; }

bool FrameTool::CanDoEditCommand(int16_t /*command*/) { return false; }

bool FrameTool::DoEditCommand(int16_t /*command*/) { return false; }

FrameObj* FrameTool::CreateFrame(const IntRect& viewRect)
{
    // frame_ is cleared first, so a failed creation leaves no frame being worked on.
    frame_ = nullptr;
    if (!CanCreateIn(viewRect))
        return nullptr;
    FrameObj* frame = document_->NewFrame(GetFrameType());
    if (!frame)
        return nullptr;
    frame_ = frame;
    // Defaults go in before the rectangle; the frame converts the rectangle to document units, and
    // it then sets the geometry.
    ApplyDefaults();
    IntRect r = viewRect;
    frame->ViewToDocRect(&r);
    frame->SetFromRect(r);
    frame->MarkChanged(0, 0);
    return frame;
}

bool FrameTool::CanCreateIn(const IntRect& viewRect)
{
    IntRect r = viewRect;
    RectNormalize(&r);
    // A drag is refused only when it is under 4 units in both directions: 3 by 3 is refused, but 3
    // by 50 is not.
    if (r.right - r.left < 4 && r.bottom - r.top < 4)
        return false;
    CurrPageMng* pages = document_->PageManager();
    // Without a page manager, the frame limit is not checked.
    return !pages || pages->FrameCount() < CurrPageMng::kMaxFrames;
}

void FrameTool::ApplyDefaults()
{
    if (frame_)
        frame_->CopyBlockIn(defaults_);
}

void FrameTool::FinishFrame()
{
    NotifyViewChanged();
    if (frame_)
        frame_->MarkChanged(1, 0);
    RedrawPage(0, 0);
}

void FrameTool::DeleteFrame(FrameObj* frame)
{
    if (!frame)
        return;
    if (CurrPageMng* pages = document_->PageManager()) {
        // The view rect is taken before removal, so text that wrapped around the frame can be
        // re-flowed.
        const IntRect vacated = frame->ViewRect();
        if (frame->GetType() == kFrameGroup)
            pages->RemoveGroupFrame(frame);
        else
            pages->RemoveFrame(frame);
        // The text below wrapped around the frame; it flows back now.
        pages->ReflowTextMeeting(vacated);
    }
    if (frame_ == frame)
        frame_ = nullptr;
    if (FrameStore* frames = document_->Frames())
        frames->DeleteFrame(frame);
    document_->SetModified(true);
}

CTracker* FrameTool::CreateTracker(int16_t mode)
{
    auto* tracker = new CNewFrameTracker(document_->CardView(), this, uint16_t(mode));
    tracker->SetShape(uint16_t(GetFrameType()));
    return tracker;
}

void FrameTool::SetColor(int16_t value, int16_t target)
{
    switch (target) {
    // Targets are 0 border, 1 fill, 2 background and 3 text. The text colour keeps all 16 bits,
    // while the others are cut to a byte.
    case 0: defaults_.borderColour = uint8_t(value); break;
    case 1: defaults_.fillColour = uint8_t(value); break;
    case 2: defaults_.background = uint8_t(value); break;
    case 3: defaults_.textColour = value; break;
    default: break;
    }
    PublishGraphicAttrs();
}

void FrameTool::SetShade(int16_t value, int16_t target)
{
    // Shade has no background target: 2 changes nothing but still publishes.
    switch (target) {
    case 0: defaults_.borderTint = uint8_t(value); break;
    case 1: defaults_.fillTint = uint8_t(value); break;
    case 3: defaults_.textTint = value; break;
    default: break;
    }
    PublishGraphicAttrs();
}

void FrameTool::SetPattern(int16_t value, int16_t target)
{
    switch (target) {
    case 0: defaults_.borderPattern = uint8_t(value); break;
    case 1: defaults_.fillPattern = uint8_t(value); break;
    case 3: defaults_.textPattern = uint8_t(value); break;
    default: break;
    }
    PublishGraphicAttrs();
}

void FrameTool::SetBorderStyle(int16_t value)
{
    defaults_.geometry.lineStyle = value;
    PublishGraphicAttrs();
}

void FrameTool::SetLineWidth(int16_t value)
{
    defaults_.geometry.lineWidth = value;
    PublishGraphicAttrs();
}

void FrameTool::SetFramePlacement(int16_t field, int32_t value, int32_t /*unused*/, bool redraw)
{
    if (!frame_)
        return;
    if (redraw)
        NotifyViewChanged();
    if (field == 0 || field == 1) {
        const FrameGeometry& g = frame_->Geometry();
        // Fields 0 and 1 set x or y by moving the frame: with x at 100 and value 150 the delta is
        // (50, 0), which is then clamped to the page.
        IntPoint delta{field == 0 ? value - g.x : 0, field == 1 ? value - g.y : 0};
        IntRect page;
        GetPageRect(&page);
        frame_->ClampMove(&delta, page, kGeometryCurrent, 0);
        frame_->MoveBy(delta, 0, 0);
        frame_->Recompute(1);
    } else {
        // Any other field is set directly, cut to 16 bits.
        frame_->SetGeometryField(field, int16_t(value));
    }
    // Undo is saved after the change, as a record of frame_'s id.
    SaveUndo(kUndoChangeFrame);
    if (redraw) {
        frame_->MarkChanged(1, 0);
        frame_->Invalidate(1);
        RedrawPage(0, 0);
    }
    PublishGraphicAttrs();
}

void FrameTool::SetTextStyle(int32_t /*entry*/)
{
    PublishGraphicAttrs();
    PublishTextAttrs();
}

void FrameTool::SetFont(int16_t id)
{
    defaults_.fontId = id;
    PublishTextAttrs();
}

void FrameTool::SetFontSize(int16_t size)
{
    defaults_.fontSize = size;
    PublishTextAttrs();
}

void FrameTool::SetFontStyle(int16_t bits, int16_t /*on*/, int16_t /*mask*/)
{
    // The bits replace the style outright; on and mask are not used.
    defaults_.fontStyle = bits;
    PublishTextAttrs();
}

void FrameTool::SetAlignment(int16_t /*value*/) { PublishTextAttrs(); }

void FrameTool::SetTextToolAttrA(int16_t /*value*/) { PublishTextAttrs(); }

void FrameTool::SetTextToolAttrB(int16_t /*value*/) { PublishTextAttrs(); }

void FrameTool::SetLineSpacing(int16_t /*value*/) { PublishTextAttrs(); }

void FrameTool::SetDatabaseField(int16_t index)
{
    defaults_.dataField = int16_t(FieldIdAtIndex(index, 0));
    PublishTextAttrs();
}

void FrameTool::SetCaseStyle(int16_t /*value*/) { PublishTextAttrs(); }

void FrameTool::SetBaselineStyle(int16_t /*value*/) { PublishTextAttrs(); }

void FrameTool::SetTextToolAttrC(int16_t /*value*/) { PublishTextAttrs(); }

GraphicAttrs FrameTool::GraphicAttrsOf(const FrameAttributes& a)
{
    // The geometry's integers become floats, and kind is 0.
    return GraphicAttrs{.textColour = a.textColour, .textShade = a.textTint,
                        .lineColour = a.borderColour, .lineShade = a.borderTint, .linePattern = a.borderPattern,
                        .borderStyle = a.geometry.lineStyle, .lineWidth = a.geometry.lineWidth,
                        .fillColour = a.fillColour, .fillShade = a.fillTint, .fillPattern = a.fillPattern,
                        .background = a.background,
                        .x = float(a.geometry.x), .y = float(a.geometry.y),
                        .width = float(a.geometry.width), .height = float(a.geometry.height), .kind = 0};
}

void FrameTool::GetGraphicAttrs(GraphicAttrs* out)
{
    *out = GraphicAttrsOf(defaults_);
    // Fields with no default are marked kAttrNotSet.
    out->dataFieldIndex = kAttrNotSet;
    out->reserved[0] = kAttrNotSet;
    out->reserved[1] = kAttrNotSet;
}

void FrameTool::GetTextAttrs(TextAttrs* out)
{
    *out = TextAttrs{};
    // Only font id, size and style come from the defaults, and styleEntry -1 marks no style entry.
    out->fontId = defaults_.fontId;
    out->size = defaults_.fontSize;
    out->style = defaults_.fontStyle;
    out->toolWordA = kAttrNotSet;
    out->toolWordB = kAttrNotSet;
    out->styleEntry = -1;
}

void FrameTool::ReturnToObjectTool()
{
    // Holding Ctrl keeps the drawing tool current.
    if (document_->ControlDown())
        return;
    SelectObjectToolKeepingUndo();
}

void FrameTool::SelectObjectToolKeepingUndo()
{
    // Choosing a tool forgets the document's undo; what this tool just did
    // can still be taken back once the Object tool is current.
    const bool owned = document_->UndoOwner() == this;
    // The record is moved out before SelectTool, so any undo clearing during the switch frees
    // nothing of it.
    FrameUndo drawn = std::exchange(undo_, FrameUndo{});
    document_->SelectTool(kToolObject);
    // The record is put back only if this tool owned it before the switch; otherwise it is freed
    // here.
    if (!owned || !drawn.saved) {
        HandleFree(drawn.saved);
        return;
    }
    undo_ = drawn;
    // If the switch left another owner or none, this tool takes ownership again and announces that
    // undo is available.
    if (document_->UndoOwner() != this) {
        document_->SetUndoOwner(this);
        document_->UndoAvailable();
    }
}

int32_t FrameTool::GetCursor(const IntPoint& /*viewPoint*/) { return kCursorArrow; }

void FrameTool::HighlightUntilRelease(FrameObj* frame)
{
    TrackerView* view = document_->CardView();
    Dc* dc = view ? view->GetViewDC() : nullptr;
    if (!frame || !dc)
        return;
    Region outline;
    frame->GetOutlineRegion(dc, &outline);
    dc->invertRgn(outline);
    ReleaseWait wait(view, this);
    wait.Track(IntPoint{});
    dc->invertRgn(outline);
}

bool FrameTool::GetUndoMenuText(std::string* out)
{
    // The string at kUndoNameBase is the text shown when nothing can be undone; each action's name
    // sits at kUndoNameBase plus the action.
    const char* cant = LookupString(kUndoNameBase);
    *out = cant ? cant : "";
    if (!undo_.saved)
        return false;
    const char* name = LookupString(kUndoNameBase + undo_.action);
    *out = std::string(undo_.redo ? "Redo " : "Undo ") + (name ? name : "");
    return true;
}

void FrameTool::UndoRedo()
{
    if (!undo_.saved)
        return;
    CurrPageMng* pages = document_->PageManager();
    // Ids are copied out first. Undoing a new frame sets the undo owner to none, which, with this
    // tool as owner, frees this very record in mid-loop.
    std::vector<uint32_t> ids(HandleGetSize(undo_.saved) / 4);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = GetU32LE(HandleData(undo_.saved) + 4 * i);
    const int16_t action = undo_.action;
    for (uint32_t id : ids) {
        FrameObj* frame = pages ? pages->FindFrameById(uint16_t(id)) : nullptr;
        if (!frame)
            continue;
        // Any action other than a new frame toggles each frame's saved state.
        if (action != kUndoNewFrame) {
            frame->ToggleSaved();
            continue;
        }
        pages->ClearChanged();
        frame->MarkChanged(1, 0);
        pages->InvalidateChanged(kInvalidateVacated);
        // The new frame goes, and with it this very record, whichever tool
        // is current: Ctrl keeps the tool that drew it.
        document_->SetUndoOwner(nullptr);
        NotifyViewChanged();
        // The text tool and the current tool are told the frame is going, so neither keeps a
        // pointer to it.
        if (FrameTool* text = document_->ToolOfKind(kToolText))
            text->FrameGoing(frame);
        if (FrameTool* current = document_->ToolOfKind(document_->CurrentToolIndex()); current != this)
            current->FrameGoing(frame);
        DeleteFrame(frame);
    }
    RedrawPage(0, 0);
    // The redo flag flips only if the record survived.
    if (undo_.saved)
        undo_.redo = undo_.redo ? 0 : 1;
}

bool FrameTool::SaveUndo(int16_t action)
{
    // Without a frame nothing is saved, and undo ownership is released, which clears the previous
    // owner's record.
    if (!frame_) {
        document_->SetUndoOwner(nullptr);
        return false;
    }
    ClearUndo();
    return KeepFrameUndo(frame_, action);
}

bool FrameTool::KeepUndo(Handle saved, int16_t action)
{
    // A null handle leaves the current record and the owner as they were.
    if (!saved)
        return false;
    undo_.saved = saved;
    undo_.action = action;
    // Taking ownership clears any other tool's record.
    document_->SetUndoOwner(this);
    document_->UndoAvailable();
    return true;
}

bool FrameTool::KeepFrameUndo(const FrameObj* frame, int16_t action)
{
    // A frame record is four bytes holding the little-endian frame id. If the allocation fails,
    // KeepUndo returns false.
    Handle h = HandleNew(4);
    if (h)
        PutU32LE(HandleData(h), frame->FrameId());
    return KeepUndo(h, action);
}

void FrameTool::ClearUndo()
{
    HandleFree(undo_.saved);
    undo_ = FrameUndo{};
}

void FrameTool::RedrawPage(uint8_t eraseHandles, uint8_t defer)
{
    if (CurrPageMng* pages = document_->PageManager())
        pages->RedrawCurrentPage(eraseHandles, defer, 0);
}

void FrameTool::ClearChangedMarks()
{
    if (CurrPageMng* pages = document_->PageManager())
        pages->ClearChanged();
}

void FrameTool::GetPageRect(IntRect* out) { document_->GetPageRect(out); }

uint8_t FrameTool::GetClickState() { return document_->ViewClickState(); }

void FrameTool::NotifyViewChanged()
{
    if (FrameView* view = document_->View())
        view->NotifyViewChanged();
}

void FrameTool::RefreshView()
{
    if (FrameView* view = document_->View())
        view->Refresh();
}

void FrameTool::GetZoom(int16_t* numerator, int16_t* denominator)
{
    *numerator = 1;
    *denominator = 1;
    int16_t mode = 0;
    if (CurrPageMng* pages = document_->PageManager())
        pages->GetZoom(numerator, denominator, &mode);
    // A zero in either part falls back to 1:1, so the conversions never divide by zero.
    if (*numerator == 0 || *denominator == 0)
        *numerator = *denominator = 1;
}

void FrameTool::ViewToDocPoint(IntPoint* p)
{
    int16_t n = 1, d = 1;
    GetZoom(&n, &d);
    // Document equals view times denominator over numerator, computed in 64 bits. At 2/1 zoom,
    // view 300 becomes 150, and results truncate toward zero.
    p->x = int32_t(int64_t(p->x) * d / n);
    p->y = int32_t(int64_t(p->y) * d / n);
}

void FrameTool::ViewToDocRect(IntRect* r)
{
    IntPoint a{r->left, r->top}, b{r->right, r->bottom};
    ViewToDocPoint(&a);
    ViewToDocPoint(&b);
    *r = IntRect{a.x, a.y, b.x, b.y};
}

void FrameTool::DocToViewRect(IntRect* r)
{
    int16_t n = 1, d = 1;
    GetZoom(&n, &d);
    // This is the inverse: at 2/1 zoom, document 150 becomes view 300.
    r->left = int32_t(int64_t(r->left) * n / d);
    r->top = int32_t(int64_t(r->top) * n / d);
    r->right = int32_t(int64_t(r->right) * n / d);
    r->bottom = int32_t(int64_t(r->bottom) * n / d);
}

void FrameTool::SetBarItemState(int16_t bar, bool on) { document_->SetBarItemState(bar, on); }

void FrameTool::PublishGraphicAttrs()
{
    GraphicAttrs attrs;
    GetGraphicAttrs(&attrs);
    document_->SetGraphicAttrs(attrs);
    NotifyViewChanged();
}

void FrameTool::PublishTextAttrs()
{
    TextAttrs attrs;
    GetTextAttrs(&attrs);
    document_->SetTextAttrs(attrs);
    NotifyViewChanged();
}
