/*
 * Checks the stored barcode record's binary layout, the symbology table that maps type numbers to
 * names and routines, and the scaling of a caller's record into a working copy. A seeded random
 * round trip proves that read then write keeps every byte. Fixed offsets pin where each field
 * sits. The scale test shows how num / den multiplies sizes but not device positions, and how
 * values taken from files are bounded before use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "barcode/barcode_fault.h"
#include "barcode/barcode_record.h"
#include "barcode/barcode_record_format.h"
#include "barcode/barcode_scale.h"
#include "barcode/symbology_table.h"
#include "barcode_test_util.h"
#include "foundation/byte_order.h"

namespace {

TEST(BarcodeRecord, RoundTripKeepsEveryByte)
{
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        uint8_t bytes[kBarcodeRecordSize];
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        // The angle is forced to a NaN with a payload, so the round trip must carry its bits
        // rather than a plain NaN.
        PutU64LE(bytes + kBarcodeAngleOffset, 0x7FF4000000000123ull);  // a NaN with a payload
        BarcodeRecord rec;
        BarcodeRecordRead(bytes, &rec);
        uint8_t again[kBarcodeRecordSize];
        BarcodeRecordWrite(rec, again);
        // Reserved bytes and padding must come back too, not only the fields.
        ASSERT_EQ(std::memcmp(bytes, again, kBarcodeRecordSize), 0) << "round " << round;
    }

    BarcodeRecord rec = MakeRecord(kBarcodeEan8, "1234567");
    rec.reserved = 0x5A;
    rec.bounds = {-4, -5, 100, 60};
    rec.centreY = -3;
    rec.captionSize = 12.5;
    uint8_t b[kBarcodeRecordSize] = {};
    BarcodeRecordWrite(rec, b);
    // Fields are read back at fixed little-endian offsets, so a moved or resized field fails here.
    // Byte 0 is 7 for the seven-character data.
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(GetF64LE(b + 256), 72.0);
    EXPECT_EQ(GetI16LE(b + 296), 12);
    EXPECT_EQ(b[304], 0x5A);
    // bounds.bottom, 60, sits at 320.
    EXPECT_EQ(GetI32LE(b + 320), 60);
    EXPECT_EQ(GetI32LE(b + 336), -3);
    // An 8-byte double at offset 340 shows that the layout is packed, not aligned.
    EXPECT_EQ(GetF64LE(b + 340), 12.5);

    PStr name;
    BarcodeTypeName(kBarcodeCode128, name);
    // Record names keep their trailing space.
    EXPECT_EQ(AsString(name), "Code128 ");
    // Type 2 has an empty record name in the table below, and the other types are outside the
    // table; all of them give an empty name.
    for (int16_t type : {int16_t(2), int16_t(0), kBarcodeUnknownType, int16_t(-1), int16_t(32767)}) {
        BarcodeTypeName(type, name);
        EXPECT_EQ(name[0], 0) << type;
    }
}

// The names stored cards' failure boxes start with, the Barcode Info list
// and the messages show stay as they were, each beside the routines of its
// number.
TEST(BarcodeRecord, EverySymbologyNumberHasItsRowWithTheNamesCardsAndTheDialogShow)
{
    const char* const record[] = {"Postnet ", "", "", "", "", "Interleaved ", "Code39 ", "Code128 ",
                                  "UPC-A ", "UPC-E ", "EAN-13 ", "EAN-8 ", "ISBN ", "ISSN ", "Codabar "};
    const char* const list[] = {"PostNet", "FIM A", "FIM B", "FIM C", "HorBars", "InterLeaved2of5", "Code39",
                                "Code128", "UPC A", "UPC E", "EAN 13", "EAN 8", "ISBN", "ISSN", "CodeBar"};
    const char* const message[] = {"POSTNET", "FIM A", "FIM B", "FIM C", "bar pattern", "Interleaved 2 of 5",
                                   "Code 39", "Code 128", "UPC-A", "UPC-E", "EAN-13", "EAN-8", "ISBN", "ISSN",
                                   "Codabar"};
    // A symbology added to the table without its names here fails.
    ASSERT_EQ(std::size(record), size_t(kSymbologyCount));
    ASSERT_EQ(std::size(list), size_t(kSymbologyCount));
    ASSERT_EQ(std::size(message), size_t(kSymbologyCount));
    // Each type from first to last must have a row whose type matches, whose names match the lists
    // by position, and whose draw and measure routines are set.
    for (int16_t type = kBarcodeFirstType; type <= kBarcodeLastType; ++type) {
        const Symbology* row = SymbologyOf(type);
        ASSERT_NE(row, nullptr) << type;
        EXPECT_EQ(row->type, type);
        EXPECT_STREQ(row->recordName, record[type - kBarcodeFirstType]) << type;
        EXPECT_STREQ(row->listName, list[type - kBarcodeFirstType]) << type;
        EXPECT_EQ(BarcodeSymbologyName(type), message[type - kBarcodeFirstType]) << type;
        EXPECT_TRUE(row->draw && row->measure) << type;
    }
    EXPECT_EQ(SymbologyOf(0), nullptr);
    EXPECT_EQ(SymbologyOf(kBarcodeUnknownType), nullptr);
}

TEST(BarcodeScale, RatioScalesTheWorkingCopy)
{
    BarcodeRecord caller = MakeRecord(kBarcodeUpcA, "03600029145");
    caller.bounds = {-4, -4, 101, 77};
    caller.originX = 50;
    BarcodeRecord work;
    // At 1 / 1 the margin is 4 and the half digit is 5.
    ASSERT_TRUE(PrepareWorkingRecord(caller, &work, 1, 1));
    EXPECT_EQ(gBarcodeMargin, 4);
    EXPECT_EQ(gHalfDigit, 5);
    // At 2 / 1 sizes double: margin 8, module 2.0, bar height 144, and bounds.right 101 x 2 = 202.
    ASSERT_TRUE(PrepareWorkingRecord(caller, &work, 2, 1));
    EXPECT_EQ(gBarcodeMargin, 8);
    EXPECT_EQ(work.module, 2.0);
    EXPECT_EQ(work.barHeight, 144.0);
    EXPECT_EQ(work.bounds.right, 202);
    EXPECT_EQ(work.originX, 50);  // positions are device units already
    // At 3 / 2 sizes grow by 1.5: left is -4 x 1.5 = -6, and the margin 4 x 1.5 = 6.
    ASSERT_TRUE(PrepareWorkingRecord(caller, &work, 3, 2));
    EXPECT_EQ(work.bounds.left, -6);
    EXPECT_EQ(work.bounds.bottom, 115);  // 115.5, truncated
    EXPECT_EQ(gBarcodeMargin, 6);

    // Records come from files: no ratio, no NaN angle, no position that
    // overflows when the margin is added.
    EXPECT_FALSE(PrepareWorkingRecord(caller, &work, 1, 0));
    // A negative numerator is refused as well as a zero denominator.
    EXPECT_FALSE(PrepareWorkingRecord(caller, &work, -3, 1));
    caller.angle = std::nan("");
    caller.originX = INT32_MAX;
    // A NaN angle becomes 0, and an origin of INT32_MAX is clamped to 268435456 (2 to the 28th).
    ASSERT_TRUE(PrepareWorkingRecord(caller, &work, 1, 1));
    EXPECT_EQ(work.angle, 0.0);
    EXPECT_EQ(work.originX, 268435456);
    // 450 degrees is brought back to 90.
    caller.angle = 450.0;
    ASSERT_TRUE(PrepareWorkingRecord(caller, &work, 1, 1));
    EXPECT_EQ(work.angle, 90.0);
    // BarcodeTrunc truncates toward zero and clamps infinities to plus or minus 268435456.
    EXPECT_EQ(BarcodeTrunc(-2.9), -2);
    EXPECT_EQ(BarcodeTrunc(-INFINITY), -268435456);
}

}  // namespace
