#include <gtest/gtest.h>

#include "database/field_table.h"
#include "database/merge_text.h"
#include "db_test_util.h"
#include "support/alert_capture.h"
#include "support/temp_dir.h"

namespace {

DataFile* g_current = nullptr;
DataFile* Current() { return IsCurrentDatabaseSuppressed() ? nullptr : g_current; }

std::string Merged(int32_t field, bool keepEmpty = false)
{
    char text[256];
    GetMergeFieldText(field, text, keepEmpty);
    return text;
}

TEST(MergeText, DatabaseFieldsPreviewTextsAndNames)
{
    TempDir dir;
    AlertCapture capture;
    DatabaseSession db;
    ASSERT_TRUE(db.Create(DbPath(dir.file("m.dqx"))));
    FillCurrent(db.Data(), {{kFieldDate, "20240131"}, {kFieldCity, "Boston  "}, {kFieldZipCode, "02134"}});
    db.Data().AddRecord(false, true);
    SetMergeDatabaseLookup(&Current);
    g_current = &db.Data();
    SetFieldPreviewText(kFieldCity, "Preview City ");
    SetFieldPreviewText(kFieldAddress1, "7 Elm Road");
    SetFieldPreviewText(kFieldZipCode, "12345-6789");

    EXPECT_EQ(Merged(kFieldCity), "Boston");
    EXPECT_EQ(Merged(kFieldDate), "01/31/2024");
    EXPECT_EQ(Merged(kFieldPostalDigits), "02134");
    EXPECT_EQ(Merged(kFieldFirstName), "FirstName");  // empty: the field's name
    EXPECT_EQ(Merged(kFieldFirstName, true), "");
    SetNoDatabaseFlag(true);  // merge texts still see the database
    EXPECT_EQ(Merged(kFieldCity), "Boston");
    SetNoDatabaseFlag(false);

    SetPreviewOnlyMode(true);
    EXPECT_EQ(Merged(kFieldCity), "Preview City");
    EXPECT_EQ(Merged(kFieldPostalDigits), "12345678907");
    EXPECT_EQ(Merged(kFieldDeliveryPoint), "07");
    char text[256];
    GetPreviewFieldText(77, false, text);
    EXPECT_STREQ(text, "[???]");
    // Only a record's empty field stays empty on a printed card; a sample
    // text that is empty shows the field's name there too.
    EXPECT_EQ(Merged(kFieldFirstName, true), "FirstName");
    SetPreviewOnlyMode(false);

    const bool previous = SetShowFieldNames(true);
    EXPECT_EQ(Merged(kFieldCity), "[City]");
    SetShowFieldNames(previous);
    SetMergeDatabaseLookup(nullptr);
    for (int32_t id : {kFieldCity, kFieldAddress1, kFieldZipCode})
        SetFieldPreviewText(id, "");
}

// The postal digits stand only for a US ZIP code (5, 9 or 11 digits, with
// nothing but spaces and hyphens between them) of an address in the United
// States or of no country; anything else gets none.
TEST(MergeText, PostalDigitsOnlyForAUsZipCodeOfAUsAddress)
{
    SetFieldPreviewText(kFieldAddress1, "9287 Lakeview Rd");
    const auto digits = [](const char* zip, const char* country) {
        SetFieldPreviewText(kFieldZipCode, zip);
        SetFieldPreviewText(kFieldCountry, country);
        char text[256];
        GetPreviewFieldText(kFieldPostalDigits, false, text);
        return std::string(text);
    };
    EXPECT_EQ(digits("10587", ""), "10587");
    EXPECT_EQ(digits("10587-1234", "USA"), "10587123487");
    EXPECT_EQ(digits("10587 1234 56", "usa"), "10587123456");
    for (const char* country : {"US", "u.s.", "U.S.A.", " United States ", "UNITED STATES OF AMERICA"})
        EXPECT_EQ(digits("10587", country), "10587") << country;
    for (const char* country : {"Canada", "USSR", "Australia", "United Kingdom", "usa usa"})
        EXPECT_EQ(digits("10587", country), "") << country;
    for (const char* zip : {"", "1058", "105871", "10587-123", "10587-12345", "10587-1234-5", "10587-1234-567",
                            "K1A 0S5", "1058A", "NY 10587", "10587/1234"})
        EXPECT_EQ(digits(zip, ""), "") << zip;
    for (int32_t id : {kFieldAddress1, kFieldZipCode, kFieldCountry})
        SetFieldPreviewText(id, "");
}

}  // namespace
