// The note an import leaves: a sentence for each kind of trouble met,
// in the singular for one and with the count for more, each naming the
// first line it happened on.

#include <gtest/gtest.h>

#include <string>

#include "database/field_table.h"
#include "dbdoc/text_import.h"

namespace {

// n of each kind, the first of each on its own line.
TextImportResult Met(int32_t n)
{
    // Every count is n, and each kind's first line differs (2 to 6), so a sentence that names the
    // wrong line shows which field it misread.
    return {.replaced = n, .firstReplacedLine = 2, .windowsLines = n, .firstWindowsLine = 3, .cut = n,
            .firstCutLine = 4, .firstCutField = 0, .leftOut = n, .firstLeftOutLine = 5, .firstLeftOutColumn = 26,
            .blankLines = n,
            .emptyRecords = n, .firstEmptyLine = 6};
}

// Builds the end of the cut sentence from the field table itself, field 0's name and its most
// length, so the expected text follows any change to that table.
std::string CutField()
{
    char name[kFieldTypeNameSize] = {};
    FieldTypeName(0, name, true, false);
    // The sentence's closing ")." comes from here, so the expected strings go on with "\n" right
    // after it.
    return std::string(name) + " of line 4 of the file, cut to " + std::to_string(FieldMaxLength(0)) + " characters).";
}

// With zero of every kind, no sentence is written, not even an empty line.
TEST(ImportNote, NothingMetSaysNothing) { EXPECT_EQ(ImportNoteText(Met(0)), ""); }

TEST(ImportNote, OneOfEachIsSingular)
{
    // Sentences come in a fixed order: replaced, Windows, cut, left out, blank, empty. They are
    // joined by "\n" with none after the last. The blank-line sentence names no line.
    EXPECT_EQ(ImportNoteText(Met(1)),
              "1 character of the file has no place in the database's character set; it was stored as \"?\" (in "
              "line 2 of the file).\n"
              "1 line of the file is not UTF-8 as the rest of it is; it was read as Windows text (line 3 of the "
              "file).\n"
              "1 field was longer than its database field holds and was cut to fit (the " +
                  CutField() +
                  "\n1 field was left out: no database field takes its column (column 26 of line 5 of the "
                  "file).\n"
                  "1 blank line was skipped: a line without characters is no record.\n"
                  "1 line held nothing but separators and was added as a record with every field empty (line 6 of "
                  "the file).");
}

TEST(ImportNote, MoreAreCounted)
{
    // Two of each switches every sentence to the plural and says "the first" before the line it
    // names.
    EXPECT_EQ(ImportNoteText(Met(2)),
              "2 characters of the file have no place in the database's character set; each was stored as \"?\" "
              "(the first in line 2 of the file).\n"
              "2 lines of the file are not UTF-8 as the rest of it is; they were read as Windows text (the first: "
              "line 3 of the file).\n"
              "2 fields were longer than their database fields hold and were cut to fit (the first: the " +
                  CutField() +
                  "\n2 fields were left out: no database field takes their columns (the first: column 26 of line 5 "
                  "of the file).\n"
                  "2 blank lines were skipped: a line without characters is no record.\n"
                  "2 lines held nothing but separators and were added as records with every field empty (the "
                  "first: line 6 of the file).");
}

}  // namespace
