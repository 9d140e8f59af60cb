// The card document's command map: the menus, context menus, the text bar
// and the drawing-tools bar of a card window send these ids, and each is
// carried out here (mostly by a worker, a tool, or one attribute handed to
// the current tool) and enabled, checked or relabelled by the same rules.
#include <algorithm>
#include <array>

#include "carddoc/labels_doc.h"
#include "carddoc/selection_tool.h"
#include "foundation/string_table.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "platform/command_target.h"
#include "records/command_ids.h"
#include "text/spell_checker.h"
#include "text/text_tool.h"

namespace {

// Bar item states the conditions read.
constexpr int16_t kBarFonts = 131;
constexpr int16_t kBarText = 132;
constexpr int16_t kBarAlignment = 134;

constexpr int16_t kToolPicture = 17;
constexpr int32_t kCantUndoText = 521;

// The fixed values of the Line Width and Size menus.
constexpr std::array<int16_t, 7> kLineWidths = {1, 2, 4, 6, 8, 12, 20};
constexpr std::array<int16_t, 16> kFontSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// A size the Larger and Smaller items count from when it is mixed.
constexpr int16_t kMixedSizeBase = 12;

// The line spacing values of Single, One and a half and Double.
constexpr std::array<int16_t, 3> kSpacings = {0, 3, 4};
// The spelling modes of Word, Paragraph and Story.
constexpr std::array<SpellMode, 3> kSpellModes = {SpellMode::kWord, SpellMode::kParagraph, SpellMode::kStory};

// Both ends are inclusive, so a menu's last id is handled too; with first greater than last, no id
// matches.
bool In(uint32_t id, uint32_t first, uint32_t last) { return id >= first && id <= last; }

// The colour, shade and pattern menus. An item's value is its offset from
// the menu's first id, in steps of 10 for shades; `target` says which
// attribute (border, fill, background, text) the setter changes.
constexpr int16_t kTextTarget = 3;

// One row per colour, shade or pattern menu. OnCommand calls set with the item's value and the
// row's target. OnUpdateCommand compares the graphicAttrs_ member that current names with that
// value to place the check mark.
struct AttrMenu {
    uint32_t first;
    uint32_t last;
    int16_t step;
    int16_t target;
    // Each row names SetColor, SetShade or SetPattern, which share this signature, so one call in
    // OnCommand serves all eight menus.
    void (CLabelsDoc::*set)(int16_t value, int16_t target);
    // The text colour and shade rows read GraphicAttrs as well, not TextAttrs.
    int16_t GraphicAttrs::*current;

    // Example: the fourth item of a shade menu, id = first + 3, gives 10 * 3 = 30. The fourth item
    // of a colour or pattern menu gives 3.
    int16_t Value(uint32_t id) const { return int16_t(step * int(id - first)); }
};

// FindAttrMenu returns the first row whose range holds the id, so the order of rows only matters
// if two ranges overlap.
constexpr std::array<AttrMenu, 8> kAttrMenus = {{
    {kCmdBorderColourFirst, kCmdBorderColourLast, 1, 0, &CLabelsDoc::SetColor, &GraphicAttrs::lineColour},
    {kCmdBorderShadeFirst, kCmdBorderShadeLast, 10, 0, &CLabelsDoc::SetShade, &GraphicAttrs::lineShade},
    {kCmdFillColourFirst, kCmdFillColourLast, 1, 1, &CLabelsDoc::SetColor, &GraphicAttrs::fillColour},
    {kCmdFillShadeFirst, kCmdFillShadeLast, 10, 1, &CLabelsDoc::SetShade, &GraphicAttrs::fillShade},
    {kCmdBackgroundFirst, kCmdBackgroundLast, 1, 2, &CLabelsDoc::SetColor, &GraphicAttrs::background},
    {kCmdPatternFirst, kCmdPatternLast, 1, 1, &CLabelsDoc::SetPattern, &GraphicAttrs::fillPattern},
    {kCmdTextColourFirst, kCmdTextColourLast, 1, kTextTarget, &CLabelsDoc::SetColor, &GraphicAttrs::textColour},
    {kCmdTextShadeFirst, kCmdTextShadeLast, 10, kTextTarget, &CLabelsDoc::SetShade, &GraphicAttrs::textShade},
}};

// A null result lets OnCommand and OnUpdateCommand go on to their other rules.
const AttrMenu* FindAttrMenu(uint32_t id)
{
    for (const AttrMenu& menu : kAttrMenus)
        if (In(id, menu.first, menu.last))
            return &menu;
    return nullptr;
}

// A selection of these types counts as a field selection. It enables the text colour, text shade
// and Other text shade items and the barcode mark item, and it disables small caps, superscript
// and subscript.
bool IsFieldFrameType(int16_t type)
{
    return type == kFrameBarcode || type == kFrameCounterBarcode || type == kFrameBarcode13 ||
           type == kFrameBarcode18 || type == kFrameFieldBarcode;
}

// A mixed value is never used as a number: callers start from plain style, from kMixedSizeBase, or
// leave the check mark off.
bool IsMixed(int16_t value) { return value == kAttrNotSet || value == -1; }

}  // namespace

// ---- the conditions of the update rules ----

bool CLabelsDoc::HasObjectSelection() { return ObjectSelection() != nullptr; }

// -1 stands for no selection; HasFieldSelection asks for a selection first, so -1 is never passed
// to IsFieldFrameType from there.
int16_t CLabelsDoc::SelectionFrameType()
{
    SelectionTool* tool = ObjectSelection();
    return tool ? tool->GetFrameType() : int16_t(-1);
}

bool CLabelsDoc::HasFieldSelection() { return HasObjectSelection() && IsFieldFrameType(SelectionFrameType()); }

// The text tool alone is not enough: the tool must also have a frame.
bool CLabelsDoc::IsTextEditing() { return currentTool_ == kToolText && TextToolFrame() != nullptr; }

// Sizes, Larger, Smaller, Other size and the style items are enabled by either of these two bar
// item states.
bool CLabelsDoc::FontItemsOn() { return BarItemState(kBarFonts) || BarItemState(kBarText); }

// ---- the style toggles ----

void CLabelsDoc::ToggleStyleBit(int16_t bit)
{
    int16_t style = textAttrs_.style;
    // A mixed style toggles from plain, so Bold on a mixed selection sets bold alone.
    if (IsMixed(style))
        style = 0;
    style = int16_t(style ^ bit);
    // The mask always carries the toggled bit, and adds 0x4000 only when the bit is now set.
    // Example: style 3 toggled with bit 2 gives 1 and mask 2; style 1 toggled with bit 4 gives 5
    // and mask 4 | 0x4000.
    const int16_t mask = int16_t(bit | ((style & bit) != 0 ? 0x4000 : 0));
    SetFontStyle(style, 0, mask);
}

// Worker and template handlers see the id first, and an id either of them takes never reaches the
// rules below. The result is false only for ids that no rule here knows, so the caller can pass
// those on.
bool CLabelsDoc::OnCommand(uint32_t id)
{
    if (OnWorkerCommand(id) || OnTemplateCommand(id))
        return true;
    // Place Field and Insert Field both pass the offset from their first id as the field index:
    // first + 2 selects field 2.
    if (In(id, kCmdPlaceFieldFirst, kCmdPlaceFieldLast)) {
        SetDatabaseField(int16_t(id - kCmdPlaceFieldFirst));
        return true;
    }
    if (In(id, kCmdInsertFieldFirst, kCmdInsertFieldLast)) {
        SetDatabaseField(int16_t(id - kCmdInsertFieldFirst));
        return true;
    }
    if (const AttrMenu* menu = FindAttrMenu(id)) {
        (this->*menu->set)(menu->Value(id), menu->target);
        return true;
    }
    // Line styles count from 1, so the first item sets style 1. OnUpdateCommand computes the same
    // number for its check mark.
    if (In(id, kCmdLineStyleFirst, kCmdLineStyleLast)) {
        SetBorderStyle(int16_t(id - kCmdLineStyleFirst + 1));
        return true;
    }
    if (In(id, kCmdLineWidthFirst, kCmdLineWidthLast)) {
        // Frame states are reset with kDrawNeeded before the new width is set.
        manager_->ResetFrameStates(kDrawNeeded);
        SetLineWidth(kLineWidths[id - kCmdLineWidthFirst]);
        return true;
    }
    if (In(id, kCmdSizeFirst, kCmdSizeLast)) {
        SetFontSize(kFontSizes[id - kCmdSizeFirst]);
        return true;
    }
    if (In(id, kCmdAlignFirst, kCmdAlignLast)) {
        SetAlignment(int16_t(id - kCmdAlignFirst + 1));
        return true;
    }
    // The offset picks Single, One and a half or Double from kSpacings: 0, 3 or 4.
    if (In(id, kCmdSpacingSingle, kCmdSpacingLast)) {
        SetLineSpacing(kSpacings[id - kCmdSpacingSingle]);
        return true;
    }
    // Outside text editing these ids do nothing, yet they are reported as handled.
    if (In(id, kCmdSpellWord, kCmdSpellLast)) {
        if (IsTextEditing())
            SpellCheckText(textContext_.get(), kSpellModes[id - kCmdSpellWord]);
        return true;
    }
    // The first page number id and those from first + 2 on are handled here; first + 1 falls
    // through. The offset from the first id is passed to InsertPageNumber.
    if (id == kCmdPageNumberFirst || In(id, kCmdPageNumberFirst + 2, kCmdPageNumberLast)) {
        if (IsTextEditing())
            Tool()->InsertPageNumber(int16_t(id - kCmdPageNumberFirst));
        return true;
    }
    // The bar's alignment buttons count from 1, like the Alignment menu.
    if (In(id, kCmdAlignLeft, kCmdAlignRight)) {
        SetAlignment(int16_t(id - kCmdAlignLeft + 1));
        return true;
    }
    switch (id) {
    case kCmdImportText: ImportText(); return true;
    case kCmdImportGraphics:
        // Chosen again before the last picture was placed: the user wants
        // another file, so the chooser runs again.
        if (currentTool_ == kToolPicture)
            SelectTool(kToolObject);
        SetTool(kToolPicture, 0);
        return true;
    case kCmdExportPicture: ExportAsPicture(); return true;
    // 5 is the same edit code that OnUpdateCommand passes to CanDoEditCommand.
    case kCmdEditSelectAll: DoEditCommand(5); return true;
    case kCmdShowGuides:
        // display_[1] is the guides flag. WriteThumbnail also clears it while it draws and puts it
        // back afterwards.
        display_[1] = display_[1] != 0 ? 0 : 1;
        RefreshView();
        return true;
    case kCmdShowNonPrinting:
        // Unlike Show Guides, this toggle recomputes the margins before the view is refreshed.
        display_[4] = display_[4] != 0 ? 0 : 1;
        ComputeMargins();
        RefreshView();
        return true;
    case kCmdGotoPage: DoGotoPage(); return true;
    case kCmdRulerSettings: DoRulerSettings(); return true;
    case kCmdGuideSettings: DoGuideSettings(); return true;
    case kCmdObjectInfo: DoObjectInfo(); return true;
    case kCmdFrameInfo: DoFrameInfo(); return true;
    case kCmdFillInfo: DoFillInfo(); return true;
    case kCmdTextRunaround: DoTextRunaround(); return true;
    case kCmdAlignObjects: DoAlignObjects(); return true;
    // The copy is offset by 10 in each direction; without an object selection, nothing is done.
    case kCmdDuplicate:
        if (HasObjectSelection())
            DuplicateFrames(10, 10);
        return true;
    case kCmdDelete: DeleteSelection(); return true;
    // The menu id and the bar button id share one handler here and one rule in OnUpdateCommand.
    case kCmdGroup:
    case kCmdGroupButton: GroupSelection(); return true;
    case kCmdUngroup:
    case kCmdUngroupButton: UngroupSelection(); return true;
    case kCmdBringToFront:
    case kCmdBringToFrontButton:
        if (HasObjectSelection())
            BringToFront();
        return true;
    case kCmdSendToBack:
    case kCmdSendToBackButton:
        if (HasObjectSelection())
            SendToBack();
        return true;
    case kCmdShuffleForward:
        if (HasObjectSelection())
            ShuffleForward();
        return true;
    case kCmdBarcodeMark:
        // The call on ObjectSelection() is reached only when HasFieldSelection has found a
        // selection.
        if (HasFieldSelection())
            ObjectSelection()->ToggleBarcodeMark();
        return true;
    case kCmdStarInfo: OnStarInfo(); return true;
    case kCmdPowerTextInfo: OnPowerTextInfo(); return true;
    // The Other shade dialogs take the same targets as kAttrMenus: 0 for border, 1 for fill and 3
    // for text.
    case kCmdBorderShadeOther: DoOtherShade(0); return true;
    case kCmdFillShadeOther: DoOtherShade(1); return true;
    case kCmdTextShadeOther: DoOtherShade(3); return true;
    case kCmdLineWidthOther: DoOtherWidth(); return true;
    case kCmdSizeOther: DoOtherSize(); return true;
    // Handled without any action, so the id is not reported as unknown; OnUpdateCommand enables it
    // with the font items.
    case kCmdFontItem: return true;
    case kCmdLarger:
        // Larger and Smaller step by 2 from the current size, or from 12 when the size is mixed.
        // Size 11 gives 13, and mixed gives 14 or 10. Nothing clamps here: only the update rule
        // bounds these items.
        SetFontSize(int16_t((IsMixed(textAttrs_.size) ? kMixedSizeBase : textAttrs_.size) + 2));
        return true;
    case kCmdSmaller:
        SetFontSize(int16_t((IsMixed(textAttrs_.size) ? kMixedSizeBase : textAttrs_.size) - 2));
        return true;
    case kCmdStylePlain: SetFontStyle(0, 1, 0); return true;
    case kCmdStyleBold:
    case kCmdBold: ToggleStyleBit(1); return true;
    case kCmdStyleItalic:
    case kCmdItalic: ToggleStyleBit(2); return true;
    case kCmdStyleUnderline:
    case kCmdUnderline: ToggleStyleBit(4); return true;
    case kCmdSmallCaps: SetCaseStyle(1); return true;
    case kCmdSuperscript: SetBaselineStyle(-1); return true;
    case kCmdSubscript: SetBaselineStyle(1); return true;
    case kCmdJustify: SetAlignment(4); return true;
    case kCmdSingleSpacing: SetLineSpacing(3); return true;
    case kCmdDoubleSpacing: SetLineSpacing(4); return true;
    default: return false;
    }
}

// Mirrors OnCommand: each id it handles gets its enable and check rule here, and false leaves the
// item to other handlers. notText holds whenever the text tool is not the current tool, which is
// what most drawing attribute items need.
bool CLabelsDoc::OnUpdateCommand(CmdUI& ui)
{
    if (OnUpdateWorkerCommand(ui) || OnUpdateTemplateCommand(ui))
        return true;
    const uint32_t id = ui.id;
    const bool notText = currentTool_ != kToolText;
    const GraphicAttrs& g = graphicAttrs_;
    const TextAttrs& t = textAttrs_;

    // Place Field is enabled outside the text tool, while Insert Field is enabled only while text
    // is being edited.
    if (In(id, kCmdPlaceFieldFirst, kCmdPlaceFieldLast)) {
        ui.Enable(notText);
        return true;
    }
    if (In(id, kCmdInsertFieldFirst, kCmdInsertFieldLast) || In(id, kCmdSpellWord, kCmdSpellLast) ||
        id == kCmdPageNumberFirst || In(id, kCmdPageNumberFirst + 2, kCmdPageNumberLast)) {
        ui.Enable(IsTextEditing());
        return true;
    }
    if (const AttrMenu* menu = FindAttrMenu(id)) {
        // Text colour and shade rows enable while text is edited or a field frame is selected. The
        // other rows need a tool other than text. Example: the fill shade item at first + 2 is
        // checked when fillShade is 20.
        ui.Enable(menu->target == kTextTarget ? IsTextEditing() || HasFieldSelection() : notText);
        ui.SetCheck(g.*menu->current == menu->Value(id));
        return true;
    }
    if (In(id, kCmdLineStyleFirst, kCmdLineStyleLast)) {
        const int16_t style = int16_t(id - kCmdLineStyleFirst + 1);
        bool on = notText;
        // The double and triple styles need a frame with straight sides.
        if (style >= 7 && HasObjectSelection()) {
            // Without a selection, the double and triple styles stay enabled.
            const int16_t type = SelectionFrameType();
            if (type == kFramePlain || type == kFrameRoundRect || type == kFrameEllipse || type == kFrameArc)
                on = false;
        }
        ui.Enable(on);
        ui.SetCheck(g.borderStyle == style);
        return true;
    }
    if (In(id, kCmdLineWidthFirst, kCmdLineWidthLast)) {
        ui.Enable(notText);
        ui.SetCheck(g.lineWidth == kLineWidths[id - kCmdLineWidthFirst]);
        return true;
    }
    if (In(id, kCmdSizeFirst, kCmdSizeLast)) {
        ui.Enable(FontItemsOn());
        ui.SetCheck(t.size == kFontSizes[id - kCmdSizeFirst]);
        return true;
    }
    if (In(id, kCmdAlignFirst, kCmdAlignLast)) {
        ui.Enable(IsTextEditing());
        ui.SetCheck(t.alignment == id - kCmdAlignFirst + 1);
        return true;
    }
    if (In(id, kCmdSpacingSingle, kCmdSpacingLast)) {
        ui.Enable(IsTextEditing());
        ui.SetCheck(t.lineSpacing == kSpacings[id - kCmdSpacingSingle]);
        return true;
    }
    // The bar's alignment buttons are only enabled; they never get a check mark.
    if (In(id, kCmdAlignLeft, kCmdAlignRight)) {
        ui.Enable(BarItemState(kBarText) || BarItemState(kBarAlignment));
        return true;
    }
    switch (id) {
    case kCmdImportText: ui.Enable(IsTextEditing()); return true;
    case kCmdImportGraphics:
    case kCmdExportPicture:
    case kCmdGotoPage:
    case kCmdRulerSettings:
    // These return true without calling Enable or SetCheck.
    case kCmdGuideSettings: return true;
    case kCmdExportDatabase: ui.Enable(false); return true;
    case kCmdEditSelectAll: ui.Enable(CanDoEditCommand(5)); return true;
    case kCmdShowGuides: ui.SetCheck(display_[1] != 0); return true;
    case kCmdShowNonPrinting: ui.SetCheck(display_[4] != 0); return true;
    case kCmdObjectInfo:
    case kCmdFillInfo:
    case kCmdDuplicate:
    case kCmdDelete:
    case kCmdBringToFront:
    case kCmdBringToFrontButton:
    case kCmdSendToBack:
    case kCmdSendToBackButton:
    case kCmdShuffleForward: ui.Enable(HasObjectSelection()); return true;
    // Frame Info needs a selection whose frame is not a line.
    case kCmdFrameInfo: ui.Enable(HasObjectSelection() && SelectionFrameType() != kFrameLine); return true;
    case kCmdTextRunaround: ui.Enable(HasObjectSelection() || IsTextEditing()); return true;
    case kCmdGroup:
    case kCmdGroupButton: {
        // Group and Ungroup ask the selection tool only while the object tool is current; with any
        // other tool they are disabled.
        SelectionTool* tool = currentTool_ == kToolObject ? SelectionToolOf(this) : nullptr;
        ui.Enable(tool && tool->CanGroup());
        return true;
    }
    case kCmdUngroup:
    case kCmdUngroupButton: {
        SelectionTool* tool = currentTool_ == kToolObject ? SelectionToolOf(this) : nullptr;
        ui.Enable(tool && tool->CanUngroup());
        return true;
    }
    case kCmdAlignObjects: {
        SelectionTool* tool = ObjectSelection();
        // Align Objects needs at least two selected objects.
        ui.Enable(tool && tool->GetSelCount() >= 2);
        return true;
    }
    case kCmdBarcodeMark:
        ui.Enable(HasFieldSelection());
        // AllBarcodeMarked is called only after HasFieldSelection holds, so ObjectSelection() is
        // not null there.
        ui.SetCheck(HasFieldSelection() && ObjectSelection()->AllBarcodeMarked());
        return true;
    case kCmdStarInfo: ui.Enable(CanOpenStarInfo()); return true;
    case kCmdPowerTextInfo: ui.Enable(CanOpenPowerTextInfo()); return true;
    case kCmdBorderShadeOther:
        ui.Enable(notText);
        // The menu offers shades in steps of 10, so Other is checked for any shade between the
        // steps: 25 checks it, 30 does not.
        ui.SetCheck(g.lineShade % 10 != 0);
        return true;
    case kCmdFillShadeOther:
        ui.Enable(notText);
        ui.SetCheck(g.fillShade % 10 != 0);
        return true;
    case kCmdTextShadeOther:
        ui.Enable(IsTextEditing() || HasFieldSelection());
        ui.SetCheck(g.textShade % 10 != 0);
        return true;
    case kCmdLineWidthOther:
        ui.Enable(notText);
        // Checked when the width is none of the seven menu values, for example 3.
        ui.SetCheck(std::find(kLineWidths.begin(), kLineWidths.end(), g.lineWidth) == kLineWidths.end());
        return true;
    case kCmdSizeOther:
        ui.Enable(FontItemsOn());
        ui.SetCheck(std::find(kFontSizes.begin(), kFontSizes.end(), t.size) == kFontSizes.end());
        return true;
    case kCmdFontItem: ui.Enable(FontItemsOn()); return true;
    // Larger is enabled below 400 and Smaller above 6, both also when the size is mixed. With size
    // 7, Smaller is still enabled and sets 5.
    case kCmdLarger: ui.Enable(FontItemsOn() && (IsMixed(t.size) || t.size < 400)); return true;
    case kCmdSmaller: ui.Enable(FontItemsOn() && (t.size > 6 || IsMixed(t.size))); return true;
    case kCmdStylePlain:
        ui.Enable(FontItemsOn());
        // Plain is checked only when style, baseline style and case style are all zero.
        ui.SetCheck(t.style == 0 && t.baselineStyle == 0 && t.caseStyle == 0);
        return true;
    case kCmdStyleBold:
    case kCmdStyleItalic:
    case kCmdStyleUnderline:
    case kCmdBold:
    case kCmdItalic:
    case kCmdUnderline: {
        // These are the same bits 1, 2 and 4 that OnCommand's toggles flip.
        const int16_t bit = (id == kCmdStyleBold || id == kCmdBold) ? 1 : (id == kCmdStyleItalic || id == kCmdItalic) ? 2 : 4;
        ui.Enable(FontItemsOn());
        // A mixed style value is not tested for bits, so no style item is checked.
        ui.SetCheck(!IsMixed(t.style) && (t.style & bit) != 0);
        return true;
    }
    case kCmdSmallCaps:
        // Small caps, superscript and subscript are disabled whenever a field frame is selected.
        ui.Enable(FontItemsOn() && !HasFieldSelection());
        ui.SetCheck(t.caseStyle == 1);
        return true;
    case kCmdSuperscript:
        ui.Enable(FontItemsOn() && !HasFieldSelection());
        ui.SetCheck(t.baselineStyle == 255);
        return true;
    case kCmdSubscript:
        ui.Enable(FontItemsOn() && !HasFieldSelection());
        ui.SetCheck(t.baselineStyle == 1);
        return true;
    case kCmdJustify:
    case kCmdSingleSpacing:
    // Justify and the two spacing items are enabled by the text bar state alone, unlike the
    // Alignment and Spacing menus, which need text editing.
    case kCmdDoubleSpacing: ui.Enable(BarItemState(kBarText)); return true;
    default: return false;
    }
}

// The frame tool that owns the undo step supplies the label when it can; otherwise the string at
// kCantUndoText is returned.
std::string CLabelsDoc::UndoMenuText()
{
    std::string text;
    FrameTool* owner = UndoOwner();
    if (owner && owner->GetUndoMenuText(&text))
        return text;
    return LookupString(kCantUndoText);
}
