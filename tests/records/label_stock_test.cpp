// The label-stock layout: its stored form, the built-in layouts, the sheet
// computations and the label-type table over its file.
#include <filesystem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/handle.h"
#include "foundation/paper_table.h"
#include "foundation/program_folder.h"
#include "foundation/win_error.h"
#include "label_table_names.h"
#include "records/label_stock.h"
#include "records/label_stock_file.h"
#include "records/label_stock_merger.h"
#include "records/label_stock_table.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

// Starts from built-in layout 0 and changes only the name and card size, so every other field is
// the laser layout's. This is why such a record passes LabelTypeIsSane in the tests below.
LabelTypeRecord Named(const char* name, double width = 100, double height = 50)
{
    LabelTypeRecord r;
    GetBuiltinLabelType(&r, 0);
    LabelTypeSetName(&r, name);
    r.cardWidth = width;
    r.cardHeight = height;
    return r;
}

// Gives the file form of the records as a string, which ReadFileBytes results can be compared with
// and WriteFileBytes can store.
std::string Bytes(const std::vector<LabelTypeRecord>& records)
{
    const std::vector<uint8_t> b = LabelFileEncode(records);
    return std::string(b.begin(), b.end());
}

// Uses EXPECT rather than ASSERT because the helper returns a value. A failed conversion is
// reported, and the zeroed record is still returned.
PathRecord PathOf(const std::string& file)
{
    PathRecord r{};
    EXPECT_EQ(PathRecordFromPosix(file, &r), 0);
    return r;
}

}  // namespace

TEST(LabelStockRecord, StoredFieldsSitAtTheirOffsetsAndEveryByteSurvivesARoundTrip)
{
    LabelTypeRecord r;
    LabelTypeSetName(&r, "Shipping \xABX\xBB");
    r.cardWidth = 288.5;
    r.cardHeight = 144.25;
    r.topMargin = -36;
    r.leftMargin = 18;
    r.verticalSpacing = 9;
    r.horizontalSpacing = 12;
    r.columns = 3;
    r.rows = 7;
    r.unit = 2;
    r.centering = 1;
    r.centerTop = -5;
    r.centerLeft = 7;
    r.orientation = 2;
    r.sides = 2;
    r.word140 = 1;
    r.paper = 9;
    // The name takes the bytes before offset 64. Six doubles follow at 64..104, three 16-bit
    // counts at 112..116, and 32-bit fields from 120 to 144. Nothing is read at 118..119, between
    // the count at 116 and the field at 120.
    uint8_t b[kLabelTypeSize];
    LabelTypeEncode(r, b);
    // Reading the buffer as a C string relies on LabelTypeSetName having stored a terminator. The
    // bytes 0xAB and 0xBB come through unchanged.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b)), "Shipping \xABX\xBB");
    EXPECT_EQ(GetF64LE(b + 64), 288.5);
    EXPECT_EQ(GetF64LE(b + 72), 144.25);
    EXPECT_EQ(GetF64LE(b + 80), -36.0);
    EXPECT_EQ(GetF64LE(b + 88), 18.0);
    EXPECT_EQ(GetF64LE(b + 96), 9.0);
    EXPECT_EQ(GetF64LE(b + 104), 12.0);
    EXPECT_EQ(GetI16LE(b + 112), 3);
    EXPECT_EQ(GetI16LE(b + 114), 7);
    EXPECT_EQ(GetI16LE(b + 116), 2);
    EXPECT_EQ(GetI32LE(b + 120), 1);
    EXPECT_EQ(GetI32LE(b + 124), -5);
    EXPECT_EQ(GetI32LE(b + 128), 7);
    EXPECT_EQ(GetI32LE(b + 132), 2);
    EXPECT_EQ(GetI32LE(b + 136), 2);
    EXPECT_EQ(GetI32LE(b + 140), 1);
    EXPECT_EQ(GetI32LE(b + 144), 9);

    // Whatever the bytes (a name with no terminator, padding that is not
    // zero, a NaN), decoding and encoding gives them back.
    uint8_t any[kLabelTypeSize];
    for (size_t i = 0; i < kLabelTypeSize; ++i)
        any[i] = uint8_t(i * 37 + 11);
    LabelTypeRecord decoded;
    LabelTypeDecode(any, &decoded);
    uint8_t again[kLabelTypeSize];
    LabelTypeEncode(decoded, again);
    // Bytes go through a decode and an encode unchanged, even for a record that LabelTypeIsSane
    // refuses.
    EXPECT_EQ(std::memcmp(any, again, kLabelTypeSize), 0);
    EXPECT_EQ(LabelTypeName(decoded).size(), kLabelTypeNameMax);
    EXPECT_FALSE(LabelTypeIsSane(decoded));
}

TEST(LabelStockRecord, NamesAreCutTo63CharactersAndSanityBoundsEveryLength)
{
    // An 80-character name keeps its first 63 characters. Byte 63 is the terminator.
    LabelTypeRecord r = Named(std::string(80, 'n').c_str());
    EXPECT_EQ(LabelTypeName(r), std::string(63, 'n'));
    EXPECT_EQ(r.name[63], 0);
    EXPECT_TRUE(LabelTypeIsSane(r));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Every length field gets each bad value in turn through a pointer to member. The value
    // kLabelTypeMaxLength itself passes, while twice that bound fails with either sign.
    for (double LabelTypeRecord::*field :
         {&LabelTypeRecord::cardWidth, &LabelTypeRecord::cardHeight, &LabelTypeRecord::topMargin,
          &LabelTypeRecord::leftMargin, &LabelTypeRecord::verticalSpacing, &LabelTypeRecord::horizontalSpacing}) {
        for (double bad : {nan, inf, -inf, kLabelTypeMaxLength * 2, -kLabelTypeMaxLength * 2}) {
            LabelTypeRecord b = r;
            b.*field = bad;
            EXPECT_FALSE(LabelTypeIsSane(b)) << bad;
        }
        LabelTypeRecord edge = r;
        edge.*field = kLabelTypeMaxLength;
        EXPECT_TRUE(LabelTypeIsSane(edge));
    }
    // A card width of -1 is refused, although the all-zero record below has a width of 0 and is
    // accepted. A margin far below zero is accepted.
    LabelTypeRecord negative = r;
    negative.cardWidth = -1;
    EXPECT_FALSE(LabelTypeIsSane(negative));
    negative = r;
    negative.topMargin = -100;  // a negative margin is a layout a user may type
    EXPECT_TRUE(LabelTypeIsSane(negative));
    // Counts of -1, 101 and 32767 are refused for columns and rows alike. The zero record shows
    // that 0 columns and rows are accepted.
    for (int16_t n : {int16_t(-1), int16_t(101), int16_t(32767)}) {
        LabelTypeRecord b = r;
        b.columns = n;
        EXPECT_FALSE(LabelTypeIsSane(b));
        b = r;
        b.rows = n;
        EXPECT_FALSE(LabelTypeIsSane(b));
    }
    // A new label type starts all zero, and is a layout the file may hold.
    LabelTypeRecord fresh;
    LabelTypeSetName(&fresh, "New Name");
    EXPECT_TRUE(LabelTypeIsSane(fresh));
}

TEST(LabelStockRecord, BuiltinLayoutsFillALetterPageAndCentreWhereTheyStand)
{
    // Index 7 gives the same record as index 0, and a null destination is tolerated without a
    // crash.
    LabelTypeRecord laser, inkjet, other;
    GetBuiltinLabelType(&laser, 0);
    GetBuiltinLabelType(&inkjet, 1);
    GetBuiltinLabelType(&other, 7);
    GetBuiltinLabelType(nullptr, 0);
    EXPECT_EQ(LabelTypeName(laser), "Laser Tessaline #5371");
    EXPECT_EQ(LabelTypeName(inkjet), "InkJet Tessaline #8371");
    EXPECT_TRUE(LabelTypeSame(other, laser));
    for (const LabelTypeRecord& r : {laser, inkjet}) {
        EXPECT_TRUE(LabelTypeIsSane(r));
        // For the laser sheet, two cards of 252 across and five of 144 down leave 108 and 72
        // points. CenterLabelGrid halves these to 54 and 36. The loop expects the same results for
        // the inkjet sheet.
        EXPECT_EQ(r.columns * r.cardWidth + 2 * r.leftMargin, 612.0);
        EXPECT_EQ(r.rows * r.cardHeight + 2 * r.topMargin, 792.0);
        EXPECT_EQ(r.unit, 1);
        EXPECT_EQ(r.sides, 2);
        EXPECT_EQ(r.word140, 1);
        EXPECT_EQ(r.orientation, 0);
        EXPECT_EQ(r.paper, 0);
        double left = -1, top = -1;
        CenterLabelGrid(&r, 612, 792, &left, &top);
        EXPECT_EQ(left, 54.0);
        EXPECT_EQ(top, 36.0);
    }

    LabelTypeRecord spaced = laser;
    spaced.horizontalSpacing = 10;
    spaced.verticalSpacing = 4;
    double left = 0, top = 0;
    // Either output pointer may be null, and the other one is still set.
    CenterLabelGrid(&spaced, 612, 792, &left, nullptr);
    CenterLabelGrid(&spaced, 612, 792, nullptr, &top);
    // Spacing counts only between cards: (612 - (504 + 10)) / 2 = 49 across and (792 - (720 + 16))
    // / 2 = 28 down.
    EXPECT_EQ(left, (612 - (2 * 252 + 10)) / 2.0);
    EXPECT_EQ(top, (792 - (5 * 144 + 4 * 4)) / 2.0);
    // With a null record the outputs are not written, so left keeps the 123 it was given.
    left = 123;
    CenterLabelGrid(nullptr, 612, 792, &left, &top);
    EXPECT_EQ(left, 123);
}

// The shipped sheets: the built-in layouts first, then the common stock,
// each one fitting on the paper it asks for and named once.
TEST(LabelStockRecord, TheShippedFileStartsWithTheBuiltinLayoutsAndEverySheetFitsItsPaper)
{
    const std::string shipped = ReadFileBytes(std::string(TESSALINE_SOURCE_DATA_DIR) + "/Tessaline.dat");
    LabelTypeRecord laser, inkjet;
    GetBuiltinLabelType(&laser, 0);
    GetBuiltinLabelType(&inkjet, 1);
    // The file must hold a whole number of records. Its first two records are the built-in layouts
    // byte for byte.
    ASSERT_EQ(shipped.size() % kLabelTypeSize, 0u);
    EXPECT_EQ(shipped.substr(0, 2 * kLabelTypeSize), Bytes({laser, inkjet}));
    const size_t count = shipped.size() / kLabelTypeSize;
    EXPECT_GE(count, 20u);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        LabelTypeRecord r;
        LabelTypeDecode(reinterpret_cast<const uint8_t*>(shipped.data()) + i * kLabelTypeSize, &r);
        const std::string name = LabelTypeName(r);
        SCOPED_TRACE(name);
        EXPECT_TRUE(LabelTypeIsSane(r));
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0);
        names.push_back(name);
        // Entries of the paper table: Letter or A4, as the name says; the
        // built-in layouts leave the paper alone and are Letter sheets.
        const bool a4 = name.size() > 4 && name.substr(name.size() - 4) == ", A4";
        EXPECT_EQ(r.paper, a4 ? kPaperEntryA4 : i < 2 ? r.paper : kPaperEntryLetter);
        const double pageWidth = a4 ? 595.28 : 612.0;
        const double pageHeight = a4 ? 841.89 : 792.0;
        // The right and bottom edges count spacing between cards only: cols - 1 gaps across and
        // rows - 1 gaps down. The 0.01 tolerance lets a sheet that fills its page exactly pass
        // despite rounding in sizes such as 595.28.
        const double right = r.leftMargin + r.columns * r.cardWidth + (r.columns - 1) * r.horizontalSpacing;
        const double bottom = r.topMargin + r.rows * r.cardHeight + (r.rows - 1) * r.verticalSpacing;
        EXPECT_LE(right, pageWidth + 0.01);
        EXPECT_LE(bottom, pageHeight + 0.01);
    }
}

// The shipped file is what the tool makes of the sheet table, so that the
// table stays the one place to change.
TEST(LabelStockRecord, TheShippedFileIsBuiltFromTheSheetTable)
{
    TempDir dir;
    const std::string table = std::string(TESSALINE_SOURCE_DATA_DIR) + "/../tools/samples/label-stock.txt";
    // The build from the table must match the shipped file exactly, so any edit to the table needs
    // the data file rebuilt.
    ASSERT_EQ(Shell(dir, "\"$T\" label-stock build '" + table + "' out.dat"), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("out.dat")),
              ReadFileBytes(std::string(TESSALINE_SOURCE_DATA_DIR) + "/Tessaline.dat"));
    // A faulty line is refused with its place and nothing is written.
    WriteFileBytes(dir.file("bad.txt"), "Too small\tin\t0\t1\t0\t0\t0\t0\t1\t1\t1\tLetter\n");
    // The error text must name the file and its first line as "bad.txt:1:".
    EXPECT_NE(Shell(dir, "\"$T\" label-stock build bad.txt bad.dat 2>err.txt"), 0);
    EXPECT_NE(ReadFileBytes(dir.file("err.txt")).find("bad.txt:1:"), std::string::npos);
    // So is a sheet whose labels run off its paper, naming the row; one
    // that fills its paper exactly is built.
    WriteFileBytes(dir.file("off.txt"), "Fits\tmm\t105\t37\t0.5\t0\t0\t0\t2\t8\t1\tA4\n"
                                        "Too tall\tmm\t99.1\t67.7\t0\t0\t0\t0\t2\t8\t1\tA4\n");
    // Only the second line is named, in the form file, line, then quoted name. The build fails as
    // a whole, so no output file appears.
    EXPECT_NE(Shell(dir, "\"$T\" label-stock build off.txt off.dat 2>err.txt"), 0);
    EXPECT_NE(ReadFileBytes(dir.file("err.txt")).find("off.txt:2: \"Too tall\": the labels take"), std::string::npos)
        << ReadFileBytes(dir.file("err.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("off.dat")));
    // This sheet fills A4 exactly (two labels of 105 mm make A4's 210 mm width) and is still
    // built.
    WriteFileBytes(dir.file("fits.txt"), "Fits\tmm\t105\t37\t0\t0\t0\t0\t2\t8\t1\tA4\n");
    EXPECT_EQ(Shell(dir, "\"$T\" label-stock build fits.txt fits.dat"), 0);
}

// A sheet stored by an earlier version with the A4 code where the paper
// table's entry belongs (entry 9 is Ledger) is read on A4 when it is a
// shipped sheet in every other byte; other sheets keep what they say, and
// the file is not written by reading it.
TEST(LabelStockRecord, AShippedSheetStoredWithTheA4CodeIsReadOnA4)
{
    // TESSALINE_DATA_DIR points at the source data while the table reads, and it is put back at
    // the end.
    const std::string data = std::string(TESSALINE_SOURCE_DATA_DIR);
    const char* before = std::getenv("TESSALINE_DATA_DIR");
    const std::string kept = before ? before : "";
    ::setenv("TESSALINE_DATA_DIR", data.c_str(), 1);
    std::vector<LabelTypeRecord> shipped;
    const std::string bytes = ReadFileBytes(data + "/Tessaline.dat");
    int32_t bad = 0;
    ASSERT_EQ(LabelFileDecode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &shipped, &bad),
              LabelFileStatus::kOk);
    const auto a4 = std::find_if(shipped.begin(), shipped.end(),
                                 [](const LabelTypeRecord& r) { return r.paper == kPaperEntryA4; });
    ASSERT_NE(a4, shipped.end());
    // There are three variants with the stored paper 9. One is a shipped sheet identical in every
    // other byte, one differs only in name, and one only in top margin. Only the first is read on
    // A4.
    LabelTypeRecord old = *a4, ledger = *a4, changed = *a4;
    old.paper = ledger.paper = changed.paper = 9;
    LabelTypeSetName(&ledger, "My ledger sheet");
    changed.topMargin += 1;

    TempDir dir;
    const std::string file = dir.file("Tessaline.dat");
    const std::string stored = Bytes({old, ledger, changed});
    WriteFileBytes(file, stored);
    const PathRecord path = PathOf(file);
    CDBLabel table;
    ASSERT_TRUE(table.OpenLabelFile(&path) && table.ReadAll());
    EXPECT_EQ(table.GetLabelType(0)->paper, kPaperEntryA4);
    EXPECT_EQ(table.GetLabelType(1)->paper, 9);
    EXPECT_EQ(table.GetLabelType(2)->paper, 9);
    // Correcting the first record happens only in memory. The file keeps exactly what was stored.
    EXPECT_EQ(ReadFileBytes(file), stored);
    if (before)
        ::setenv("TESSALINE_DATA_DIR", kept.c_str(), 1);
    else
        ::unsetenv("TESSALINE_DATA_DIR");
}

TEST(LabelStockGrid, CellsAreReadWithinTheGridAndSkippedOnesCounted)
{
    // A null handle and a zero-size handle both read as 1 for any cell and count no cells.
    EXPECT_EQ(LabelGridGetCell(nullptr, 0, 0), 1);
    EXPECT_EQ(LabelGridCountCells(nullptr), 0);
    HandleOwner empty(HandleNew(0));
    EXPECT_EQ(LabelGridGetCell(empty.get(), 0, 0), 1);
    EXPECT_EQ(LabelGridCountCells(empty.get()), 0);

    // Three across (inner), two down (outer).
    HandleOwner grid(HandleNew(kLabelGridHeaderSize + 6 * 4));
    uint8_t* p = HandleData<uint8_t>(grid.get());
    PutI32LE(p, 6);
    PutI32LE(p + 4, 3);
    PutI32LE(p + 8, 2);
    const int32_t cells[6] = {0, 1, 0, 1, 1, 7};
    for (int i = 0; i < 6; ++i)
        PutI32LE(p + 12 + 4 * i, cells[i]);
    EXPECT_EQ(LabelGridGetCell(grid.get(), 0, 0), 0);
    EXPECT_EQ(LabelGridGetCell(grid.get(), 0, 2), 0);
    EXPECT_EQ(LabelGridGetCell(grid.get(), 1, 2), 7);
    // A row index of 2 or a column index of 3 is past the grid, as is any negative index. Each
    // reads as the same 1 as an empty grid.
    for (auto [a, b] : {std::pair{2, 0}, {0, 3}, {-1, 0}, {0, -1}})
        EXPECT_EQ(LabelGridGetCell(grid.get(), a, b), 1);
    // The result 2 matches the two zero cells. The cells holding 1 and 7 are not counted.
    EXPECT_EQ(LabelGridCountCells(grid.get()), 2);

    // Counts the handle cannot hold, or that are not positive, make the
    // grid empty rather than reach outside it.
    PutI32LE(p + 8, 1000000);
    EXPECT_EQ(LabelGridGetCell(grid.get(), 1, 2), 1);
    EXPECT_EQ(LabelGridCountCells(grid.get()), 0);
    PutI32LE(p + 4, -3);
    PutI32LE(p + 8, -2);
    EXPECT_EQ(LabelGridCountCells(grid.get()), 0);
}

TEST(LabelStockFile, WholeRecordsAreReadAndDamageIsRefusedWhole)
{
    const std::vector<LabelTypeRecord> two = {Named("one"), Named("two")};
    const std::vector<uint8_t> bytes = LabelFileEncode(two);
    std::vector<LabelTypeRecord> out;

    std::vector<uint8_t> longer = bytes;
    // kLabelTypeSize is 168 here (400 - 64 = 2 × 168). A trailing piece shorter than a record is
    // dropped, not refused.
    longer.resize(400, 0xEE);  // 2 records and 64 bytes that are not one
    ASSERT_EQ(LabelFileDecode(longer.data(), longer.size(), &out), LabelFileStatus::kOk);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(LabelTypeSame(out[1], two[1]));
    // A null buffer of length zero decodes to an empty list, and earlier contents of out are
    // cleared.
    EXPECT_EQ(LabelFileDecode(nullptr, 0, &out), LabelFileStatus::kOk);
    EXPECT_TRUE(out.empty());

    std::vector<uint8_t> damaged = bytes;
    PutF64LE(damaged.data() + kLabelTypeSize + kLabelTypeCardWidthOffset, std::nan(""));
    int32_t bad = -1;
    out = two;
    // A NaN width in the second record fails the whole file. The bad index is 1 and out is
    // emptied, although it held two records before.
    EXPECT_EQ(LabelFileDecode(damaged.data(), damaged.size(), &out, &bad), LabelFileStatus::kBadRecord);
    EXPECT_EQ(bad, 1);
    EXPECT_TRUE(out.empty());

    damaged = bytes;
    // Unlike LabelTypeDecode on one record, the file decoder refuses a name with no terminator in
    // its whole field. The record reported is 0.
    std::memset(damaged.data(), 'x', kLabelTypeNameSize);
    EXPECT_EQ(LabelFileDecode(damaged.data(), damaged.size(), &out, &bad), LabelFileStatus::kBadRecord);
    EXPECT_EQ(bad, 0);

    std::vector<uint8_t> huge((kLabelFileMaxRecords + 1) * kLabelTypeSize);
    // kTooMany comes from the record count alone. The zero-filled records are never read.
    EXPECT_EQ(LabelFileDecode(huge.data(), huge.size(), &out), LabelFileStatus::kTooMany);
}

TEST(LabelStockTable, ReadsEditsAndSavesOnlyWhatChanged)
{
    TempDir dir;
    const std::string file = dir.file("Tessaline.dat");
    const PathRecord path = PathOf(file);
    // The 64-byte tail after the three records is read past, and is dropped by the first save.
    std::string stored = Bytes({Named("b"), Named("a"), Named("c")});
    stored += std::string(64, '\x55');
    WriteFileBytes(file, stored);

    {
        CDBLabel table;
        ASSERT_EQ(table.OpenLabelFile(&path), 1);
        ASSERT_EQ(table.ReadAll(), 1);
        EXPECT_EQ(Names(table), (std::vector<std::string>{"b", "a", "c"}));
        EXPECT_FALSE(table.IsChanged());
        // WriteAll gives 0 both when nothing changed and when saving fails. HasPendingError tells
        // the two apart.
        EXPECT_EQ(table.WriteAll(), 0);  // nothing changed: nothing written
        EXPECT_EQ(ReadFileBytes(file), stored);
        EXPECT_FALSE(table.HasPendingError());

        int32_t selected = 0;
        // The sort returns the new index of the selected record. "b" was at 0 and is at 1 after
        // sorting.
        EXPECT_EQ(table.SortLabelTypes(&selected), 1);
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(Names(table), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_TRUE(table.IsChanged());

        // Inserting at index n places the record after n, -1 puts it first and 99 appends it. From
        // a, b, c these three steps give first, a, after a, b, c, last.
        EXPECT_TRUE(table.InsertLabelType(0, Named("after a")));
        EXPECT_TRUE(table.InsertLabelType(-1, Named("first")));
        EXPECT_TRUE(table.InsertLabelType(99, Named("last")));
        EXPECT_TRUE(table.SetLabelType(2, Named("A", 10, 20)));
        EXPECT_TRUE(table.DeleteLabelType(3));
        // Set 2, delete 3 and swap 0 with 4 give last, a, A, c, first. The index 5 is then one
        // past the end, so the next three calls are refused.
        EXPECT_TRUE(table.SwapLabelTypes(0, 4));
        EXPECT_FALSE(table.DeleteLabelType(5));
        EXPECT_FALSE(table.SetLabelType(-1, Named("x")));
        EXPECT_FALSE(table.SwapLabelTypes(0, 5));
        EXPECT_EQ(Names(table), (std::vector<std::string>{"last", "a", "A", "c", "first"}));
        // Names compare by byte value, so "A" sorts before "a".
        EXPECT_LT(table.CompareLabelTypes(2, 1), 0);  // case counts: 'A' < 'a'
        EXPECT_EQ(table.WriteAll(), 1);
        EXPECT_FALSE(table.IsChanged());
        EXPECT_EQ(table.WriteAll(), 0);
        // Still open on the new file: a later save goes there too.
        EXPECT_TRUE(table.DeleteLabelType(0));
        EXPECT_EQ(table.WriteAll(), 1);
    }
    const std::string saved = ReadFileBytes(file);
    EXPECT_EQ(saved.size(), 4 * kLabelTypeSize);  // the trailing 64 bytes are gone
    CDBLabel again;
    ASSERT_EQ(again.OpenLabelFile(&path), 1);
    ASSERT_EQ(again.ReadAll(), 1);
    EXPECT_EQ(Names(again), (std::vector<std::string>{"a", "A", "c", "first"}));
    EXPECT_EQ(again.GetLabelType(1)->cardWidth, 10);
    LabelTypeRecord copy;
    // The copying overload returns false for index 4, one past the count. The pointer overload
    // gives null for -1.
    EXPECT_FALSE(again.GetLabelType(4, &copy));
    EXPECT_EQ(again.GetLabelType(-1), nullptr);
}

TEST(LabelStockTable, SortKeepsTheSelectedRecordAndOrdersEqualNamesSafely)
{
    TempDir dir;
    const PathRecord path = PathOf(dir.file("Tessaline.dat"));
    CDBLabel table;
    ASSERT_EQ(table.CreateLabelFile(&path), 1);
    ASSERT_EQ(table.ReadAll(), 1);
    const char* names[] = {"pear", "apple", "fig", "apple", "Zest", "kiwi", "fig"};
    // On an empty table, GetCount() - 1 is -1, which inserts first. After that it is the last
    // index, so each later insert appends. Widths run from 10 upward, so kiwi has width 15.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(table.InsertLabelType(table.GetCount() - 1, Named(names[i], 10 + i)));
    int32_t selected = 5;  // kiwi
    table.SortLabelTypes(&selected);
    // The capital Z sorts before every lowercase name. Equal names end up next to each other.
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Zest", "apple", "apple", "fig", "fig", "kiwi", "pear"}));
    EXPECT_EQ(table.GetLabelType(selected)->cardWidth, 15);
    int32_t outside = 42;
    // A selection outside the table comes back unchanged. A null selection makes the sort return
    // -1.
    EXPECT_EQ(table.SortLabelTypes(&outside), 42);
    EXPECT_EQ(table.SortLabelTypes(nullptr), -1);
}

TEST(LabelStockTable, AMissingFileIsPendingUntilCreatedAndNeverEmptiedByCreate)
{
    TempDir dir;
    const std::string file = dir.file("Tessaline.dat");
    const PathRecord path = PathOf(file);
    CDBLabel table;
    // Opening a missing file returns 0 and leaves a kFile error with the not-found cause. Reads
    // and edits are refused until the file is created.
    EXPECT_EQ(table.OpenLabelFile(&path), 0);
    EXPECT_EQ(table.PendingError().kind, LabelErrorKind::kFile);
    EXPECT_EQ(table.PendingError().cause, kErrFileNotFound);
    EXPECT_EQ(table.ReadAll(), 0);
    EXPECT_FALSE(table.InsertLabelType(0, Named("x")));
    ASSERT_EQ(table.CreateLabelFile(&path), 1);
    EXPECT_FALSE(table.HasPendingError());
    ASSERT_EQ(table.ReadAll(), 1);  // an empty file is an empty table
    EXPECT_EQ(table.GetCount(), 0);
    // A second open on a table that is already open returns 0 but records no error.
    EXPECT_EQ(table.OpenLabelFile(&path), 0);  // already open
    EXPECT_FALSE(table.HasPendingError());

    const std::string one = Bytes({Named("kept")});
    WriteFileBytes(dir.file("other.dat"), one);
    const PathRecord other = PathOf(dir.file("other.dat"));
    CDBLabel create;
    // CreateLabelFile on an existing file opens it as it is, without truncating it.
    ASSERT_EQ(create.CreateLabelFile(&other), 1);
    ASSERT_EQ(create.ReadAll(), 1);
    EXPECT_EQ(Names(create), (std::vector<std::string>{"kept"}));

    CDBLabel noPath;
    PathRecord blank{};
    // A blank path and a null path both fail quietly, with no pending error.
    EXPECT_EQ(noPath.OpenLabelFile(&blank), 0);
    EXPECT_EQ(noPath.OpenLabelFile(nullptr), 0);
    EXPECT_FALSE(noPath.HasPendingError());
}

TEST(LabelStockTable, ADamagedFileIsRefusedAndLeftAlone)
{
    TempDir dir;
    const std::string file = dir.file("Tessaline.dat");
    const PathRecord path = PathOf(file);
    LabelTypeRecord wild = Named("wild");
    // Thirty thousand columns fail the sanity check. The error's cause is 1, the index of that
    // record, and the table stays empty and refuses edits and saves.
    wild.columns = 30000;
    const std::string stored = Bytes({Named("fine"), wild});
    WriteFileBytes(file, stored);
    {
        CDBLabel table;
        ASSERT_EQ(table.OpenLabelFile(&path), 1);
        EXPECT_EQ(table.ReadAll(), 0);
        EXPECT_EQ(table.PendingError().kind, LabelErrorKind::kDamaged);
        EXPECT_EQ(table.PendingError().cause, 1);
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_FALSE(table.InsertLabelType(0, Named("new")));
        EXPECT_EQ(table.WriteAll(), 0);
    }
    EXPECT_EQ(ReadFileBytes(file), stored);
}

TEST(LabelStockTable, AFailedSaveKeepsTheOldFileAndRefusesFromThenOn)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "mkdir stock"), 0);
    const PathRecord path = PathOf(dir.file("stock/Tessaline.dat"));
    const std::string stored = Bytes({Named("old")});
    WriteFileBytes(dir.file("stock/Tessaline.dat"), stored);
    CDBLabel table;
    ASSERT_EQ(table.OpenLabelFile(&path), 1);
    ASSERT_EQ(table.ReadAll(), 1);
    ASSERT_TRUE(table.InsertLabelType(0, Named("new")));
    // The folder goes away under the open file: no new file can be made
    // beside the old one.
    ASSERT_EQ(Shell(dir, "mv stock moved"), 0);
    // After a failed save the error stays, even once the folder is back. Later edits and saves are
    // refused, and the old file keeps its bytes.
    EXPECT_EQ(table.WriteAll(), 0);
    EXPECT_EQ(table.PendingError().kind, LabelErrorKind::kFile);
    EXPECT_FALSE(table.SetLabelType(0, Named("later")));
    ASSERT_EQ(Shell(dir, "mv moved stock"), 0);
    EXPECT_EQ(table.WriteAll(), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("stock/Tessaline.dat")), stored);
}

TEST(LabelStockTable, TheFileLivesInTheProgramFolder)
{
    TempDir dir;
    SetProgramFolderForTesting(dir.path());
    PathRecord path{};
    // GetLabelFilePath returns 0 on success, unlike the table's opens, which return 1.
    ASSERT_EQ(GetLabelFilePath(&path), 0);
    EXPECT_EQ(PathRecordToPosix(path), dir.path() + "/Tessaline.dat");
    SetProgramFolderForTesting("");
}

TEST(LabelStockMerger, OnlySheetsNewSinceTheLastShippedFileJoinTheUsersTable)
{
    TempDir dir;
    const std::string users = dir.file("Tessaline.dat"), shipped = dir.file("new.dat"), base = dir.file("old.dat");
    // The user removed "b", renamed "c" to "my c" and made "own".
    WriteFileBytes(base, Bytes({Named("a"), Named("b"), Named("c")}));
    WriteFileBytes(users, Bytes({Named("a"), Named("my c"), Named("own")}));
    WriteFileBytes(shipped, Bytes({Named("a"), Named("b"), Named("c"), Named("d")}));
    LabelStockMerger merger;
    ASSERT_EQ(merger.Merge("Tessaline.dat", shipped, users, base), 0);
    const PathRecord path = PathOf(users);
    {
        CDBLabel table;
        ASSERT_EQ(table.OpenLabelFile(&path), 1);
        ASSERT_EQ(table.ReadAll(), 1);
        EXPECT_EQ(Names(table), (std::vector<std::string>{"a", "my c", "own", "d"}));
    }

    // Without a base (a folder an older version seeded) every sheet the
    // table lacks is new; a file of another name is left alone.
    ASSERT_EQ(merger.Merge("Other.dat", shipped, users, ""), 0);
    // With no base, shipped sheets missing from the table by name (b and c) are appended in
    // shipped order. The d added earlier is not added twice.
    ASSERT_EQ(merger.Merge("Tessaline.dat", shipped, users, ""), 0);
    {
        CDBLabel all;
        ASSERT_EQ(all.OpenLabelFile(&path), 1);
        ASSERT_EQ(all.ReadAll(), 1);
        EXPECT_EQ(Names(all), (std::vector<std::string>{"a", "my c", "own", "d", "b", "c"}));
    }
    // A damaged or missing shipped file is refused and changes nothing.
    const std::string before = ReadFileBytes(users);
    // Five bytes after a whole record make the shipped file damaged for the merger. The same goes
    // for a missing file, and either way the user's file stays byte for byte as it was.
    WriteFileBytes(shipped, Bytes({Named("e")}) + "short");
    EXPECT_NE(merger.Merge("Tessaline.dat", shipped, users, base), 0);
    EXPECT_NE(merger.Merge("Tessaline.dat", dir.file("none.dat"), users, base), 0);
    EXPECT_EQ(ReadFileBytes(users), before);
}
