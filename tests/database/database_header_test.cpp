/*
 * Tests how a database file's fixed-size header is created, read, written back and checked.
 * Reading with the create flag set turns an empty file into a 6000-byte database: the header
 * followed by 0x70 filler. A non-empty file shorter than 6000 bytes is refused with an alert and
 * left as it was. Reading and writing keep the caller's file position. CheckDatabaseHeader answers
 * 0 when the header is accepted, 1 when it is refused and 2 when the user agrees to a recovery.
 * The last test round-trips a sort order through its 8-byte stored form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/database_header.h"
#include "database/record_file_format.h"
#include "foundation/byte_order.h"
#include "db_test_util.h"
#include "foundation/file_io.h"
#include "support/alert_capture.h"
#include "support/temp_dir.h"

namespace {

// Opening with FileOpenAlways makes the file when it is absent, so each test starts from an empty
// file. A failed open is only a non-fatal expectation, so the test still goes on with whatever
// handle is returned.
FileHandle OpenRw(const std::string& path)
{
    PathRecord record;
    PathRecordFromPosix(path, &record);
    FileHandle file = kNoFile;
    EXPECT_EQ(FileOpenAlways(&record, kFileReadWrite, &file), 0);
    return file;
}

TEST(DatabaseHeader, NewDatabaseIsSixThousandBytesWithTheCreationValues)
{
    TempDir dir;
    AlertCapture capture;
    uint8_t header[kDbHeaderSize] = {};
    // The preferences are set before the read because creation copies them into the new header.
    // The Fast Find and verification values set here show up at kFastFind and kVerification in the
    // checks below.
    SetDefaultPreferences(header);
    PutU16LE(header + dbh::kPrefFastFind, 1);
    PutU16LE(header + dbh::kPrefVerification, 1);
    FileHandle file = OpenRw(dir.file("new.dqx"));
    EXPECT_EQ(ReadDatabaseHeader(file, header, true), 6000);
    FileClose(file);

    const std::vector<uint8_t> bytes = FileBytes(dir.file("new.dqx"));
    ASSERT_EQ(bytes.size(), 6000u);
    // Every byte from the end of the header up to 6000 must be the 0x70 filler.
    for (size_t i = kDbHeaderSize; i < 6000; ++i)
        ASSERT_EQ(bytes[i], 0x70) << i;
    // The signature starts at byte 12, the same byte the check test overwrites to make a foreign
    // file.
    EXPECT_EQ(std::memcmp(bytes.data() + 12, "bdXQ1_XQ", 8), 0);
    EXPECT_EQ(GetU32LE(&bytes[dbh::kVersion]), 5u);
    EXPECT_EQ(GetU32LE(&bytes[dbh::kFormatMark]), 200u);
    EXPECT_EQ(bytes[dbh::kVerification], 1);
    EXPECT_EQ(bytes[dbh::kCategoryFlags], 1);
    EXPECT_EQ(bytes[dbh::kCategoryFlags + 1], 0);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kBrowseColumn]), 1);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kBrowseFieldId]), 3);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kEntryOrder]), 1);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kEntryOrder + 2]), 0);  // Fast Find is on
    EXPECT_EQ(GetU16LE(&bytes[dbh::kEntryOrder + 40]), 21);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kExportOrder + 2]), 2);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kReportOrder + 40]), 21);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kSortSpec]), 3);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kSortSpec + 2]), 0xFFFF);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kQueryField]), 1);
    EXPECT_EQ(bytes[dbh::kQueryOperator], 0xFF);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[dbh::kCustomNames + 5 * 32]), "..........");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[dbh::kCategoryNames]), "Selected");
    EXPECT_EQ(bytes[dbh::kCategoryNames + 32], 0);
    EXPECT_EQ(GetU16LE(&bytes[dbh::kPrefDeleteIndex]), 1);
    EXPECT_EQ(GetU32LE(&bytes[dbh::kFastFind]), 1u);
    EXPECT_TRUE(capture.boxes().empty());
}

TEST(DatabaseHeader, ShortFileThatIsNotEmptyIsTooShortAndLeftAlone)
{
    TempDir dir;
    AlertCapture capture;
    // At 4200 bytes the file is neither empty nor long enough, so it is not created over and the
    // read returns -1.
    const std::vector<uint8_t> partial(4200, 0x41);
    WriteFileBytes(dir.file("short.dqx"), partial);
    uint8_t header[kDbHeaderSize] = {};
    FileHandle file = OpenRw(dir.file("short.dqx"));
    EXPECT_EQ(ReadDatabaseHeader(file, header, true), -1);
    FileClose(file);
    // What is wrong, not "damaged, reopen", which can't help.
    EXPECT_EQ(capture.lastText(),
              "The file is too short to be a database: it holds 4200 bytes, and a database holds at least 6000.");
    EXPECT_EQ(capture.boxes().back().caption, "Orvane Messages");
    EXPECT_EQ(FileBytes(dir.file("short.dqx")), partial);
}

TEST(DatabaseHeader, ReadWriteKeepsUnsetBytesAndFilePosition)
{
    TempDir dir;
    std::vector<uint8_t> bytes(6100);
    // The pattern i*7+3 keeps the header area from looking like filler: for example, byte 5000
    // holds 187, not 0x70.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    WriteFileBytes(dir.file("any.dqx"), bytes);
    FileHandle file = OpenRw(dir.file("any.dqx"));
    // The position is set past 6000 so the test can see that neither call leaves the file pointer
    // moved.
    FileSeek(file, kSeekStart, 6050);
    uint8_t header[kDbHeaderSize];
    ASSERT_EQ(ReadDatabaseHeader(file, header, false), 6000);
    uint32_t position = 0;
    FileTell(file, &position);
    EXPECT_EQ(position, 6050u);
    EXPECT_EQ(WriteDatabaseHeader(file, header, true), 6000);
    FileTell(file, &position);
    EXPECT_EQ(position, 6050u);
    FileClose(file);
    const std::vector<uint8_t> after = FileBytes(dir.file("any.dqx"));
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + kDbHeaderSize, after.begin()));
    // The write pads the space after the header with 0x70, even where the file held other bytes.
    EXPECT_EQ(after[5000], 0x70);
    // Bytes past 6000 belong to records, and the write leaves them as they were.
    EXPECT_EQ(after[6099], bytes[6099]);
}

TEST(DatabaseHeader, CheckRefusesForeignOldAndNewFilesAndAsksAboutDamage)
{
    AlertCapture capture;
    uint8_t header[kDbHeaderSize] = {};
    SetDefaultPreferences(header);
    InitDatabaseHeader(header);
    EXPECT_EQ(CheckDatabaseHeader(header), 0);

    PutU32LE(header + dbh::kVersion, 4);
    EXPECT_EQ(CheckDatabaseHeader(header), 1);
    EXPECT_EQ(capture.lastText(), "DataBase version is old.");
    PutU32LE(header + dbh::kVersion, 6);
    EXPECT_EQ(CheckDatabaseHeader(header), 1);
    EXPECT_EQ(capture.lastText(), "DataBase version is too new.");
    PutU32LE(header + dbh::kVersion, 5);

    // Only the data mark is changed, so the answer 2 comes from that check alone.
    PutU32LE(header + dbh::kDataMark, 0xFFFFFFFF);
    EXPECT_EQ(CheckDatabaseHeader(header), 2);
    EXPECT_EQ(capture.lastText(), "Database is damaged. Recover Database ?");
    // Cancelling the recovery question turns the damage case into a plain refusal.
    capture.answer(kIdCancel);
    EXPECT_EQ(CheckDatabaseHeader(header), 1);

    header[12] = 'x';
    EXPECT_EQ(CheckDatabaseHeader(header), 1);
    EXPECT_EQ(capture.lastText(), "This File is not DataBase file.");
}

TEST(DatabaseHeader, SortSpecIdsOutsideTheBodyFieldsCountAsNone)
{
    uint8_t bytes[8];
    SortSpec order;
    // Field 0 is left unset, so its default of 3 is also stored and loaded back.
    order.fields[1] = 23;
    // The id 900 is kept through the round trip but FieldAt reports it as -1, the same as no
    // field.
    order.fields[2] = 900;
    order.bulkMail = 2;
    order.descending = 1;
    StoreSortSpec(order, bytes);
    EXPECT_EQ(LoadSortSpec(bytes), order);
    EXPECT_EQ(order.FieldAt(0), 3);
    EXPECT_EQ(order.FieldAt(1), 23);
    EXPECT_EQ(order.FieldAt(2), -1);
}

}  // namespace
