// The sheet the sheet-preview tests lay out: two columns of five 252 x 144
// point cards, no gaps, centred on a letter sheet printable a quarter inch
// in from its edges.
#pragma once

#include "dialogs/sheet_preview_wnd.h"

inline SheetLabelLayout TwoByFive()
{
    SheetLabelLayout l;
    l.cardWidth = 252;
    l.cardHeight = 144;
    l.columns = 2;
    l.rows = 5;
    l.centred = 1;
    return l;
}

inline void ShowTwoByFive(CSheetPreviewWnd& sheet)
{
    const IntRect printable{18, 18, 594, 774};
    sheet.SetSheetSize(IntSize{612, 792}, &printable);
    sheet.SetLabelType(TwoByFive());
}
