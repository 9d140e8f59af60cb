/*
 * Checks how counter settings become text, how counter and field barcode frames choose the data
 * they show on screen and on labels, and that drawn frames read back correctly. Settings packs
 * counter numbers into the spec bytes, and Text and Digits turn length-prefixed results into
 * std::string for comparison. The frame tests share one ContentTestDocument per fixture. Output is
 * bracketed by ShiftForOutput(1, ...) and ShiftForOutput(0, ...), and the counters advance inside
 * that bracket but not after it. The last test draws frames into the view's image and decodes it
 * with the external zbarimg tool, and is skipped when that tool is absent.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <cstring>
#include <memory>
#include <string>

#include "support/needed_tools.h"
#include "barcode/barcode_record.h"
#include "foundation/byte_order.h"
#include "frames/counter_text.h"
#include "frames/frame_obj_barcode.h"
#include "frames/frame_obj_counter_barcode.h"
#include "frames/frame_obj_field_barcode.h"
#include "content_test_document.h"

namespace {

// The first byte is the length and the bytes after it are the text, so {3, 'a', 'b', 'c'} gives
// "abc".
std::string Text(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Counter settings with the given numbers and empty prefix and suffix.
struct Settings {
    uint8_t bytes[kCounterSpecSize] = {};
    // Each number is written little-endian at its own offset; counter is the running label count,
    // 0 unless given.
    Settings(int32_t start, int32_t step, int32_t repeat, int32_t mode, int32_t width, int32_t counter = 0)
    {
        PutI32LE(bytes + kCounterStartOffset, start);
        PutI32LE(bytes + kCounterStepOffset, step);
        PutI32LE(bytes + kCounterRepeatOffset, repeat);
        PutI32LE(bytes + kCounterWidthModeOffset, mode);
        PutI32LE(bytes + kCounterWidthOffset, width);
        PutI32LE(bytes + kCounterValueOffset, counter);
    }
    // Formats the whole spec (prefix, number, suffix) through CounterText, as a frame would.
    std::string text() const
    {
        PStr out;
        CounterText(bytes, out);
        return Text(out);
    }
};

std::string Digits(int32_t value, int32_t mode, int32_t width)
{
    PStr out;
    CounterDigits(value, mode, width, out);
    return Text(out);
}

TEST(CounterText, WidthModesPadKeepTheSignAndNeverCutANumber)
{
    // Grown past its width, a number prints whole, never as another one.
    EXPECT_EQ(Digits(12345, 1, 3), "12345");
    // Mode 1 pads with zeros to the width; 10000 is already five digits at width 4, so it stays as
    // it is.
    EXPECT_EQ(Digits(10000, 1, 4), "10000");
    EXPECT_EQ(Digits(7, 2, 3), "  7");
    // The sign counts toward the width: -5 at width 3 is "-" followed by "05".
    EXPECT_EQ(Digits(-5, 1, 3), "-05");
    EXPECT_EQ(Digits(-5, 2, 4), "  -5");
    // Mode 0 ignores the width.
    EXPECT_EQ(Digits(42, 0, 5), "42");
    EXPECT_EQ(Digits(-123, 1, 3), "-123");
    // Widths outside 0..255 (from a damaged file) stay inside the text.
    EXPECT_EQ(Digits(9, 1, 300).size(), 255u);
    // A negative width pads nothing.
    EXPECT_EQ(Digits(9, 1, -4), "9");
}

TEST(CounterText, RepeatCountOfZeroCountsAsOne)
{
    // These numbers fit start + step * (counter / repeat): with repeat 2, counter 3 gives 1 + 1 *
    // 1 = 2; with repeat 1 it gives 1 + 3 = 4.
    EXPECT_EQ(Settings(1, 1, 2, 1, 3, 3).text(), "002");
    EXPECT_EQ(Settings(1, 1, 0, 1, 3, 3).text(), "004");
    EXPECT_EQ(Settings(1, 1, -7, 1, 3, 3).text(), "004");
    // INT32_MAX plus one step prints as 2147483648, so the sum does not wrap to a negative number.
    EXPECT_EQ(Settings(INT32_MAX, 1, 1, 0, 0, 1).text(), "2147483648");
}

TEST(CounterText, PrefixAndSuffixEndAtTheirFieldsAndTheWholeAtTwoHundredFiftyFive)
{
    Settings s(5, 1, 1, 0, 0);
    std::memcpy(s.bytes + kCounterPrefixOffset, "No. ", 4);
    std::memcpy(s.bytes + kCounterSuffixOffset, "/A", 2);
    EXPECT_EQ(s.text(), "No. 5/A");
    // Neither field terminated: each gives its 256 bytes, cut at 255.
    std::memset(s.bytes + kCounterPrefixOffset, 'p', kCounterTextSize);
    std::memset(s.bytes + kCounterSuffixOffset, 's', kCounterTextSize);
    // The prefix alone fills all 255 places, so the number and the suffix fall past the end.
    EXPECT_EQ(s.text(), std::string(255, 'p'));
}

// Each test gets a document in the fixture's folder whose view draws into an image.
class BarcodeFrames : public SwapTest {
protected:
    ContentTestDocument doc_{dir_.path()};
};

TEST_F(BarcodeFrames, CounterNumbersPrintedLabelsAndShowsItsNameOnScreen)
{
    FrameObjCounterBarcode counter;
    counter.SetDocument(&doc_);
    Settings s(1, 1, 1, 1, 3);
    counter.SetCounterSpec(s.bytes);
    PStr data;
    counter.GetBarcodeData(data);
    // Outside output the frame shows a placeholder rather than a number.
    EXPECT_EQ(Text(data), "[Counter]");

    std::string printed;
    for (int label = 0; label < 3; ++label) {
        counter.ShiftForOutput(1, 0, 0, 0);
        counter.Recompute(0);  // measuring on the way must not count
        counter.DrawContent(doc_.view.dc.get());
        // Record() holds the text the label was drawn with; the counter starts at 0, so the first
        // label is start 1, "001".
        printed += Text(counter.Record()) + " ";
        counter.ShiftForOutput(0, 0, 0, 0);
    }
    EXPECT_EQ(printed, "001 002 003 ");
    EXPECT_EQ(GetI32LE(counter.CounterSpec() + kCounterValueOffset), 3);
    EXPECT_EQ(GetI32LE(counter.CounterSpec() + kCounterAdvanceOffset), 0);
    counter.DrawContent(doc_.view.dc.get());
    // Drawing again after output has ended leaves the count at 3.
    EXPECT_EQ(GetI32LE(counter.CounterSpec() + kCounterValueOffset), 3);
}

TEST_F(BarcodeFrames, RepeatCountGivesEachValueToSeveralLabels)
{
    FrameObjCounterBarcode counter;
    counter.SetDocument(&doc_);
    counter.SetCounterSpec(Settings(10, 5, 2, 0, 0).bytes);
    std::string printed;
    counter.ShiftForOutput(1, 0, 0, 0);
    for (int label = 0; label < 5; ++label) {
        PStr data;
        counter.GetBarcodeData(data);
        printed += Text(data) + " ";
    }
    // With repeat 2, counts 0 and 1 give 10, counts 2 and 3 give 15, and count 4 gives 20; each
    // read during output moves the count on by one.
    EXPECT_EQ(printed, "10 10 15 15 20 ");
}

TEST_F(BarcodeFrames, FieldBarcodeShowsItsFieldUntilARecordFeedsIt)
{
    // The provider installs itself for its lifetime and restores the previous one when it is
    // destroyed.
    FakeFieldTexts fields;
    fields.texts[10] = "98765";
    FrameObjFieldBarcode field;
    field.SetDocument(&doc_);
    field.SetDataField(10);
    PStr data;
    field.GetBarcodeData(data);
    EXPECT_EQ(Text(data).front(), '[');
    EXPECT_EQ(Text(data).back(), ']');
    // On screen, field 10 shows as the bracketed name "[F10]".
    const std::string name = Text(data);

    field.SetBarcodeOption(1);
    field.GetBarcodeData(data);
    // Option 1 keeps the name but marks it as barcoded.
    EXPECT_EQ(Text(data), "[Barcoded " + name.substr(1));
    EXPECT_FALSE(field.DrawsBars());

    doc_.printPreview = true;
    EXPECT_TRUE(field.DrawsBars());
    doc_.printPreview = false;

    // During output the data is the field's merge text, requested with previewMode true.
    field.ShiftForOutput(1, 0, 0, 0);
    field.GetBarcodeData(data);
    EXPECT_EQ(Text(data), "98765");
    EXPECT_TRUE(fields.asked.back().second);
    field.ShiftForOutput(0, 0, 0, 0);

    // When the field is record-fed, Record() carries the record's text, requested with previewMode
    // false.
    field.SetRecordFed(1);
    EXPECT_EQ(Text(field.Record()), "98765");
    EXPECT_FALSE(fields.asked.back().second);
}

// On the screen of a card that keeps texts of its own a record-fed field
// shows the card's text, whatever record is current; on paper the print
// command chooses.
TEST_F(BarcodeFrames, ACardKeepingItsOwnTextsShowsThemOnTheScreen)
{
    FakeFieldTexts fields;
    fields.texts[10] = "98765";
    fields.samples[10] = "04011";
    FrameObjFieldBarcode field;
    field.SetDocument(&doc_);
    field.SetDataField(10);
    field.SetRecordFed(1);
    PStr data;
    field.GetBarcodeData(data);
    EXPECT_EQ(Text(data), "98765");
    doc_.ownTexts = true;
    field.GetBarcodeData(data);
    // The fake provider returns samples only while preview-only mode is on, so "04011" shows that
    // the frame switched the mode on for this read.
    EXPECT_EQ(Text(data), "04011");
    EXPECT_FALSE(IsPreviewOnlyMode()) << "the card's choice outlived the reading";
    field.ShiftForOutput(1, 0, 0, 0);
    field.GetBarcodeData(data);
    EXPECT_EQ(Text(data), "98765");
    field.ShiftForOutput(0, 0, 0, 0);
    // Printing its samples, the card reads them still.
    SetPreviewOnlyMode(true);
    field.GetBarcodeData(data);
    EXPECT_EQ(Text(data), "04011");
    EXPECT_TRUE(IsPreviewOnlyMode());
    // The mode is global, so it is switched off here to keep it out of later tests.
    SetPreviewOnlyMode(false);
}

TEST_F(BarcodeFrames, ShownAsTextTheDataIsOneLineOverWhatLiesBeneath)
{
    FrameObjBarcode barcode;
    barcode.SetDocument(&doc_);
    barcode.SetBarcodeOption(0);
    barcode.SetFromRect(IntRect{20, 20, 300, 80});
    Dc* dc = doc_.view.dc.get();
    dc->fillRect(IntRect{0, 0, 400, 300}, Brush::Solid(0x00FFFF));
    barcode.DrawContent(dc);
    // The box starts inverted, so the first black pixel sets all four edges.
    IntRect ink{400, 300, 0, 0};
    int yellow = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (PixelIs(doc_.view.image, x, y, kBlack)) {
                ink = IntRect{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
            } else if (PixelIs(doc_.view.image, x, y, 0x00FFFF)) {
                ++yellow;
            }
        }
    }
    // One line of digits at the frame's top-left, and no cell painted
    // behind them.
    EXPECT_GE(ink.left, 20);
    // The ink starts less than 10 pixels right of the frame's left edge at 20, is wider than 60
    // pixels and is under 20 tall, which is one line.
    EXPECT_LT(ink.left, 30);
    EXPECT_GT(ink.right - ink.left, 60);
    EXPECT_LT(ink.bottom - ink.top, 20);
    // At most 2000 of the 120000 pixels lost the fill colour.
    EXPECT_GT(yellow, 400 * 300 - 2000);
}

// ---- read back by a barcode decoder ----

std::string Decode(const QImage& image, const TempDir& dir)
{
    const std::string path = dir.file("frame.png");
    image.save(QString::fromStdString(path));
    QProcess zbar;
    zbar.start("zbarimg", {"-q", "--raw", QString::fromStdString(path)});
    // If zbarimg times out, the returned message matches no expected value, so the comparison
    // fails and shows it.
    if (!zbar.waitForFinished(20000))
        return "(zbarimg did not finish)";
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed().toStdString();
}

bool HaveZbar()
{
    QProcess probe;
    probe.start("zbarimg", {"--version"});
    // The tool counts as present only if "--version" exits with 0 within 5 seconds.
    return probe.waitForFinished(5000) && probe.exitCode() == 0;
}

TEST_F(BarcodeFrames, RenderedFramesDecodeToTheirDataAndToTheCountersValue)
{
    if (!HaveZbar())
        SKIP_FOR_MISSING_TOOL() << "zbarimg is not installed";
    // The content pass draws with the text colour's brush.
    ContentTestDocument doc(dir_.path(), 900, 400);
    doc.Zoom(2, 1);
    doc.view.dc->selectBrush(Brush::Solid(kBlack));

    FrameObjBarcode upc;
    upc.SetDocument(&doc);
    BarcodeRecord rec;
    // The frame's record is read, only its data is changed, and it is written back, so every other
    // field keeps its default.
    BarcodeRecordRead(upc.Record(), &rec);
    PStrFromCStr(rec.data, "03600029145");
    uint8_t bytes[kBarcodeRecordSize];
    BarcodeRecordWrite(rec, bytes);
    upc.SetBarcodeRecord(bytes);
    upc.SetFromRect(IntRect{10, 10, 130, 90});
    upc.DrawContent(doc.view.dc.get());
    // The decoder reports a UPC-A symbol in its EAN-13 form.
    EXPECT_EQ(Decode(doc.view.image, dir_), "0036000291452");

    ContentTestDocument printing(dir_.path(), 900, 400);
    printing.Zoom(2, 1);
    printing.view.dc->selectBrush(Brush::Solid(kBlack));
    FrameObjCounterBarcode counter;
    counter.SetDocument(&printing);
    Settings s(41, 1, 1, 1, 4);
    std::memcpy(s.bytes + kCounterPrefixOffset, "N", 1);
    counter.SetCounterSpec(s.bytes);
    uint8_t code128[kBarcodeRecordSize];
    std::memcpy(code128, counter.Record(), sizeof code128);
    // Code 128 can carry the letter prefix.
    PutU16LE(code128 + kBarcodeSymbologyOffset, kBarcodeCode128);
    counter.SetBarcodeRecord(code128);
    counter.SetBarcodeOption(1);
    counter.SetFromRect(IntRect{10, 10, 130, 90});
    // A count of 1 gives 41 + 1 * 1 = 42; zero-padded to width 4 and prefixed, that is "N0042".
    counter.SetCounterValue(1);
    counter.ShiftForOutput(1, 0, 0, 0);
    counter.DrawContent(printing.view.dc.get());
    counter.ShiftForOutput(0, 0, 0, 0);
    EXPECT_EQ(Decode(printing.view.image, dir_), "N0042");
}

}  // namespace
