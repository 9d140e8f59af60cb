// The Object tool's commands on the whole selection: attributes from the
// Graphics and Text menus, numeric placement, the combined attributes the
// menus and bars show, grouping, deletion, the Edit menu, alignment, and
// the groups and anchors of copied frames.
#include <algorithm>
#include <vector>

#include "carddoc/frame_clipboard.h"
#include "carddoc/selection_tool.h"
#include "database/field_table.h"
#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "foundation/string_table.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_group.h"
#include "frames/frame_store.h"

namespace {

// The question before several frames are deleted: a text of the frame
// manager's group, asked under the program's title as every question is,
// not under the group's, which names its errors.
constexpr int32_t kFrameMngGroup = 600;
constexpr int32_t kMsgDeleteSeveral = 11;

// Only an alert answer of 1 lets a deletion of several frames go on; any other answer leaves the
// frames in place. The text is loaded into a 256-byte buffer.
bool ConfirmDeleteSeveral()
{
    char text[256];
    LoadStringByIndex(kFrameMngGroup, kMsgDeleteSeveral, text);
    return AlertConfirm(text, 0) == 1;
}

// Bars the combined attributes switch.
constexpr int16_t kBarFonts = 131;
constexpr int16_t kBarAlignment = 134;

// GetCommonAttrs writes kMixedLineAngle into a mixed angle when the combined type is a line, and
// kMixedAngle for every other type.
constexpr float kMixedAngle = -1.0f;
constexpr float kMixedLineAngle = -1111.0f;

// Five frame types count as barcodes here. BarcodeTypeOfSelection and GetTextAttrs both decide by
// this test.
bool IsBarcodeType(int16_t type)
{
    return type == kFrameBarcode || type == kFrameCounterBarcode || type == kFrameBarcode13 ||
           type == kFrameBarcode18 || type == kFrameFieldBarcode;
}

}  // namespace

// ---- attribute setters ----

template <typename Op>
void SelectionTool::ChangeEach(Op op, bool publishText)
{
    // The order is fixed: handles are hidden, op runs on every selected frame, the frames are
    // marked and redrawn, handles come back, the bars hear the new attributes, and the undo state
    // is saved last. publishText decides whether the text bar hears too.
    ToggleHandles(false);
    for (int16_t i = 0; i < count_; ++i)
        op(selected_[i]);
    MarkChangedAndRedraw(true, true);
    ToggleHandles(true);
    PublishGraphicAttrs();
    if (publishText)
        PublishTextAttrs();
    SaveUndo(kUndoChangeFrame);
}

// value and target are narrowed to uint8_t, so anything above 255 wraps before it reaches the
// frame.
void SelectionTool::SetColor(int16_t value, int16_t target)
{
    ChangeEach([&](FrameObj* f) { f->SetColour(uint8_t(value), uint8_t(target)); }, true);
}

void SelectionTool::SetShade(int16_t value, int16_t target)
{
    ChangeEach([&](FrameObj* f) { f->SetTint(uint8_t(value), uint8_t(target)); }, true);
}

// A pattern, a border style or a line width changes no text attribute, so only the graphics bar is
// told.
void SelectionTool::SetPattern(int16_t value, int16_t target)
{
    ChangeEach([&](FrameObj* f) { f->SetPattern(uint8_t(value), uint8_t(target)); }, false);
}

void SelectionTool::SetBorderStyle(int16_t value)
{
    ChangeEach([&](FrameObj* f) { f->SetBorderStyle(value); }, false);
}

void SelectionTool::SetLineWidth(int16_t value)
{
    ChangeEach([&](FrameObj* f) { f->SetBorderWidth(value); }, false);
}

void SelectionTool::SetFont(int16_t id)
{
    ChangeEach([&](FrameObj* f) { f->SetFont(id); }, true);
}

void SelectionTool::SetFontSize(int16_t size)
{
    ChangeEach([&](FrameObj* f) { f->SetFontSize(size); }, true);
}

void SelectionTool::SetFontStyle(int16_t bits, int16_t on, int16_t mask)
{
    ChangeEach([&](FrameObj* f) { f->SetFontStyle(bits, on, mask); }, true);
}

void SelectionTool::SetAlignment(int16_t /*value*/)
{
    // No frame of the model carries a caption alignment of its own, so
    // there is nothing to change; the bars still hear of the choice.
    PublishGraphicAttrs();
    PublishTextAttrs();
}

// The menu gives an index into the field table; FieldIdAtIndex turns it into the field id that
// every selected frame stores. Only the text attributes are published afterwards.
void SelectionTool::SetDatabaseField(int16_t index)
{
    const int16_t id = int16_t(FieldIdAtIndex(index, 0));
    ToggleHandles(false);
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->SetDataField(id);
    MarkChangedAndRedraw(true, true);
    PublishTextAttrs();
}

// Each frame flips its own option. A mixed selection stays mixed, only inverted: marks 1,0 become
// 0,1.
void SelectionTool::ToggleBarcodeMark()
{
    ToggleHandles(false);
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->SetBarcodeOption(selected_[i]->Block().barcodeOption ? 0 : 1);
    MarkChangedAndRedraw(true, true);
    SaveUndo(kUndoChangeFrame);
}

// True also for an empty selection, since no frame is there to fail the test.
bool SelectionTool::AllBarcodeMarked()
{
    for (int16_t i = 0; i < count_; ++i) {
        if (!selected_[i]->Block().barcodeOption)
            return false;
    }
    return true;
}

// Answers the type of the first barcode frame in selection order, or 0 when no frame is a barcode.
int16_t SelectionTool::BarcodeTypeOfSelection()
{
    for (int16_t i = 0; i < count_; ++i) {
        if (IsBarcodeType(selected_[i]->GetType()))
            return selected_[i]->GetType();
    }
    return 0;
}

// Field 0 is x and field 1 is y; any other field is written straight into the frame geometry,
// narrowed to int16_t. Handles are toggled only when showHandles is nonzero and redraw is set.
// Without redraw, the frames are neither redrawn nor published, but undo is still saved.
void SelectionTool::SetFramePlacement(int16_t field, int32_t value, int32_t showHandles, bool redraw)
{
    const bool handles = showHandles != 0 && redraw;
    if (handles)
        ToggleHandles(false);
    // x and y move one frame or the whole selection as a block. Other fields are set on one frame
    // here, and on every frame of a larger selection in the branch below.
    if (count_ == 1 || (count_ > 1 && field <= 1)) {
        if (field <= 1) {
            int32_t from = 0;
            if (count_ == 1) {
                const FrameGeometry& g = selected_[0]->Geometry();
                from = field == 0 ? g.x : g.y;
            } else {
                ComputeSelectionBounds();
                from = field == 0 ? bounds_.x : bounds_.y;
            }
            // For several frames the offset is measured from the selection bounds. If bounds_.x is
            // 100 and value is 150, the offset is {50, 0}, and every frame moves by 50 so their
            // spacing is kept.
            IntPoint offset{field == 0 ? value - from : 0, field == 1 ? value - from : 0};
            // The offset is clamped before the move, so the block stops at the page edge instead
            // of leaving it.
            ClampOffsetToPage(&offset, 0, 1);
            MoveSelectionBy(offset, 0, 1);
            RecomputeSelection(true);
        } else {
            selected_[0]->SetGeometryField(field, int16_t(value));
        }
    } else if (count_ > 1) {
        ComputeSelectionBounds();
        for (int16_t i = 0; i < count_; ++i)
            selected_[i]->SetGeometryField(field, int16_t(value));
        // The members just changed, so each selected group frame recomputes itself from them.
        for (int16_t i = 0; i < groupCount_; ++i) {
            if (groups_[i]->GetType() == kFrameGroup)
                static_cast<FrameObjGroup*>(groups_[i])->UpdateGroup();
        }
    }
    if (redraw) {
        MarkChangedAndRedraw(true, true);
        if (handles)
            ToggleHandles(true);
        PublishGraphicAttrs();
    }
    SaveUndo(kUndoChangeFrame);
}

// ---- combined attributes ----

int16_t SelectionTool::GetCommonAttrs(FrameAttributes* out, uint32_t* mask)
{
    *mask = 0xFFFFFFFFu;
    // With nothing selected, the answer is the tool defaults with every "same" bit set, and the
    // type is 0.
    if (count_ == 0) {
        *out = defaults_;
        return 0;
    }
    // The reference frame is the last inserted one, limited to the last index. With lastInsert_ 5
    // and count_ 3, frame 2 is the reference.
    const int16_t reference = std::min<int16_t>(lastInsert_, int16_t(count_ - 1));
    const int16_t type = GetFrameType();
    FrameAttributes& b = *out;
    b = selected_[reference]->Attributes();
    if (count_ == 1)
        return type;
    // With several frames, the shown position is the corner of the selection bounds rather than
    // the reference frame's own corner.
    ComputeSelectionBounds();
    b.geometry.x = bounds_.x;
    b.geometry.y = bounds_.y;
    // r keeps the reference values before placeholders go into b. Each comparison is therefore
    // against a real value, never against a placeholder already written.
    const FrameAttributes r = b;
    // Goes through every selected frame, the reference included, through a pointer to a member of
    // the attributes.
    auto differs = [&](auto FrameAttributes::*field) {
        for (int16_t i = 0; i < count_; ++i) {
            if (selected_[i]->Attributes().*field != r.*field)
                return true;
        }
        return false;
    };
    auto geometryDiffers = [&](auto field) {
        for (int16_t i = 0; i < count_; ++i) {
            if (selected_[i]->Geometry().*field != r.geometry.*field)
                return true;
        }
        return false;
    };
    // A byte attribute that differs gets its mixed value and loses its mask bit. For shown, locked
    // and printable the mixed value is 1, for the colours, tints, background and patterns it is
    // 255.
    auto byteField = [&](uint8_t FrameAttributes::*field, uint32_t bit, uint8_t mixed) {
        if (differs(field)) {
            b.*field = mixed;
            *mask &= ~bit;
        }
    };
    if (geometryDiffers(&FrameGeometry::height)) {
        b.geometry.height = kAttrNotSet;
        *mask &= ~kSameHeight;
    }
    if (geometryDiffers(&FrameGeometry::width)) {
        b.geometry.width = kAttrNotSet;
        *mask &= ~kSameWidth;
    }
    if (geometryDiffers(&FrameGeometry::angle)) {
        b.geometry.angle = type == kFrameLine ? kMixedLineAngle : kMixedAngle;
        *mask &= ~kSameAngle;
    }
    if (geometryDiffers(&FrameGeometry::lineWidth)) {
        b.geometry.lineWidth = -1;
        *mask &= ~kSameLineWidth;
    }
    if (geometryDiffers(&FrameGeometry::lineStyle)) {
        b.geometry.lineStyle = -1;
        *mask &= ~kSameBorderStyle;
    }
    if (geometryDiffers(&FrameGeometry::sides)) {
        b.geometry.sides = 0;
        *mask &= ~kSameSides;
    }
    byteField(&FrameAttributes::borderColour, kSameLineColour, 255);
    byteField(&FrameAttributes::borderTint, kSameLineShade, 255);
    byteField(&FrameAttributes::fillColour, kSameFillColour, 255);
    byteField(&FrameAttributes::fillTint, kSameFillShade, 255);
    byteField(&FrameAttributes::background, kSameBackground, 255);
    byteField(&FrameAttributes::borderPattern, kSameLinePattern, 255);
    byteField(&FrameAttributes::fillPattern, kSameFillPattern, 255);
    byteField(&FrameAttributes::shown, kSameShown, 1);
    byteField(&FrameAttributes::locked, kSameLocked, 1);
    byteField(&FrameAttributes::printable, kSamePrintable, 1);
    for (int16_t i = 0; i < count_; ++i) {
        // Only the low four bits of attrByte are compared. If any frame differs there, the whole
        // byte falls back to the defaults.
        if ((selected_[i]->Attributes().attrByte & 0x0F) != (r.attrByte & 0x0F)) {
            b.attrByte = defaults_.attrByte;
            break;
        }
    }
    // These have no bit of their own: the placeholder says they differ.
    for (auto field : {&FrameAttributes::textColour, &FrameAttributes::textTint, &FrameAttributes::fontId,
                       &FrameAttributes::fontSize, &FrameAttributes::fontStyle, &FrameAttributes::dataField}) {
        if (differs(field))
            b.*field = kAttrNotSet;
    }
    return type;
}

bool SelectionTool::GetCommonCaptionAlignment(int16_t* out)
{
    // No frame of the model has a caption alignment word to report.
    *out = 0;
    return false;
}

// With a selection, the combined attributes are converted for the graphics bar. The stored field
// id is turned back into a table index unless it is the "not set" placeholder.
void SelectionTool::GetGraphicAttrs(GraphicAttrs* out)
{
    if (count_ == 0) {
        FrameTool::GetGraphicAttrs(out);
        return;
    }
    FrameAttributes b;
    uint32_t mask = 0;
    GetCommonAttrs(&b, &mask);
    *out = GraphicAttrsOf(b);
    out->dataFieldIndex = b.dataField == kAttrNotSet ? kAttrNotSet : int16_t(FieldIndexOfId(b.dataField, 0));
}

// The base tool fills out first, so every field not overwritten below keeps its value. An empty
// selection disables both bars.
void SelectionTool::GetTextAttrs(TextAttrs* out)
{
    FrameTool::GetTextAttrs(out);
    if (count_ == 0) {
        SetBarItemState(kBarFonts, false);
        SetBarItemState(kBarAlignment, false);
        return;
    }
    FrameAttributes b;
    uint32_t mask = 0;
    const int16_t type = GetCommonAttrs(&b, &mask);
    out->fontId = b.fontId;
    out->size = b.fontSize;
    out->style = b.fontStyle;
    int16_t alignment = 0;
    const bool aligned = GetCommonCaptionAlignment(&alignment);
    out->alignment = aligned ? uint8_t(alignment) : 0;
    // The fonts bar is enabled only when the combined type is a barcode type.
    // GetCommonCaptionAlignment answers false in every case, so the alignment bar is disabled and
    // alignment stays 0.
    SetBarItemState(kBarFonts, IsBarcodeType(type));
    SetBarItemState(kBarAlignment, aligned);
}

// ---- grouping ----

bool SelectionTool::IsOneWholeGroup() const
{
    // True only for two or more frames with exactly one selected group whose id is the outermost
    // id of every frame. Two members of a group plus one loose frame give false.
    if (count_ < 2 || groupCount_ != 1)
        return false;
    const uint32_t id = groups_[0]->FrameId();
    return std::all_of(selected_, selected_ + count_, [id](FrameObj* frame) { return frame->GetId(-1) == id; });
}

// Grouping needs two frames and is refused when the selection already is exactly one whole group.
bool SelectionTool::CanGroup() { return count_ >= 2 && !IsOneWholeGroup(); }

bool SelectionTool::CanUngroup() { return IsOneWholeGroup(); }

// groupId becomes the outermost id of every frame. The previously selected groups are deselected
// and forgotten, while the frames themselves stay selected.
void SelectionTool::GroupSelection(uint32_t groupId)
{
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->AppendId(groupId);
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->SetSelected(0);
    groupCount_ = 0;
}

// Gives the caller the first selected group, or null. After each frame's outermost id is stripped,
// the group that now encloses it is updated and selected, so nested groups show as selected.
FrameObj* SelectionTool::UngroupSelection()
{
    FrameObj* group = groupCount_ > 0 ? groups_[0] : nullptr;
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->RemoveLastId();
    for (int16_t i = 0; i < groupCount_; ++i)
        groups_[i]->SetSelected(0);
    groupCount_ = 0;
    CurrPageMng* pages = document_->PageManager();
    for (int16_t i = 0; pages && i < count_; ++i) {
        const uint32_t outer = selected_[i]->GetId(-1);
        FrameObj* inner = outer ? pages->FindGroupFrame(outer) : nullptr;
        if (inner && inner->GetType() == kFrameGroup) {
            static_cast<FrameObjGroup*>(inner)->UpdateGroup();
            SelectGroup(inner, false);
        }
    }
    return group;
}

// ---- deletion ----

void SelectionTool::DeleteSelection()
{
    if (count_ == 0)
        return;
    // A declined confirmation only refreshes the view. A single frame is deleted without asking.
    if (count_ > 1 && !ConfirmDeleteSeveral()) {
        RefreshView();
        return;
    }
    // One undeletable frame stops the whole deletion without a message, even after the question
    // was answered yes.
    for (int16_t i = 0; i < count_; ++i) {
        if (selected_[i]->Block().undeletable)
            return;
    }
    CurrPageMng* pages = document_->PageManager();
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->MarkChanged(1, 0);
    if (pages)
        pages->InvalidateChanged(kInvalidateVacated);
    // Each frame is stripped of every group id, outermost first. Each enclosing group is selected
    // before its id goes, so that group is part of what gets deleted.
    for (int16_t i = 0; pages && i < count_; ++i) {
        FrameObj* f = selected_[i];
        while (const uint32_t outer = f->GetId(-1)) {
            SelectGroup(pages->FindGroupFrame(outer), false);
            f->RemoveLastId();
        }
    }
    document_->SetUndoOwner(nullptr);
    // For one frame, the undo state is saved while the frame is still selected, and only then is
    // the frame deselected and taken off the page.
    if (count_ == 1) {
        FrameObj* f = selected_[0];
        SaveUndo(kUndoDeleteFrame);
        DeselectAll(true);
        TakeOff(f);
        MarkChangedAndRedraw(true, true);
    } else {
        // The vectors are built from the arrays before the call, so DeleteDeselected gets the
        // lists as they stood when the deletion began.
        DeleteDeselected(std::vector<FrameObj*>(selected_, selected_ + count_),
                         std::vector<FrameObj*>(groups_, groups_ + groupCount_));
    }
    PublishGraphicAttrs();
    PublishTextAttrs();
}

// ---- the Edit menu ----

bool SelectionTool::CanDoEditCommand(int16_t command)
{
    // Command 1 copies then deletes, 2 copies, 3 deletes, 4 pastes and 5 selects every frame. The
    // first three need a selection, paste needs a clipboard that can paste, and select-all needs
    // frames on the page.
    switch (command) {
    case 1:
    case 2:
    case 3: return count_ > 0;
    case 4: return ProgramClipboard() && ProgramClipboard()->CanPaste(0);
    case 5: return document_->PageManager() && document_->PageManager()->FrameCount() > 0;
    default: return false;
    }
}

// Answers false for every command.
bool SelectionTool::DoEditCommand(int16_t command)
{
    FrameClipboard* store = ProgramClipboard();
    switch (command) {
    case 1:
        // The copy goes first: the deletion of several frames cannot be
        // undone, and a copy that failed must leave the frames in place.
        if (count_ > 0 && store && store->CopyFrames(document_, selected_, count_) == 0)
            DeleteSelection();
        break;
    case 2:
        if (count_ > 0 && store)
            store->CopyFrames(document_, selected_, count_);
        break;
    case 3: DeleteSelection(); break;
    case 4:
        if (store)
            store->Paste(document_);
        break;
    case 5: {
        CurrPageMng* pages = document_->PageManager();
        if (!pages)
            break;
        DeselectAll(true);
        // Select-all stops at kCapacity frames, even when the page holds more.
        const int16_t n = std::min(pages->FrameCount(), kCapacity);
        for (int16_t i = 0; i < n; ++i)
            SelectWithGroup(pages->FrameAt(i), false);
        InvalidateSelection(false);
        PublishGraphicAttrs();
        break;
    }
    default: break;
    }
    return false;
}

int16_t SelectionTool::ContextMenuId() { return int16_t(ContextMenuForSelection(count_, GetFrameType())); }

// ---- alignment ----

IntRect SelectionTool::GetFrameBounds(FrameObj* frame)
{
    IntRect r;
    const uint32_t outer = frame->GetId(-1);
    for (int16_t i = 0; outer && i < groupCount_; ++i) {
        if (groups_[i]->FrameId() == outer) {
            groups_[i]->GetBounds(&r, 0, kGeometryCurrent);
            return r;
        }
    }
    frame->GetBounds(&r, 0, kGeometryCurrent);
    return r;
}

// Frame 0 is the default reference on both axes, and a tie keeps the earlier index. With lefts 40,
// 10 and 10, horizontal becomes 1.
void SelectionTool::FindLeftTopFrames(int16_t* horizontal, int16_t* vertical)
{
    *horizontal = *vertical = 0;
    const IntRect start = GetFrameBounds(selected_[0]);
    int16_t left = int16_t(start.left);
    int16_t top = int16_t(start.top);
    for (int16_t i = 0; i < count_; ++i) {
        IntRect r;
        selected_[i]->GetBounds(&r, 0, kGeometryCurrent);
        if (int16_t(r.left) < left) {
            left = int16_t(r.left);
            *horizontal = i;
        }
        if (int16_t(r.top) < top) {
            top = int16_t(r.top);
            *vertical = i;
        }
    }
}

// Axis 1 is horizontal and any other axis vertical. Mode 1 matches leading edges, 2 centres and 3
// trailing edges; any other mode moves nothing. A reference spanning 10..110 (centre 60) and a
// frame spanning 200..240 (centre 220) give a centring offset of -160.
void SelectionTool::AlignOne(int16_t reference, int16_t i, int16_t axis, int16_t mode)
{
    const IntRect ref = GetFrameBounds(selected_[reference]);
    const IntRect own = GetFrameBounds(selected_[i]);
    const int16_t refLead = int16_t(axis == 1 ? ref.left : ref.top);
    const int16_t refTrail = int16_t(axis == 1 ? ref.right : ref.bottom);
    const int16_t lead = int16_t(axis == 1 ? own.left : own.top);
    const int16_t trail = int16_t(axis == 1 ? own.right : own.bottom);
    int16_t offset = 0;
    switch (mode) {
    case 1: offset = int16_t(refLead - lead); break;
    case 2: offset = int16_t((refLead + refTrail) / 2 - (lead + trail) / 2); break;
    case 3: offset = int16_t(refTrail - trail); break;
    default: return;
    }
    selected_[i]->MoveBy(axis == 1 ? IntPoint{offset, 0} : IntPoint{0, offset}, 0, 0);
}

// The undo state is saved before anything moves. The reference is the current frame, or else the
// leftmost and topmost frames. Each frame records the reference ids and modes, which RemapAnchors
// later rewrites for copies.
void SelectionTool::AlignSelection(int16_t horizontal, int16_t vertical, bool relativeToFirst)
{
    if (count_ == 0)
        return;
    SaveUndo(kUndoMoveFrame);
    MarkChangedAndRedraw(true, true);
    int16_t refH = 0, refV = 0;
    if (relativeToFirst)
        refH = refV = CurrentIndex();
    else
        FindLeftTopFrames(&refH, &refV);
    const uint16_t idH = selected_[refH]->FrameId();
    const uint16_t idV = selected_[refV]->FrameId();
    for (int16_t i = 0; i < count_; ++i) {
        AlignOne(refH, i, 1, horizontal);
        AlignOne(refV, i, 2, vertical);
        selected_[i]->SetAlignment(idH, idV, horizontal, vertical);
    }
    // The members moved, so each selected group frame recomputes itself from them.
    for (int16_t i = 0; i < groupCount_; ++i) {
        if (groups_[i]->GetType() == kFrameGroup)
            static_cast<FrameObjGroup*>(groups_[i])->UpdateGroup();
    }
    for (int16_t i = 0; i < count_; ++i)
        selected_[i]->Invalidate(1);
    ComputeSelectionBounds();
    ToggleHandles(true);
    PublishGraphicAttrs();
}

// ---- copies of frames ----

void SelectionTool::RebuildGroups()
{
    // Collects every distinct nonzero group id across all id lists, in the order first met. Each
    // id gets a new group frame, and the lists are then rewritten from old ids to new ones.
    std::vector<uint32_t> old;
    for (int16_t i = 0; i < count_; ++i) {
        for (int16_t k = 0; k < selected_[i]->IdCount(); ++k) {
            const uint32_t id = selected_[i]->GetId(k);
            if (id != 0 && std::find(old.begin(), old.end(), id) == old.end())
                old.push_back(id);
        }
    }
    if (old.empty())
        return;
    std::vector<uint32_t> replacement(old.size(), 0);
    for (size_t k = 0; k < old.size(); ++k) {
        FrameObj* group = document_->NewFrame(kFrameGroup);
        if (!group)
            continue;
        SelectGroup(group, false);
        replacement[k] = group->FrameId();
    }
    // A group whose frame could not be made is dropped from its members:
    // they stay on the page, only not grouped.
    // Each list is rewritten whole: a new id may equal an old one still to
    // be replaced.
    for (int16_t i = 0; i < count_; ++i) {
        FrameObj* f = selected_[i];
        std::vector<uint32_t> ids;
        // Ids come off the end and are inserted at the front, so ids keeps the list's original
        // order while the frame's list is emptied.
        while (f->IdCount() > 0) {
            ids.insert(ids.begin(), f->GetId(-1));
            f->RemoveLastId();
        }
        for (uint32_t id : ids) {
            const size_t k = size_t(std::find(old.begin(), old.end(), id) - old.begin());
            if (k < old.size() && replacement[k] != 0)
                f->AppendId(replacement[k]);
        }
    }
    for (int16_t i = 0; i < groupCount_; ++i) {
        if (groups_[i]->GetType() == kFrameGroup)
            static_cast<FrameObjGroup*>(groups_[i])->UpdateGroup();
    }
}

// pairs holds 4-byte little-endian entries with the old id in the low half and the new id in the
// high half. 0x00050003 maps 3 to 5. No more entries are read than there are selected frames.
void SelectionTool::RemapAnchors(Handle pairs)
{
    if (!pairs)
        return;
    const uint32_t n = std::min<uint32_t>(HandleGetSize(pairs) / 4, uint32_t(count_));
    auto lookUp = [&](uint16_t id) -> uint16_t {
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t pair = GetU32LE(HandleData(pairs) + 4 * k);
            if (uint16_t(pair & 0xFFFF) == id)
                return uint16_t(pair >> 16);
        }
        return 0;
    };
    for (int16_t i = 0; i < count_; ++i) {
        uint16_t h = 0, v = 0;
        int16_t modeH = 0, modeV = 0;
        selected_[i]->GetAlignment(&h, &v, &modeH, &modeV);
        // A frame without both anchors is left as it is.
        if (h == 0 || v == 0)
            continue;
        const uint16_t newH = lookUp(h);
        const uint16_t newV = lookUp(v);
        // If either anchor has no new id, the alignment is cleared rather than left pointing at a
        // frame of the source.
        if (newH && newV)
            selected_[i]->SetAlignment(newH, newV, modeH, modeV);
        else
            selected_[i]->SetAlignment(0, 0, 0, 0);
    }
}
