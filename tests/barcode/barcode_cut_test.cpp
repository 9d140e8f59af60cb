// A barcode is cut by its label's clip where the clip takes what a scanner
// needs, with a device unit of slack, upright or turned, wherever on the
// page it stands: its bars along their width, enough of their height;
// every bit of ink of marks read whole. Its caption is not needed. The
// answer comes with the drawing, also when a print job gives a drawing
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QPrinter>

#include "barcode/barcode_draw.h"
#include "barcode/barcode_ink.h"
#include "barcode/barcode_measure.h"
#include "barcode_test_util.h"
#include "platform/dc.h"
#include "pdf/pdf_print_job.h"
#include "support/shell.h"

namespace {

constexpr int16_t kNum = 4;

// The frame's font, whose face the caption takes.
LogFont FrameFont()
{
    LogFont font;
    std::strncpy(font.faceName, "Courier New", sizeof font.faceName - 1);
    font.height = -48;
    return font;
}

// A picture (bars in whole units) or a page of a print job (bars to the
// fraction, where the page's own ink decides; drawings kept and given
// again), in the frame's font; a page's sheet with its margins (points)
// when they are given.
struct Surface {
    explicit Surface(bool page, int width = 64, int height = 64, double margins = -1)
        : paper(width, height, QImage::Format_RGB32)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(dir.file("cut.pdf")));
        printer.setResolution(96);
        if (margins >= 0)
            printer.setPageMargins(QMarginsF(margins, margins, margins, margins), QPageLayout::Point);
        dc = page ? PdfPrintJobDc(&printer) : Dc::ForImage(&paper);
        if (page) {
            EXPECT_TRUE(dc->beginOutput());
        }
        dc->selectFont(FrameFont());
    }
    QImage paper;
    TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<Dc> dc;
};

// The ink's box as whole units around it.
IntRect InkOf(const BarcodeRecord& rec, bool page = false, int16_t den = 1)
{
    Surface on(page);
    QRectF ink;
    {
        const BarcodeInk tally(on.dc.get(), QRectF());
        DrawBarcode(on.dc.get(), &rec, kNum, den);
        ink = tally.Ink();
    }
    EXPECT_FALSE(ink.isNull());
    return IntRect{int32_t(std::floor(ink.left())), int32_t(std::floor(ink.top())), int32_t(std::ceil(ink.right())),
                   int32_t(std::ceil(ink.bottom()))};
}

// The clip grown by n units each way.
IntRect Grown(const IntRect& r, int32_t n) { return IntRect{r.left - n, r.top - n, r.right + n, r.bottom + n}; }

// Drawn on a label with the clip given, on paper that starts at the
// corner given: a picture of that paper, or a page (a sheet larger than
// the paper given) whose printable area starts there. Paper reaching well
// past the clip unless given.
bool CutBy(const IntRect& clip, const BarcodeRecord& rec, bool page = false, std::optional<IntRect> sheet = {})
{
    const IntRect paper = sheet.value_or(Grown(clip, 64));
    Surface on(page, paper.right - paper.left, paper.bottom - paper.top);
    on.dc->setWindowOrg(paper.left, paper.top);
    on.dc->intersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    bool cut = false;
    EXPECT_TRUE(DrawBarcode(on.dc.get(), &rec, kNum, 1, &cut));
    return cut;
}

// Bars of a module of four device units are filled, of half a unit drawn as
// lines. The edges that cross the bars (left and right of an upright
// barcode, top and bottom of a turned one) cut it past a device unit; the
// others take a little of its caption or of its bars' height, which a
// scanner does without.
TEST(BarcodeCut, AnEdgeAcrossTheBarsCutsThemPastADeviceUnit)
{
    for (const double module : {1.0, 0.125}) {
        for (const double angle : {0.0, 90.0}) {
            for (const IntPoint at : {IntPoint{40, 30}, IntPoint{-90000, 70000}}) {
                BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
                rec.showText = module == 1.0;
                rec.module = rec.space = module;
                rec.angle = angle;
                rec.originX = rec.centreX = at.x;
                rec.originY = rec.centreY = at.y;
                const IntRect ink = InkOf(rec);
                const IntRect onPage = InkOf(rec, true);
                ASSERT_LT(ink.left, ink.right);
                EXPECT_FALSE(CutBy(ink, rec)) << module << ", " << angle << " at " << at.x;
                EXPECT_FALSE(CutBy(onPage, rec, true)) << module << ", " << angle << " at " << at.x;
                for (int side = 0; side < 4; ++side) {
                    for (const int in : {1, 2}) {
                        IntRect clip = ink;
                        IntRect pageClip = onPage;
                        int32_t* edge[] = {&clip.left, &clip.top, &clip.right, &clip.bottom};
                        int32_t* pageEdge[] = {&pageClip.left, &pageClip.top, &pageClip.right, &pageClip.bottom};
                        *edge[side] += side < 2 ? in : -in;
                        *pageEdge[side] += side < 2 ? in : -in;
                        const std::string where = std::to_string(module) + ", " + std::to_string(angle) + " at " +
                                                  std::to_string(at.x) + ", side " + std::to_string(side);
                        const bool across = (angle == 0.0) == (side % 2 == 0);
                        EXPECT_EQ(CutBy(clip, rec), across && in == 2) << where;
                        EXPECT_EQ(CutBy(pageClip, rec, true), across && in == 2) << where << " on a page";
                    }
                }
            }
        }
    }
}

// An edge along the bars may take their height down to what their
// standards want of it: a quarter inch (72 units here), or 15 % of the
// symbol's length when that is more, or all of it when the bars are lower.
TEST(BarcodeCut, AnEdgeAlongTheBarsLeavesThemHighEnoughOrCutsThem)
{
    for (const double angle : {0.0, 90.0}) {
        BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
        rec.angle = angle;
        rec.originX = rec.centreX = 40;
        rec.originY = rec.centreY = 30;
        const bool upright = angle == 0.0;
        // n units of the bars' height left, from their one end or the other.
        const auto keeping = [upright](IntRect clip, int32_t n, bool fromStart) {
            int32_t& start = upright ? clip.top : clip.left;
            int32_t& end = upright ? clip.bottom : clip.right;
            (fromStart ? end : start) = fromStart ? start + n : end - n;
            return clip;
        };
        const IntRect ink = InkOf(rec);
        const int32_t wanted = int32_t(std::ceil(0.15 * (upright ? ink.right - ink.left : ink.bottom - ink.top)));
        ASSERT_GT(wanted, 72);
        for (const bool fromStart : {true, false}) {
            const std::string where = std::to_string(angle) + (fromStart ? ", first end" : ", last end");
            EXPECT_FALSE(CutBy(keeping(ink, wanted + 1, fromStart), rec)) << where;
            EXPECT_TRUE(CutBy(keeping(ink, wanted - 3, fromStart), rec)) << where;
        }
        rec.barHeight = 10;
        const IntRect low = InkOf(rec);
        EXPECT_FALSE(CutBy(low, rec)) << angle;
        EXPECT_TRUE(CutBy(keeping(low, (upright ? low.bottom - low.top : low.right - low.left) - 2, true), rec))
            << angle;
    }
}

// The blank before the first bar and after the last may lie past the
// label's edge and off the paper: readers take a price tag whose bars end
// a module from the sheet's edge (an EAN-13 of 0.75 pt modules, 500 of 500
// scanned), where the label's ground goes on.
TEST(BarcodeCut, QuietZonesMayRunPastTheLabelAndOffThePaper)
{
    for (const auto& [type, data] : {std::pair{kBarcodeCode128, "9400111202555842"}, {kBarcodeEan13, "400638133393"}}) {
        BarcodeRecord rec = MakeRecord(type, data);
        rec.originX = rec.centreX = 400;
        rec.originY = rec.centreY = 300;
        // The label's and the paper's edges at the bars.
        const IntRect label = InkOf(rec);
        const IntRect paper{label.left, label.top - 64, label.right, label.bottom + 64};
        EXPECT_FALSE(CutBy(label, rec, false, paper)) << data;
        // Bars the label takes are cut all the same.
        EXPECT_TRUE(CutBy(IntRect{label.left, label.top, label.right - 8, label.bottom}, rec, false, paper)) << data;
    }
    // On a page whose printable area reaches the sheet's edge, bars a
    // little inside it.
    BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
    rec.originX = rec.centreX = 4 - InkOf(rec).left;
    rec.originY = rec.centreY = 20;
    Surface on(true, 64, 64, 0.0);
    on.dc->intersectClipRect(0, 0, 700, 700);
    bool cut = true;
    EXPECT_TRUE(DrawBarcode(on.dc.get(), &rec, kNum, 1, &cut));
    EXPECT_FALSE(cut);
}

// POSTNET's bars carry its digits in their heights: an edge that takes
// the top of its tall bars cuts it.
TEST(BarcodeCut, MarksReadWholeAreCutByAnyEdge)
{
    BarcodeRecord rec = MakeRecord(kBarcodePostnet, "62701");
    rec.originX = rec.centreX = 40;
    rec.originY = rec.centreY = 30;
    const IntRect ink = InkOf(rec);
    EXPECT_FALSE(CutBy(ink, rec));
    EXPECT_TRUE(CutBy(IntRect{ink.left, ink.top + 2, ink.right, ink.bottom}, rec));
}

// The visitor badge of a label sheet: a Code 39 of "ID" and six digits
// with its check character, 1 pt a module and 60 pt high, its bars 6 pt
// inside the label's left edge and running past its bottom edge, which
// leaves 28 pt of them. Their quiet zone runs onto the blank paper beside
// the label; 28 pt is more than 15 % of their length. Every badge scans:
// nothing is cut.
TEST(BarcodeCut, TheBadgesCode39PastItsLabelsBottomIsNotCut)
{
    BarcodeRecord rec = MakeRecord(kBarcodeCode39, "ID000244");
    rec.addCheckDigit = 1;
    rec.barHeight = 60;
    rec.originX = rec.centreX = 1000;
    rec.originY = rec.centreY = 600;
    const IntRect bars = InkOf(rec);
    ASSERT_GT(0.15 * (bars.right - bars.left), 18 * kNum) << "bars long enough to want more than a quarter inch";
    // The label's right edge a little past the bars, the paper a little
    // past the label, so that the sheet holds them at 4 units a point.
    const IntRect label{bars.left - 6 * kNum, bars.top - 112 * kNum, bars.right + 12 * kNum, bars.top + 28 * kNum};
    const IntRect paper{label.left - 20 * kNum, label.top - 36 * kNum, label.right + 2 * kNum, label.bottom + 36 * kNum};
    for (const bool page : {false, true})
        EXPECT_FALSE(CutBy(label, rec, page, paper)) << page;
    // 20 pt of them left is too little.
    const IntRect lower{label.left, label.top, label.right, bars.top + 20 * kNum};
    EXPECT_TRUE(CutBy(lower, rec, false, paper));
}

// What the tally takes for a barcode's ink is where its pixels are on
// paper, to a unit: bars filled and drawn as lines, digits, upright and
// turned.
TEST(BarcodeCut, TheInkTalliedIsWhereThePaperIsInked)
{
    for (const double module : {1.0, 0.125}) {
        for (const double angle : {0.0, 90.0}) {
            BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
            rec.showText = 1;
            rec.module = rec.space = module;
            rec.angle = angle;
            rec.originX = rec.centreX = 1000;
            rec.originY = rec.centreY = 1000;
            QImage paper(2000, 2000, QImage::Format_RGB32);
            paper.fill(Qt::white);
            std::unique_ptr<Dc> dc = Dc::ForImage(&paper);
            dc->selectFont(FrameFont());
            // Black bars, as a frame draws them.
            dc->selectBrush(Brush::Solid(kBlack));
            DrawBarcode(dc.get(), &rec, kNum, 1);
            IntRect inked{paper.width(), paper.height(), 0, 0};
            for (int y = 0; y < paper.height(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
                for (int x = 0; x < paper.width(); ++x) {
                    if (qGray(row[x]) < 128) {
                        inked.left = std::min(inked.left, x);
                        inked.top = std::min(inked.top, y);
                        inked.right = std::max(inked.right, x + 1);
                        inked.bottom = std::max(inked.bottom, y + 1);
                    }
                }
            }
            const IntRect ink = InkOf(rec);
            ASSERT_LT(inked.left, inked.right) << module << ", " << angle;
            EXPECT_NEAR(ink.left, inked.left, 1) << module << ", " << angle;
            EXPECT_NEAR(ink.top, inked.top, 1) << module << ", " << angle;
            EXPECT_NEAR(ink.right, inked.right, 1) << module << ", " << angle;
            EXPECT_NEAR(ink.bottom, inked.bottom, 1) << module << ", " << angle;
        }
    }
}

TEST(BarcodeCut, TheBlankBelowACaptionsDigitsIsNotInk)
{
    BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
    rec.showText = 1;
    rec.originX = rec.centreX = 40;
    rec.originY = rec.centreY = 30;
    const IntRect ink = InkOf(rec);
    BarcodeRecord measured = rec;
    IntRect bounds;
    std::unique_ptr<Dc> dc = Dc::ForMeasuring();
    MeasureBarcode(dc.get(), &measured, &bounds, kNum, 1);
    // The caption's cell ends below its digits' glyphs.
    ASSERT_GT(rec.originY + bounds.bottom, ink.bottom + 2);
    EXPECT_FALSE(CutBy(IntRect{ink.left, ink.top, ink.right, ink.bottom}, rec));
}

// A job draws the same barcode at the same place of every card, and gives
// the drawing again from the third card on: the answer found under one
// label's clip, mapping and font comes with it, and is not given under
// another's, nor for a drawing that didn't ask.
TEST(BarcodeCut, AnAnswerFoundForOneLabelIsNotGivenForAnother)
{
    BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
    rec.showText = 1;
    rec.originX = rec.centreX = 40;
    rec.originY = rec.centreY = 30;
    const IntRect ink = InkOf(rec, true);
    Surface on(true);
    Dc* dc = on.dc.get();
    dc->setWindowOrg(ink.left - 100, ink.top - 100);
    auto cutWithin = [&](const IntRect& clip, int16_t den = 1, int16_t num = kNum) {
        const int32_t saved = dc->saveDc();
        dc->intersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        bool cut = false;
        EXPECT_TRUE(DrawBarcode(dc, &rec, num, den, &cut));
        dc->restoreDc(saved);
        return cut;
    };
    const IntRect narrow{ink.left, ink.top, ink.right - 2, ink.bottom};
    // A drawing kept without the question is no answer to it.
    for (int card = 0; card < 3; ++card) {
        const int32_t saved = dc->saveDc();
        dc->intersectClipRect(narrow.left, narrow.top, narrow.right, narrow.bottom);
        EXPECT_TRUE(DrawBarcode(dc, &rec, kNum, 1));
        dc->restoreDc(saved);
    }
    // The same label again and again, as the cards of a sheet come.
    for (int card = 0; card < 4; ++card) {
        EXPECT_FALSE(cutWithin(ink)) << card;
        EXPECT_TRUE(cutWithin(narrow)) << card;
    }
    // The same barcode at half the scale fits a label that cuts it whole.
    const IntRect half = InkOf(rec, true, 2);
    ASSERT_LT(half.right, ink.right);
    for (int card = 0; card < 4; ++card) {
        EXPECT_TRUE(cutWithin(half)) << card;
        EXPECT_FALSE(cutWithin(half, 2)) << card;
        EXPECT_FALSE(cutWithin(half, 1, kNum / 2)) << card;
    }
    // The same scale in other terms, then a scale whose denominator
    // differs from it only past its low byte.
    for (int card = 0; card < 3; ++card)
        EXPECT_FALSE(cutWithin(half, 300, 600)) << card;
    EXPECT_TRUE(cutWithin(half, 44, 600));
    // Only the caption's size differs: a smaller one leaves the bars
    // longer, so that a label leaving too little of their height (less
    // than 15 % of their length) leaves enough.
    const int32_t shortBars = int32_t((rec.barHeight - rec.captionSize) * kNum);
    const IntRect low{ink.left, ink.top + shortBars - 70, ink.right, ink.bottom};
    ASSERT_LT(70, 0.15 * (ink.right - ink.left));
    for (int card = 0; card < 3; ++card)
        EXPECT_TRUE(cutWithin(low)) << card;
    const double captionSize = rec.captionSize;
    rec.captionSize = 1;
    EXPECT_FALSE(cutWithin(low)) << "a smaller caption";
    rec.captionSize = captionSize;
    // The label moved under the barcode: the same clip in logical units,
    // another place for the bars.
    dc->setWindowOrg(ink.left + 200, ink.top - 100);
    const IntRect moved{ink.left + 300, ink.top, ink.right + 300, ink.bottom};
    for (int card = 0; card < 3; ++card)
        EXPECT_TRUE(cutWithin(moved)) << card;
    rec.originX += 300;
    rec.centreX += 300;
    for (int card = 0; card < 3; ++card)
        EXPECT_FALSE(cutWithin(moved)) << card;
}

// What a drawing put on the page as the tally saw it: empty when the
// drawing was given again from a kept one.
QRectF TalliedInk(Dc* dc, const BarcodeRecord& rec)
{
    const BarcodeInk tally(dc, QRectF());
    EXPECT_TRUE(DrawBarcode(dc, &rec, kNum, 1));
    return tally.Ink();
}

TEST(BarcodeCut, ABarcodeRepeatedOnEveryCardIsGivenAgainAndAnotherIsDrawn)
{
    BarcodeRecord rec = MakeRecord(kBarcodeCode128, "9400111202555842");
    rec.originX = rec.centreX = 40;
    rec.originY = rec.centreY = 30;
    Surface on(true);
    // Drawn on the first two cards, given again from the third on.
    EXPECT_FALSE(TalliedInk(on.dc.get(), rec).isNull());
    EXPECT_FALSE(TalliedInk(on.dc.get(), rec).isNull());
    EXPECT_TRUE(TalliedInk(on.dc.get(), rec).isNull());
    // The next record's number at the same place, differing in its first
    // digit only, is its own drawing.
    BarcodeRecord next = MakeRecord(kBarcodeCode128, "8400111202555842");
    next.originX = next.centreX = rec.originX;
    next.originY = next.centreY = rec.originY;
    EXPECT_FALSE(TalliedInk(on.dc.get(), next).isNull());
}

}  // namespace
