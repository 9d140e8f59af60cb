#include "barcode/barcode_draw.h"

#include <cstddef>
#include <cstring>

#include "barcode/barcode_ink.h"
#include "barcode/barcode_record_format.h"
#include "barcode/barcode_scale.h"
#include "barcode/caption_font.h"
#include "barcode/failure_box.h"
#include "barcode/symbology_table.h"
#include "graphics/font_state.h"
#include "platform/dc.h"

namespace {

// What a kept drawing's result holds.
constexpr int32_t kKeptDrawn = 1, kKeptCut = 2;

bool DrawNow(Dc* dc, const BarcodeRecord* rec, int16_t num, int16_t den)
{
    BarcodeRecord work;
    if (!PrepareWorkingRecord(*rec, &work, num, den))
        return false;
    FitCaptionFont(dc, &work);

    FontState font(dc);
    const uint32_t oldAlign = dc->setTextAlign(TA_BOTTOM);
    const int32_t oldMode = dc->setBkMode(TRANSPARENT);

    work.originX += gBarcodeMargin;
    work.originY += gBarcodeMargin;
    bool ok = false;
    if (const Symbology* symbology = SymbologyOf(work.type)) {
        const Reading& reading = symbology->reading;
        if (reading.acrossBars)
            BarcodeInk::ReadAcross(gBarcodeBase / 4.0);
        ok = symbology->draw(dc, &work);
    }
    if (!ok)
        DrawFailureBox(dc, *rec, work, num, den);

    dc->setTextAlign(oldAlign);
    dc->setBkMode(oldMode);
    return ok;
}

}  // namespace

bool DrawBarcode(Dc* dc, const BarcodeRecord* rec, int16_t num, int16_t den, bool* cut)
{
    if (cut)
        *cut = false;
    if (!dc || !rec)
        return false;
    // What is drawn follows from the record, the ratio and the context
    // alone: a barcode printed at the same place of every card is encoded
    // and laid out once, and its output given again. A drawing whose ink
    // was tallied keeps its answer beside it, so its key says so.
    constexpr size_t kRecordAt = 8, kRatioAt = kRecordAt + kBarcodeRecordSize, kAsksAt = kRatioAt + 4;
    char key[kAsksAt + 1] = "barcode";
    BarcodeRecordWrite(*rec, reinterpret_cast<uint8_t*>(key + kRecordAt));
    std::memcpy(key + kRatioAt, &num, 2);
    std::memcpy(key + kRatioAt + 2, &den, 2);
    key[kAsksAt] = cut ? 1 : 0;
    int32_t kept = 0;
    if (dc->beginKept(std::string_view(key, sizeof key), &kept)) {
        if (cut)
            *cut = (kept & kKeptCut) != 0;
        return (kept & kKeptDrawn) != 0;
    }
    bool ok = false;
    bool past = false;
    if (cut) {
        const QRectF allowed = BarcodeInk::Allowed(dc);
        const BarcodeInk tally(dc, allowed);
        ok = DrawNow(dc, rec, num, den);
        past = ok && tally.Cut(allowed);
        *cut = past;
    } else {
        ok = DrawNow(dc, rec, num, den);
    }
    dc->endKept((ok ? kKeptDrawn : 0) | (past ? kKeptCut : 0));
    return ok;
}
