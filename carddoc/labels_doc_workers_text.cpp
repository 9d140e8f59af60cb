// The Text menu's information workers: Character Info, Paragraph Info and
// Tabs. With the Text tool the answer goes into the tool's current format
// and the tool applies it to the text in edit; Character Info with the
// Object tool writes the changed fields into the selected frames.
#include <array>
#include <cstring>

#include "carddoc/labels_doc.h"
#include "carddoc/selection_tool.h"
#include "carddoc/worker_dialog.h"
#include "dialogs/char_info_dialog.h"
#include "dialogs/paragraph_info_dialog.h"
#include "dialogs/tab_record.h"
#include "dialogs/tabs_dialog.h"
#include "foundation/byte_order.h"
#include "foundation/int_math.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_text.h"
#include "frames/style_record_format.h"
#include "frames/style_run_format.h"
#include "text/para_format.h"
#include "text/paragraph_commands.h"
#include "text/text_context.h"
#include "text/text_tool.h"
#include "typography/color_table.h"

namespace {

// The seven style switches in the order of their bits 1 to 64.
constexpr int kStyleSwitches = 7;

// Returns pointers to the record's seven style bytes, where index i stands for bit 1<<i, so
// CharRecord and StyleOf walk the same order. Callers write through the pointers, which is why the
// record is not const.
std::array<uint8_t*, kStyleSwitches> StyleFlags(CharInfoRecord& r)
{
    return {&r.bold, &r.italic, &r.underlined, &r.outlined, &r.shadowed, &r.condensed, &r.extended};
}

// Reads the little-endian 16-bit word of a rank in the style record's base-format area, two bytes
// per rank. PutFormatWord writes to the same place, so rank 3 sits 6 bytes after
// kStyleBaseFormatOffset.
int16_t FormatWord(const uint8_t* format, int rank) { return GetI16LE(format + kStyleBaseFormatOffset + 2 * rank); }

void PutFormatWord(uint8_t* format, int rank, int16_t value)
{
    PutI16LE(format + kStyleBaseFormatOffset + 2 * rank, value);
}

// A style word of kAttrNotSet or -1 stands for a selection with mixed styles. CharRecord then
// leaves the seven switches at the record's defaults instead of decoding bits.
bool IsMixedStyle(int16_t style) { return style == kAttrNotSet || style == -1; }

// The record the dialog opens with. Raised text is -1 and lowered text 1
// in the runs, as the Superscript and Subscript items set them; -100 is
// the "not one value" marker of that word.
CharInfoRecord CharRecord(int16_t baseline, int16_t caps, int16_t font, int16_t size, int16_t colour, int16_t shade,
                          int16_t style)
{
    CharInfoRecord r;
    r.font = font;
    r.size = size;
    r.colour = colour;
    r.shade = shade;
    // -100 is excluded here and is not above 0, so a mixed baseline sets neither switch. Baseline
    // -1 gives superscript 1 and subscript 0; baseline 2 gives subscript 1.
    r.superscript = baseline < 0 && baseline != -100 ? 1 : 0;
    r.subscript = baseline > 0 ? 1 : 0;
    r.smallCaps = caps > 0 ? 1 : 0;
    if (!IsMixedStyle(style)) {
        auto flags = StyleFlags(r);
        // Bit i of the style word sets switch i. Style 5 (bits 1 and 4) turns on bold and
        // underlined only.
        for (int i = 0; i < kStyleSwitches; ++i)
            *flags[size_t(i)] = (style & (1 << i)) != 0 ? 1 : 0;
    }
    // Plain is on only with no style bit, no raised or lowered baseline and no small caps. A mixed
    // style of -1, or a -100 baseline, leaves it off.
    r.plain = style == 0 && baseline == 0 && r.smallCaps == 0 ? 1 : 0;
    return r;
}

// Rebuilds the style word from the seven switches, the inverse of CharRecord's decoding. Bold plus
// shadowed gives 1|16 = 17.
int16_t StyleOf(CharInfoRecord& r)
{
    int16_t style = 0;
    auto flags = StyleFlags(r);
    for (int i = 0; i < kStyleSwitches; ++i) {
        if (*flags[size_t(i)])
            style = int16_t(style | (1 << i));
    }
    return style;
}

// Collects what the dialog needs: the document's font and colour tables by address, and three
// percentages read from the general preferences.
CharInfoDocument DocumentFor(CLabelsDoc* doc)
{
    CharInfoDocument d;
    d.fonts = &doc->Fonts();
    d.colors = &doc->Colours();
    d.smallCapsPercent = int32_t(doc->GeneralPref(kPrefSmallCaps));
    d.superscriptPercent = int32_t(doc->GeneralPref(kPrefSuperscript));
    d.subscriptPercent = int32_t(doc->GeneralPref(kPrefSubscript));
    return d;
}

}  // namespace

void CLabelsDoc::DoCharacterInfo()
{
    // The Text tool takes precedence. The Object tool's selection is used only when the Text tool
    // is not current, and with neither the command does nothing.
    TextTool* text = currentTool_ == kToolText ? Tool() : nullptr;
    SelectionTool* selection = text ? nullptr : ObjectSelection();
    if (!text && !selection)
        return;
    // A zeroed local copy of the tool's format is edited, so the tool's own record stays as it was
    // until SetCurrentFormat receives the edited copy.
    std::array<uint8_t, kStyleRecordSize> format{};
    CharInfoRecord before;
    if (text) {
        std::memcpy(format.data(), text->CurrentFormat(), kStyleRecordSize);
        const uint8_t* f = format.data();
        before = CharRecord(FormatWord(f, kRankSuperSub), FormatWord(f, kRankCaps), FormatWord(f, kRankFont),
                            FormatWord(f, kRankSize), FormatWord(f, kRankColour), FormatWord(f, kRankShade),
                            FormatWord(f, kRankStyle));
        // Extended styles are allowed only on the text path; for frames the record keeps its
        // default.
        before.extendedStylesAllowed = 1;
    } else {
        FrameAttributes image;
        uint32_t same = 0;
        // The dialog starts from the attributes common to the selected frames. Baseline and caps
        // are passed as 0, so the frame record opens with neither script nor small caps.
        selection->GetCommonAttrs(&image, &same);
        before = CharRecord(0, 0, image.fontId, image.fontSize, image.textColour, image.textTint, image.fontStyle);
    }
    CDlgCharInfo dialog(DialogOwner());
    dialog.SetDocument(DocumentFor(this));
    dialog.SetRecord(before);
    // Any answer other than 1 leaves both the text and the frames untouched.
    if (RunWorkerDialog(dialog) != 1)
        return;
    CharInfoRecord r = dialog.Record();
    // r.flags has a bit for each field the user changed. Only those fields are written below, so
    // the untouched ones keep their existing, possibly mixed, values.
    const uint32_t changed = r.flags;
    const int16_t style = StyleOf(r);

    if (text) {
        uint8_t* f = format.data();
        if (changed & kCharFont)
            PutFormatWord(f, kRankFont, r.font);
        if (changed & kCharSize)
            PutFormatWord(f, kRankSize, r.size);
        if (changed & kCharColour)
            PutFormatWord(f, kRankColour, r.colour);
        if (changed & kCharShade)
            PutFormatWord(f, kRankShade, r.shade);
        if (changed & kCharScript)
            PutFormatWord(f, kRankSuperSub, int16_t(r.superscript ? -1 : r.subscript ? 1 : 0));
        if (changed & kCharSmallCaps)
            PutFormatWord(f, kRankCaps, int16_t(r.smallCaps ? GeneralPref(kPrefSmallCaps) : 0));
        // Only the switches the user turned over change in the text: a
        // style the selection mixes keeps its other bits character by
        // character.
        int16_t turned = 0;
        if (changed & kCharStyle) {
            PutFormatWord(f, kRankStyle, style);
            // XOR against the opening switches, masked to seven bits. Opening with 1 (bold) and
            // answering 3 (bold and italic) gives turned = 2.
            turned = int16_t((style ^ StyleOf(before)) & 0x7F);
        }
        // The edited record becomes the tool's current format before ApplyCharacterInfo runs. The
        // changed mask is cut to kRunValueBits before it is passed on.
        text->SetCurrentFormat(f, text->DatabaseField());
        text->ApplyCharacterInfo(int16_t(changed & kRunValueBits), turned);
        return;
    }

    // Handles are turned off while the frames change and turned back on after the redraw.
    selection->ToggleHandles(false);
    for (int16_t i = 0; i < selection->GetSelCount(); ++i) {
        FrameObj* frame = selection->GetSelFrame(i);
        frame->MarkChanged(1, 0);
        if (changed & kCharFont)
            frame->SetFont(r.font);
        if (changed & kCharSize)
            frame->SetFontSize(r.size);
        // Colour and shade are narrowed to uint8_t for the frame setters, so values above 255
        // wrap.
        if (changed & kCharColour)
            frame->SetColour(uint8_t(r.colour), 3);
        if (changed & kCharShade)
            frame->SetTint(uint8_t(r.shade), 3);
        // Frames get the whole style word; the text path also passes the switches that were
        // turned.
        if (changed & kCharStyle)
            frame->SetFontStyle(style, 0, 0);
    }
    // After the loop over all frames comes one redraw, then the handles, then both attribute sets
    // are published, and a single undo step covers every frame.
    selection->MarkChangedAndRedraw(true, true);
    selection->ToggleHandles(true);
    selection->PublishGraphicAttrs();
    selection->PublishTextAttrs();
    selection->SaveUndo(kUndoChangeFrame);
}

void CLabelsDoc::DoParagraphInfo()
{
    // Only the Text tool has a paragraph format to edit; with any other tool the command does
    // nothing.
    TextTool* text = currentTool_ == kToolText ? Tool() : nullptr;
    if (!text)
        return;
    std::array<uint8_t, kStyleRecordSize> format{};
    std::memcpy(format.data(), text->CurrentFormat(), kStyleRecordSize);
    // Starts from the paragraph format held inside the tool's style record at
    // kStyleParaFormatOffset.
    ParaFormat para = GetParaFormat(format.data() + kStyleParaFormatOffset);
    // In a frame the caret's paragraph speaks for itself; without one the
    // tool's format is what the next text will get.
    if (text->EditFrame() && textContext_) {
        // BindEditor runs before textContext_ is read, so Current() answers for this frame. An
        // invalid paragraph keeps the tool's format.
        text->BindEditor();
        const ParagraphText paragraph = textContext_->Current();
        if (paragraph.valid())
            para = EffectiveParaFormat(textContext_->Styles(), paragraph, false);
    }
    ParagraphInfoRecord r;
    r.leftIndent = para.leftIndent;
    r.rightIndent = para.rightIndent;
    r.firstLine = para.firstLineIndent;
    r.leading = para.leading;
    r.spaceBefore = para.spaceBefore;
    r.spaceAfter = para.spaceAfter;
    r.keepWithNext = para.keepWithNext;
    r.keepLinesTogether = para.keepTogether;
    // The dialog gets the horizontal-unit preference to show its values in.
    r.units = int32_t(GeneralPref(kPrefHorizontalUnit));
    r.alignment = para.alignment;
    CDlgParagraphInfo dialog(DialogOwner());
    dialog.SetRecord(r);
    if (RunWorkerDialog(dialog) != 1)
        return;
    r = dialog.Record();
    // Each dialog double goes through TruncToInt32 and is then narrowed to int16_t, so 12.9 is
    // stored as 12.
    auto points = [](double v) { return int16_t(TruncToInt32(v)); };
    para.leftIndent = points(r.leftIndent);
    para.rightIndent = points(r.rightIndent);
    para.firstLineIndent = points(r.firstLine);
    para.leading = points(r.leading);
    para.spaceBefore = points(r.spaceBefore);
    para.spaceAfter = points(r.spaceAfter);
    // Any non-zero answer is stored as 1.
    para.keepWithNext = r.keepWithNext != 0 ? 1 : 0;
    para.keepTogether = r.keepLinesTogether != 0 ? 1 : 0;
    para.alignment = int16_t(r.alignment);
    // Every field is written back, whether or not the user changed it.
    PutParaFormat(format.data() + kStyleParaFormatOffset, para);
    text->SetCurrentFormat(format.data(), text->DatabaseField());
    // ApplyParagraphInfo runs after SetCurrentFormat, so it sees the new paragraph values.
    text->ApplyParagraphInfo();
}

void CLabelsDoc::DoTabs()
{
    TextTool* text = currentTool_ == kToolText ? Tool() : nullptr;
    FrameObjText* frame = text ? text->EditFrame() : nullptr;
    // Tabs need a text frame in edit and a text context; without both nothing happens.
    if (!frame || !textContext_)
        return;
    text->BindEditor();
    const ParagraphText paragraph = textContext_->Current();
    if (!paragraph.valid())
        return;
    IntRect area;
    frame->GetTextRect(&area);
    // The text rectangle's width is the dialog's maximum and the base for the right margin.
    const int32_t width = area.right - area.left;
    const ParaFormat para = EffectiveParaFormat(textContext_->Styles(), paragraph, false);
    TabRecord record;
    // The paragraph's effective stops are written into record.bytes. TabStops is built on those
    // bytes and given width, first line and margins before the record goes to the dialog.
    EffectiveTabs(textContext_->Styles(), paragraph, width, record.bytes);
    TabStops tail(record.bytes);
    tail.SetMaxWidth(int16_t(width));
    tail.SetFirstLine(para.firstLineIndent);
    tail.SetLeftMargin(para.leftIndent);
    // The right margin is stored as a distance from the left edge: width 400 with right indent 20
    // gives 380.
    tail.SetRightMargin(int16_t(width - para.rightIndent));
    CDlgTabs dialog(DialogOwner());
    dialog.Init(int32_t(GeneralPref(kPrefHorizontalUnit)), record);
    if (RunWorkerDialog(dialog) != 1)
        return;
    record = dialog.Record();
    const TabStops answer(record.bytes);
    // Converted back to an indent: a right margin of 380 in a width of 400 is a right indent of
    // 20.
    const int16_t rightIndent = int16_t(width - answer.GetRightMargin());
    // The paragraph format is rewritten only when a margin or the first-line indent moved. A
    // change to tab stops alone skips this block.
    if (answer.GetLeftMargin() != para.leftIndent || rightIndent != para.rightIndent ||
        answer.GetFirstLine() != para.firstLineIndent) {
        std::array<uint8_t, kStyleRecordSize> format{};
        std::memcpy(format.data(), text->CurrentFormat(), kStyleRecordSize);
        ParaFormat wanted = para;
        wanted.leftIndent = answer.GetLeftMargin();
        wanted.rightIndent = rightIndent;
        wanted.firstLineIndent = answer.GetFirstLine();
        PutParaFormat(format.data() + kStyleParaFormatOffset, wanted);
        text->SetCurrentFormat(format.data(), text->DatabaseField());
        text->ApplyParagraphInfo();
        // The editor is bound again after ApplyParagraphInfo, before SetTabs writes the stops
        // through textContext_.
        text->BindEditor();
    }
    // Stops are written on every OK answer, whether or not the margins changed.
    SetTabs(textContext_.get(), record.bytes);
}
