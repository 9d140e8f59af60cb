// What a barcode puts on paper as it is drawn: the box of its bars, its
// lines and the glyphs of its caption, in the context's logical units, for
// a print that asks whether its label's clip cut it without drawing it a
// second time. The bars are taken as the symbology lays them down, before
// the shown area cuts them, so a bar wholly past the label counts.
//
// A symbol read along a line across its bars is cut only where the clip
// takes what that line needs: some part of the bars along their width, or
// so much of their height that the band crossing them whole is lower than
// their standards want (a quarter inch, or 15 % of the symbol's length
// when that is more, or the bars' own height when they are lower). Its
// quiet zones may lie past the label's edge, even off the paper: readers
// were seen to take a price tag whose bars end a module from the sheet's
// edge, and the label's ground goes on past it. Its caption is for people, and the bars'
// height beyond that is no part of its data. Marks read whole (POSTNET,
// whose bar heights carry its digits) are cut wherever the clip cuts their
// ink.
#pragma once

#include <cstddef>
#include <string_view>

#include <QRectF>

#include "foundation/int_geometry.h"
#include "graphics/rotation.h"

class Dc;

class BarcodeInk {
public:
    // Tallies what the barcode drawing of this thread puts on `dc` until
    // this ends. A caption glyph that surely stays within `within` is not
    // laid out, and adds nothing.
    BarcodeInk(const Dc* dc, const QRectF& within);
    ~BarcodeInk();
    BarcodeInk(const BarcodeInk&) = delete;
    BarcodeInk& operator=(const BarcodeInk&) = delete;

    // The box the ink of a barcode drawn on `dc` may fill: its clip with a
    // device unit of slack.
    static QRectF Allowed(const Dc* dc);
    // Whether the clip `allowed` cut what a reader of the tallied symbol
    // needs.
    bool Cut(const QRectF& allowed) const;

    // Empty when nothing was drawn (nor given again from a kept drawing,
    // which draws nothing here).
    const QRectF& Ink() const
    {
        if (any_)
            ink_ = QRectF(QPointF(left_, top_), QPointF(right_, bottom_));
        return ink_;
    }

    // Told by the drawing, when a tally is open on the thread: a filled
    // bar's corners, a line through points (a pixel wide), and caption
    // glyphs each at its own point.
    static void Bar(const DoublePoint* corners, size_t count);
    static void Bar(const IntPoint* corners, size_t count);
    static void Line(const IntPoint* points, size_t count);
    static void Glyphs(std::string_view text, const IntPoint* at);
    // A bar of the symbol proper (not a bearer bar), by the points it was
    // drawn through once turned by `angle` about `centre` (at most five; a
    // reach of 1 for a line a pixel wide).
    static void SymbolBar(const DoublePoint* turned, size_t count, double reach, double angle,
                          const int32_t centre[2]);
    static void SymbolBar(const IntPoint* turned, size_t count, double reach, double angle, const int32_t centre[2]);
    // The symbol is read across its bars and needs them a quarter inch
    // high where they are that high (logical units).
    static void ReadAcross(double leastHeight);

private:
    void Add(double left, double top, double right, double bottom);
    bool InkPast(const QRectF& allowed) const;
    // The rows of the upright symbol at which its point at `x` lies within
    // `box` once turned, kept within [*from, *to].
    void KeepRowsWithin(double x, const QRectF& box, double* from, double* to) const;

    const Dc* dc_;
    QRectF within_;
    mutable QRectF ink_;
    BarcodeInk* outer_;
    // The box as it grows: cheaper than a rectangle made and united for
    // each bar.
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool any_ = false;
    // The symbol's bars upright: from the left of the first to the right of
    // the last, and the rows every bar covers.
    bool readAcross_ = false;
    double leastHeight_ = 0;
    bool anyBar_ = false;
    double barsLeft_ = 0, barsRight_ = 0, rowsTop_ = 0, rowsBottom_ = 0;
    double angle_ = 0;
    double centreX_ = 0, centreY_ = 0;
};
