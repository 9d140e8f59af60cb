/*
 * Measures a barcode from a scaled working copy of the record, using the symbology's own measurer
 * or, for an unknown type, its failure text width. The result goes back to the caller's record and
 * the optional out rectangle.
 */
#include "barcode/barcode_measure.h"

#include "barcode/barcode_scale.h"
#include "barcode/caption_font.h"
#include "barcode/failure_box.h"
#include "barcode/symbology_table.h"

// Bounds start at minus the margin and end one margin past the truncated size.
void SetMeasuredBounds(BarcodeRecord* rec, double width, double height)
{
    rec->bounds.left = -gBarcodeMargin;
    rec->bounds.top = -gBarcodeMargin;
    rec->bounds.right = BarcodeTrunc(width) + gBarcodeMargin;
    rec->bounds.bottom = BarcodeTrunc(height) + gBarcodeMargin;
}

void SetFailureBounds(Dc* dc, BarcodeRecord* rec) { SetMeasuredBounds(rec, FailureTextWidth(dc, *rec), rec->barHeight); }

void MeasureBarcode(Dc* dc, BarcodeRecord* rec, IntRect* out, int16_t num, int16_t den)
{
    if (!rec)
        return;
    BarcodeRecord work;
    // A null dc or a failed preparation zeroes both outputs.
    if (!dc || !PrepareWorkingRecord(*rec, &work, num, den)) {
        rec->bounds = IntRect{};
        if (out)
            *out = IntRect{};
        return;
    }
    // The caller's record gets the fitted caption size; the measurers read
    // the scaled copy.
    FitCaptionFont(dc, rec);
    if (const Symbology* symbology = SymbologyOf(work.type))
        symbology->measure(dc, &work);
    else
        SetFailureBounds(dc, &work);
    rec->bounds = work.bounds;
    if (out)
        *out = work.bounds;
}
