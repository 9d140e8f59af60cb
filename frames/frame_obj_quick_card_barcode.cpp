/*
 * Draws and measures the Postnet bars of a Quick Card frame above its address block, and checks
 * whether the card's edge cuts off lines of the block. GetBarcodeData and BarsHeight both read the
 * ZIP text under an OwnFieldTexts scope, taking it from the current record when UsesRecord says
 * so. DrawContent draws the block text first, then judges its lines against the card. Only after
 * that does it fetch the barcode data and draw bars, and only when the stored data has a Postnet
 * length. With the output shift on, a cut label or a left-out ZIP is noted for the print job
 * rather than marked on screen.
 */
#include "frames/frame_obj_quick_card_barcode.h"

#include "barcode/barcode_measure.h"
#include "barcode/barcode_record.h"
#include "foundation/byte_order.h"
#include "foundation/keys.h"
#include "frames/address_block_layout.h"
#include "frames/card_edge_cut.h"
#include "frames/frame_document.h"
#include "frames/frame_font.h"
#include "frames/frame_view_services.h"
#include "frames/own_field_texts.h"
#include "frames/print_losses.h"
#include "graphics/font_state.h"
#include "graphics/glyph_ink.h"
#include "graphics/rect_ops.h"
#include "platform/dc.h"

void FrameObjQuickCardBarcode::GetBarcodeData(uint8_t* out)
{
    // The OwnFieldTexts guard spans the read of the field texts. The shift flag chooses output
    // data over the screen sample.
    const OwnFieldTexts own(this);
    PStrFromCStr(out, QuickCardPostnetData(UsesRecord(), outputShift_ != 0).c_str());
}

int32_t FrameObjQuickCardBarcode::BarsHeight(Dc* dc, int16_t numerator, int16_t denominator, int32_t* width)
{
    *width = 0;
    const OwnFieldTexts own(this);
    // No bars are measured without the barcode option, or when the ZIP text's length is not a
    // Postnet length. In both cases the result is 0 and width stays at the 0 set above.
    if (!block_.barcodeOption || !IsPostnetLength(QuickCardZipText(UsesRecord(), outputShift_ != 0).size()))
        return 0;
    // Symbology and data are set before the record is read, so the measured record holds Postnet
    // bars for the current texts.
    SetSymbology(1);
    FetchData();
    BarcodeRecord rec;
    BarcodeRecordRead(record_, &rec);
    IntRect r;
    MeasureBarcode(dc, &rec, &r, numerator, denominator);
    *width = r.right - r.left;
    return r.bottom - r.top;
}

FrameObjQuickCardBarcode::ViewBars FrameObjQuickCardBarcode::BarsAtViewZoom(Dc* dc)
{
    ViewBars bars;
    GetZoom(&bars.numerator, &bars.denominator);
    // Height and width come out for the view's current zoom, and both stay 0 when BarsHeight finds
    // no bars.
    bars.height = BarsHeight(dc, bars.numerator, bars.denominator, &bars.width);
    return bars;
}

void FrameObjQuickCardBarcode::SelectViewFont(FontState* font) const
{
    const FrameAttributes& a = block_.attr;
    // The font size is converted from a document length to a view length, so the text matches the
    // zoomed frame.
    SelectFrameFont(font, this, DocToViewLength(FrameFontSize(a.fontSize)),
                    Tint(uint8_t(a.textColour), uint8_t(a.textTint)));
}

void FrameObjQuickCardBarcode::DrawContent(Dc* dc)
{
    SetSymbology(1);
    // The option is stored before anything is drawn, so the shown word records this draw even when
    // the option is off and no bars follow.
    PutI32LE(ShownWord(), block_.barcodeOption);
    DrawTextContent(dc);
    // Lines are judged after the text is drawn and before the bars, whether or not the barcode
    // option is set.
    MarkLinesPastTheCard(dc);
    if (!block_.barcodeOption)
        return;
    FetchData();
    SetRemeasure();
    // The byte at kBarcodeDataOffset is compared as the data length. On output from the record
    // with no data at all, the record's ZIP is noted as left out rather than drawn.
    if (IsPostnetLength(record_[kBarcodeDataOffset]))
        DrawBars(dc);
    else if (IsOutputShift() && UsesRecord() && record_[kBarcodeDataOffset] == 0)
        NotePostalBarcodeLeftOut(RecordZipCode());
}

void FrameObjQuickCardBarcode::MarkLinesPastTheCard(Dc* dc)
{
    // A ghost drawn during a drag is not judged.
    if (ghost_)
        return;
    const FrameGeometry& v = viewGeometry_;
    const IntRect lines{v.x, v.y, v.x + v.width, v.y + v.height};
    // The box is judged first: only where the edge cuts it are the glyphs
    // laid out and judged by their ink.
    const auto cut = [&](const IntRect& area, IntRect* shown) {
        return CardEdgeCuts(lines, area, shown) && LinesInkPast(dc, InkAllowed(area));
    };
    IntRect shown;
    // On output the clip box stands for the label. A cut notes the card as cut off, and no mark is
    // drawn.
    if (IsOutputShift()) {
        IntRect label;
        dc->getClipBox(&label);
        if (cut(label, &shown))
            NoteQuickCardCutOff();
        return;
    }
    FrameView* view = View();
    // On screen, the mark needs a view that targets the screen and a document to find the page
    // slots in.
    if (!view || !view->IsScreenTarget() || !document_)
        return;
    // The card is the page slot the frame stands on.
    IntRect frame;
    PlacementToRect(block_.attr.geometry, &frame);
    // Only the first of the two page slots that overlaps the frame is judged. The loop returns
    // after that slot whether or not a mark is drawn.
    for (int16_t slot = 0; slot < 2; ++slot) {
        IntRect card, common;
        document_->GetPageSlotRect(slot, &card);
        if (!RectIntersect(frame, card, &common))
            continue;
        DocToViewRect(&card);
        // No mark is drawn when the edge does not cut the lines, or when the part shown has no
        // width.
        if (!cut(card, &shown) || shown.right <= shown.left)
            return;
        DrawOverflowMark(dc, shown);
        return;
    }
}

void FrameObjQuickCardBarcode::EditInfo(int32_t arg)
{
    // With Shift held, the generic text frame info opens instead of the frame's own block dialog.
    if (IsKeyDown(kVkShift))
        FrameObjText::EditInfo(arg);
    else
        EditBlock();
}
