/*
 * Keeps a Quick Card frame's address-block settings as a fixed byte array written after the
 * barcode record, and sized, read and copied along with that record. Drawing and ink testing share
 * PlaceLines, which collects the field texts, lays the block out in the view font and hands each
 * piece's baseline point to a callback. MeasureContent repeats the layout in the frame's own font
 * size to get the content rectangle in document units. SetQuickCardSpec marks the frame changed
 * before it replaces the bytes, then recomputes.
 */
#include "frames/frame_obj_barcode13.h"

#include <cstring>

#include "database/field_table.h"
#include "foundation/byte_order.h"
#include "frames/content_frame_host.h"
#include "frames/frame_font.h"
#include "frames/own_field_texts.h"
#include "frames/own_record_io.h"
#include "graphics/field_text_provider.h"
#include "graphics/font_state.h"
#include "graphics/glyph_ink.h"
#include "platform/dc.h"

FrameObjBarcode13::FrameObjBarcode13()
{
    // The defaults are 32-bit little-endian words: close-up and skip-empty both start at 1.
    PutI32LE(spec_ + kQuickCardCloseUpOffset, 1);
    PutI32LE(spec_ + kQuickCardSkipEmptyOffset, 1);
    // Field numbers run from 1, so field n's word sits 4*(n-1) bytes past each table's offset.
    for (size_t field = 1; field <= kQuickCardFieldCount; ++field) {
        // Field 1 starts excluded and every other field included.
        PutI32LE(spec_ + kQuickCardIncludeOffset + 4 * (field - 1), field == 1 ? 0 : 1);
        // Fields 4 through 8 start on a new line: field 3 gets 0, field 4 gets 1 and field 9 gets
        // 0.
        PutI32LE(spec_ + kQuickCardNewLineOffset + 4 * (field - 1), field >= 4 && field <= 8 ? 1 : 0);
    }
}

// Counts the whole spec array, which is exactly what WriteBody appends behind the base record.
uint32_t FrameObjBarcode13::DataSize() const { return FrameObjQuickCardBarcode::DataSize() + kQuickCardSpecSize; }

int32_t FrameObjBarcode13::ReadBody(FileHandle file, BlockTarget target)
{
    // The spec bytes follow the base record in the file, so the base is read first and its result
    // is passed on to ReadOwnRecord.
    return ReadOwnRecord(FrameObjQuickCardBarcode::ReadBody(file, target), file, spec_, sizeof spec_);
}

int32_t FrameObjBarcode13::WriteBody(FileHandle file, BlockTarget target)
{
    return WriteOwnRecord(FrameObjQuickCardBarcode::WriteBody(file, target), file, spec_, sizeof spec_);
}

int32_t FrameObjBarcode13::CopyTo(FrameObj* destination)
{
    // Only a destination of the same type receives the spec; any other type gets the base's copy
    // alone.
    if (destination->GetType() == kFrameBarcode13)
        std::memcpy(static_cast<FrameObjBarcode13*>(destination)->spec_, spec_, kQuickCardSpecSize);
    return FrameObjQuickCardBarcode::CopyTo(destination);
}

void FrameObjBarcode13::SetQuickCardSpec(const uint8_t* settings)
{
    MarkChanged(1, 0);
    std::memcpy(spec_, settings, kQuickCardSpecSize);
    Recompute(0);
}

void FrameObjBarcode13::FieldTexts(std::array<std::string, kAddressFieldCount>* texts) const
{
    FieldTextProvider* provider = InstalledFieldTextProvider();
    const OwnFieldTexts own(this);
    for (int32_t i = 1; i <= kAddressFieldCount; ++i) {
        std::string& text = (*texts)[size_t(i - 1)];
        // With a record, each field gets the provider's merged text, or an empty string when no
        // provider is installed; field i fills slot i-1.
        if (UsesRecord()) {
            text = provider ? provider->MergeFieldText(i, outputShift_ != 0) : std::string();
        } else {
            // Without a record, each field shows its type name, written into a zeroed buffer.
            char name[kFieldTypeNameSize] = {};
            FieldTypeName(i, name, false, true);
            text = name;
        }
    }
}

void FrameObjBarcode13::PlaceLines(Dc* dc, const std::function<void(int32_t x, int32_t y, const std::string&)>& put)
{
    const ViewBars bars = BarsAtViewZoom(dc);
    FontState font(dc);
    SelectViewFont(&font);
    const TextMetrics m = dc->getTextMetrics();
    std::array<std::string, kAddressFieldCount> texts;
    FieldTexts(&texts);
    const AddressLayout layout = LayOutAddressBlock(spec_, texts, dc);
    // Lines start inside the border line, indented by one font descent.
    const int32_t left = viewGeometry_.x + viewGeometry_.lineWidth + m.descent;
    // The first baseline lies below the border and the bars at view zoom, plus leading and ascent.
    const int32_t top = viewGeometry_.y + viewGeometry_.lineWidth + bars.height + m.externalLeading + m.ascent;
    const int32_t lineHeight = m.externalLeading + m.ascent + m.descent;
    // Baseline alignment makes each y a baseline; the previous alignment is restored after the
    // loop.
    const uint32_t align = dc->setTextAlign(TA_BASELINE | TA_LEFT);
    for (const AddressPiece& piece : layout.pieces)
        put(left + piece.x, top + piece.line * lineHeight, piece.text);
    dc->setTextAlign(align);
}

void FrameObjBarcode13::DrawText(Dc* dc)
{
    // A transparent background keeps the text from painting boxes over what lies beneath it; the
    // old mode is restored afterwards.
    const int32_t mode = dc->setBkMode(TRANSPARENT);
    PlaceLines(dc, [dc](int32_t x, int32_t y, const std::string& text) { dc->textOut(x, y, text); });
    dc->setBkMode(mode);
}

bool FrameObjBarcode13::LinesInkPast(Dc* dc, const QRectF& allowed)
{
    bool past = false;
    PlaceLines(dc, [dc, &allowed, &past](int32_t x, int32_t y, const std::string& text) {
        // Once one piece is found past the bounds, the || stops calling GlyphInkPast for the
        // remaining pieces.
        past = past || GlyphInkPast(dc, x, y, text, allowed);
    });
    return past;
}

void FrameObjBarcode13::MeasureContent(IntRect* out)
{
    Dc* dc = ContentMeasureDc(this);
    int32_t barsWidth = 0;
    // The bars are measured with both scale arguments at 1, unlike the view-zoom bars that
    // PlaceLines uses.
    const int32_t bars = BarsHeight(dc, 1, 1, &barsWidth);
    const FrameAttributes& a = block_.attr;
    FontState font(dc);
    SelectFrameFont(&font, this, FrameFontSize(a.fontSize), kBlack);
    const TextMetrics m = dc->getTextMetrics();
    std::array<std::string, kAddressFieldCount> texts;
    FieldTexts(&texts);
    const AddressLayout layout = LayOutAddressBlock(spec_, texts, dc);
    const int32_t lineHeight = m.externalLeading + m.ascent + m.descent;
    // The height is one descent of margin, then the bars, then every laid-out line.
    const int32_t height = m.descent + bars + layout.lines * lineHeight;
    // The width is the larger of the bars and the widest line, each given a descent of margin.
    int32_t width = std::max(m.descent + barsWidth, m.descent + layout.widest);
    // Italic text gets half the font size added to its width for the slant.
    if (FrameFontStyle(a.fontStyle) & kFontStyleItalic)
        width += FrameFontSize(a.fontSize) / 2;
    // The rectangle grows by the border on every side: a border of 2 around 100 by 50 gives {-2,
    // -2, 102, 52}.
    const int32_t border = a.geometry.lineWidth;
    *out = IntRect{-border, -border, width + border, height + border};
}

void FrameObjBarcode13::EditBlock() { ContentHostOf(this)->DoQuickCardSpec(); }
