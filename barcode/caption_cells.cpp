/*
 * Lays out a one-line caption below the bars, one character centred in each equal cell. The cell
 * width and start come from the symbology's caption mode.
 */
#include "barcode/caption_cells.h"

#include "barcode/bar_drawing.h"
#include "barcode/barcode_scale.h"
#include "barcode/caption_font.h"
#include "barcode/symbology_table.h"
#include "graphics/font_state.h"

IntRect CaptionBounds(Dc* dc, const BarcodeRecord& rec, void (*measure)(Dc*, BarcodeRecord*))
{
    // Uses the record's bounds when they have positive width and height. Otherwise it measures a
    // copy and leaves rec untouched.
    if (rec.bounds.right > rec.bounds.left && rec.bounds.bottom > rec.bounds.top)
        return rec.bounds;
    BarcodeRecord measured = rec;
    measure(dc, &measured);
    return measured.bounds;
}

void DrawCaptionCells(Dc* dc, BarcodeRecord* rec, const uint8_t* text)
{
    const int n = text[0];
    const Symbology* symbology = SymbologyOf(rec->type);
    if (n == 0 || !symbology)
        return;
    double start = rec->originX;
    double cell = 0.0;
    // Example: with module 3, nine-module cells start 12 past originX and are 27 wide. Spread
    // cells divide the integer width by n, so a width of 100 over 3 characters gives 33.
    switch (symbology->caption) {
    case CaptionCells::kNineModules:
        start += 4.0 * rec->module;
        cell = BarcodeTrunc(9.0 * rec->module);
        break;
    case CaptionCells::kTwelveModules:
        cell = 12.0 * rec->module;
        break;
    case CaptionCells::kSpread: {
        const IntRect b = CaptionBounds(dc, *rec, symbology->measure);
        cell = (b.right - b.left) / n;
        break;
    }
    case CaptionCells::kNone:
        return;
    }

    FontState font(dc);
    font.SetHeightAndAngle(CaptionSizeFrom(rec->captionSize), rec->angle);
    const double y = rec->originY + rec->barHeight;
    CaptionRun run(dc, *rec);
    for (int i = 0; i < n; ++i) {
        // Skipped ends keep their cells, so the other characters do not shift.
        if ((i == 0 || i == n - 1) && !rec->showStartStop)
            continue;
        const uint8_t ch = text[1 + i];
        run.Add(start + i * cell + (cell - BarcodeCharWidth(dc, ch)) / 2.0, y, ch);
    }
    run.Draw();
}
