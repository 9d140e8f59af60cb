/*
 * Builds the frames of a card in a CLabelsDoc from code: each helper asks the document for a new
 * frame of one type, places it with SetFromRect, sets its colours, border or content, and returns
 * it, or null as soon as a step fails. Barcode settings go through a read, change and write of the
 * whole BarcodeRecord. Text boxes are built in two passes: first the story's paragraphs are filled
 * with bytes, then the text context gives each paragraph its runs, field marks and alignment.
 * Rectangles are usually made with OnCard so that they sit relative to a page's corner.
 */
#include "card_builder.h"

#include <array>
#include <cstring>

#include "barcode/barcode_record.h"
#include "carddoc/labels_doc.h"
#include "database/field_table.h"
#include "foundation/byte_order.h"
#include "foundation/path_record.h"
#include "foundation/pstr.h"
#include "graphics/font_spec.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_barcode.h"
#include "frames/frame_obj_image.h"
#include "frames/frame_obj_power_text.h"
#include "frames/frame_obj_text.h"
#include "frames/frame_store.h"
#include "frames/paragraph_storage.h"
#include "frames/story_store.h"
#include "frames/style_run_format.h"
#include "frames/style_runs.h"
#include "frames/text_buffer.h"
#include "text/frame_flow.h"
#include "text/paragraph_commands.h"
#include "text/text_context.h"
#include "typography/font_list.h"
#include "typography/font_table.h"
#include "typography/glyph_effect_format.h"

// The text a field piece stands for: the field's name from FieldTypeName, cut at the first zero
// byte of the buffer.
std::string FieldText(int32_t id)
{
    char name[kFieldTypeNameSize] = {};
    FieldTypeName(id, name, true, true);
    return name;
}

// Offsets card-relative edges by the page's top-left corner; with page (100, 50, ...) and left 10,
// top 20 the result starts at (110, 70).
IntRect OnCard(const IntRect& page, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return IntRect{page.left + left, page.top + top, page.left + right, page.top + bottom};
}

namespace {

// A frame over r with neither background nor border: what it holds draws
// itself.
FrameObj* BareFrame(CLabelsDoc& doc, int16_t type, const IntRect& r)
{
    // Each helper that makes a frame begins with NewFrame, which gives null when no frame can be
    // made; that null is passed on.
    FrameObj* f = doc.NewFrame(type);
    if (!f)
        return nullptr;
    f->SetFromRect(r);
    f->SetColour(kNoBackground, 1);
    // Colour slots 1 and 2 are both cleared, and the border width is set to 0.
    f->SetColour(kNoBackground, 2);
    f->SetBorderWidth(0);
    return f;
}

}  // namespace

// A frame with a border of the given colour (slot 0) and width; its other colour slots keep what
// NewFrame gave them.
FrameObj* CardStroke(CLabelsDoc& doc, int16_t type, const IntRect& r, uint8_t colour, int16_t width)
{
    FrameObj* f = doc.NewFrame(type);
    if (!f)
        return nullptr;
    f->SetFromRect(r);
    f->SetColour(colour, 0);
    f->SetBorderWidth(width);
    return f;
}

FrameObj* CardShape(CLabelsDoc& doc, int16_t type, const IntRect& r, uint8_t fill, uint8_t border)
{
    // Width 0 here, so the shape has no border stroke, only its fill and border colour.
    FrameObj* f = CardStroke(doc, type, r, border, 0);
    // Opaque, so that the star keeps its own colour over the disc.
    if (f) {
        f->SetColour(fill, 1);
        f->SetColour(fill, 2);
    }
    return f;
}

// The path is converted first so that a bad file name makes no frame.
FrameObj* CardPicture(CLabelsDoc& doc, const IntRect& r, const std::string& file)
{
    PathRecord path{};
    if (PathRecordFromPosix(file, &path) != 0)
        return nullptr;
    auto* f = dynamic_cast<FrameObjImage*>(BareFrame(doc, kFrameImage, r));
    if (!f)
        return nullptr;
    // Null when the load reports an error or the picture cannot be read; the frame made by
    // BareFrame is still in the document then.
    return f->LoadFromFile(path, 0) == 0 && !f->PictureUnreadable() ? f : nullptr;
}

FrameObj* CardBarcode(CLabelsDoc& doc, const IntRect& r, int16_t type, const std::string& data, double barHeight,
                      int16_t frame)
{
    auto* barcode = dynamic_cast<FrameObjBarcode*>(doc.NewFrame(frame));
    if (!barcode)
        return nullptr;
    barcode->SetFromRect(r);
    BarcodeRecord rec;
    // Starts from the frame's own record so that the settings not written below keep the values
    // the new frame has.
    BarcodeRecordRead(barcode->Record(), &rec);
    PStrFromCStr(rec.data, data.c_str());
    rec.type = type;
    rec.barHeight = barHeight;
    // Module, space and character gap are all 0.5; SetCardBarcodeModule can change the module
    // afterwards.
    rec.module = 0.5;
    rec.space = 0.5;
    rec.charGap = 0.5;
    uint8_t bytes[kBarcodeRecordSize];
    BarcodeRecordWrite(rec, bytes);
    barcode->SetBarcodeRecord(bytes);
    barcode->SetFontSize(6);
    barcode->SetColour(kCardWhite, 1);
    barcode->SetColour(kNoBackground, 2);
    barcode->SetColour(kCardBlack, 0);
    return barcode;
}

FrameObj* CardFieldBarcode(CLabelsDoc& doc, const IntRect& r, int16_t type, int16_t field)
{
    // The static cast relies on CardBarcode, which gives back only a frame that passed the dynamic
    // cast to FrameObjBarcode, or null.
    auto* barcode = static_cast<FrameObjBarcode*>(CardBarcode(doc, r, type, "", 12.0, kFrameFieldBarcode));
    if (!barcode)
        return nullptr;
    // The designs it is compared with encode the field without a check
    // character.
    BarcodeRecord rec;
    BarcodeRecordRead(barcode->Record(), &rec);
    rec.addCheckDigit = 0;
    uint8_t bytes[kBarcodeRecordSize];
    BarcodeRecordWrite(rec, bytes);
    barcode->SetBarcodeRecord(bytes);
    barcode->SetDataField(field);
    // A field starts shown as its name; only the mark makes it print bars.
    barcode->SetBarcodeOption(1);
    return barcode;
}

// Precondition: frame is a non-null barcode frame; the cast is not checked.
void SetCardBarcodeModule(FrameObj* frame, double module)
{
    auto* barcode = static_cast<FrameObjBarcode*>(frame);
    BarcodeRecord rec;
    BarcodeRecordRead(barcode->Record(), &rec);
    rec.module = module;
    uint8_t bytes[kBarcodeRecordSize];
    BarcodeRecordWrite(rec, bytes);
    barcode->SetBarcodeRecord(bytes);
}

// The id of a TrueType face in the document's font table, entered there
// when new. An installed face is entered as the font list describes it, as
// the font menus do; a family guessed here would not match the installed
// face when the card is opened again, and the face would be offered as a
// replacement for itself.
static int16_t FaceId(CLabelsDoc& doc, const std::string& face)
{
    FontSpec font;
    FontList* list = GetGlobalFontList();
    // The global font list is built on first use only, when it is still empty.
    if (list->GetCount() == 0) {
        LogFont all;
        all.charSet = DEFAULT_CHARSET;
        list->Build(&all);
    }
    const int32_t index = list->FindFont(face.c_str(), kFontTypeTrueType);
    // When the face is not installed, a TrueType spec is made from its name alone.
    if (index < 0 || !list->GetFontSpec(index, ANSI_CHARSET, &font)) {
        font = FontSpec{};
        font.type = kFontTypeTrueType;
        font.pitchAndFamily = 0x22;
        std::strncpy(font.faceName, face.c_str(), sizeof font.faceName - 1);
    }
    // GetFontId enters the spec in the document's table when it is new; the check then runs on
    // every call.
    const int32_t id = doc.Fonts().GetFontId(&font);
    // Text finds its font through the substitute the check records.
    doc.Fonts().CheckInstalledFonts();
    return int16_t(id);
}

// Each CardLine becomes one paragraph; a piece with empty text stands for its field and shows the
// field's name.
FrameObj* CardTextBox(CLabelsDoc& doc, const IntRect& r, const std::vector<CardLine>& lines)
{
    FrameObj* f = BareFrame(doc, kFrameText, r);
    if (!f)
        return nullptr;
    doc.Frames()->NewStory(f, true);
    const uint16_t story = uint16_t(f->Block().storyId);

    if (doc.Stories()->BindStory(story) != 0)
        return nullptr;
    TextBuffer& buffer = doc.Stories()->Buffer();
    // The new story is emptied first so that paragraph i is exactly lines[i].
    buffer.DeleteRange(0, buffer.Count());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text;
        for (const auto& [piece, field] : lines[i].pieces)
            text += piece.empty() ? FieldText(field) : piece;
        Handle h = NewParagraph();
        if (!h || ParagraphInsertBytes(h, 0, 0, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size())) != 0)
            return nullptr;
        // Paragraphs are inserted in order at index i, so the second pass can select them by the
        // same index.
        buffer.InsertRecord(int32_t(i), h, false);
    }

    TextContext& ctx = doc.Text();
    // The frame is bound to the document's text context before its paragraphs are selected and
    // changed.
    BindFrame(&ctx, static_cast<FrameObjText*>(f));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!ctx.SelectParagraph(int32_t(i)))
            return nullptr;
        ParagraphText para = ctx.Current();
        // Size, style and colour are always set; the font is set only when the line names a face.
        std::array<int16_t, kAttributeCount> values = kRunDefaults;
        values[kRankSize] = lines[i].size;
        values[kRankStyle] = lines[i].style;
        values[kRankColour] = lines[i].colour;
        uint16_t set = kRunSize | kRunStyle | kRunColour;
        if (!lines[i].face.empty()) {
            values[kRankFont] = FaceId(doc, lines[i].face);
            if (values[kRankFont] < 0)
                return nullptr;
            set = uint16_t(set | kRunFont);
        }
        SetRunAttributes(&para, 0, para.Length(), set, values, true);
        int32_t at = 0;
        for (const auto& [text, field] : lines[i].pieces) {
            // Field runs are placed by summing piece lengths: a 6-byte piece before a field puts
            // that field's run at offset 6, as long as its name.
            const int32_t length = int32_t(text.empty() ? FieldText(field).size() : text.size());
            if (text.empty())
                MarkFieldRun(&para, at, int16_t(field), int16_t(length));
            at += length;
        }
        ctx.StoreFlags(para);
        // Left-aligned lines are left as the paragraph is; others get the paragraph selected again
        // and then aligned.
        if (lines[i].alignment != kAlignLeft) {
            if (!ctx.SelectParagraph(int32_t(i)))
                return nullptr;
            SetAlignment(&ctx, lines[i].alignment);
        }
    }
    return f;
}

FrameObj* CardCounter(CLabelsDoc& doc, const IntRect& r)
{
    // Set up like a barcode frame: font size 6, white fill, no background, black slot 0 colour.
    FrameObj* f = doc.NewFrame(kFrameCounterBarcode);
    if (!f)
        return nullptr;
    f->SetFromRect(r);
    f->SetFontSize(6);
    f->SetColour(kCardWhite, 1);
    f->SetColour(kNoBackground, 2);
    f->SetColour(kCardBlack, 0);
    return f;
}

FrameObj* CardGroup(CLabelsDoc& doc, const IntRect& r, FrameObj* first, FrameObj* second)
{
    // Both members are needed; without one, no group frame is made.
    FrameObj* group = first && second ? doc.NewFrame(kFrameGroup) : nullptr;
    if (!group)
        return nullptr;
    group->SetFromRect(r);
    // Membership is recorded on the members: each appends the group's id.
    first->AppendId(group->FrameId());
    second->AppendId(group->FrameId());
    return group;
}

FrameObj* CardDisplayText(CLabelsDoc& doc, const IntRect& r, const char* line)
{
    auto* power = dynamic_cast<FrameObjPowerText*>(BareFrame(doc, kFramePowerText, r));
    if (!power)
        return nullptr;
    uint8_t effect[kGlyphRecordSize];
    // Changes are made on a copy of the frame's effect record, so bytes not written below keep
    // their current values; SetEffect then stores the whole record.
    std::memcpy(effect, power->Effect(), sizeof effect);
    PStrFromCStr(effect + kGlyphLine1Offset, line);
    // Words at their byte offsets: one line across, centred, outlined,
    // filled with a blend from dark blue to cyan, with a grey drop shadow
    // (the style's choices count from 1).
    const struct {
        size_t offset;
        uint16_t value;
    } kEffect[] = {{kGlyphShapeOffset, 1}, {kGlyphAlignmentOffset, 2}, {kGlyphOrientationOffset, 1},
                   {142, 1}, {144, kCardBlack}, {146, 100}, {148, 2}, {150, kCardDarkBlue}, {152, 100},
                   {154, kCardCyan}, {156, 100}, {158, 2}, {160, 1}, {162, 1}, {164, kCardLightGray},
                   {166, 100}, {168, 1}, {170, 100}};
    // Each value is written as a 16-bit little-endian word at its offset.
    for (const auto& e : kEffect)
        PutU16LE(effect + e.offset, e.value);
    power->SetEffect(effect);
    return power;
}
