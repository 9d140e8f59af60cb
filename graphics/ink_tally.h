// What a drawing puts on paper as it is drawn: the box of a barcode's bars,
// its lines and the glyphs of its caption, or of a frame's lines of text,
// in the context's logical units, for a print that asks whether its
// label's clip cut that ink without drawing it a second time. The bars are
// taken as the symbology lays them down, before the shown area cuts them,
// so a bar wholly past the label counts; a glyph counts by its outline,
// never by the line's or the cell's box around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <QRectF>

#include "foundation/int_geometry.h"
#include "graphics/rotation.h"

class Dc;

class InkTally {
public:
    // Tallies what the drawing of this thread puts on `dc` until this ends.
    // A glyph that surely stays within `within` is not laid out, and adds
    // nothing.
    InkTally(const Dc* dc, const QRectF& within);
    ~InkTally();
    InkTally(const InkTally&) = delete;
    InkTally& operator=(const InkTally&) = delete;

    // The box the ink drawn on `dc` may fill: its clip with a device unit
    // of slack.
    static QRectF Allowed(const Dc* dc);
    // Whether what was tallied reaches past `allowed`.
    bool Past(const QRectF& allowed) const;

    // Empty when nothing was drawn (nor given again from a kept drawing,
    // which draws nothing here).
    const QRectF& Ink() const
    {
        if (any_)
            ink_ = QRectF(QPointF(left_, top_), QPointF(right_, bottom_));
        return ink_;
    }

    // Told by the drawing, when a tally is open on the thread: a filled
    // bar's corners, a line through points (a pixel wide), and glyphs each
    // at its own point, or drawn on `dc` along one baseline at y (a
    // picture drawn on the way, as of turned text, is not the paper).
    static void Bar(const DoublePoint* corners, size_t count);
    static void Bar(const IntPoint* corners, size_t count);
    static void Line(const IntPoint* points, size_t count);
    static void Glyphs(std::string_view text, const IntPoint* at);
    static void Glyphs(const Dc* dc, int32_t y, std::string_view text, const int32_t* x);

private:
    void Add(double left, double top, double right, double bottom);
    void AddGlyph(int32_t x, int32_t y, std::string_view one);

    const Dc* dc_;
    QRectF within_;
    mutable QRectF ink_;
    InkTally* outer_;
    // The box as it grows: cheaper than a rectangle made and united for
    // each bar.
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool any_ = false;
};
