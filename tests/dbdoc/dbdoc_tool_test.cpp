// tessaline-tool dbdoc, run as a program: a database exported, imported
// into another and dumped equal; a split merged back; bad arguments.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/contact_exports.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

TEST(DbDocTool, ExportImportSplitAndMergeKeepEveryRecord)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "\"$T\" db new a.dqx && \"$T\" db fill a.dqx 300 --seed 9 >/dev/null"), 0);
    // The generated notes hold commas: a comma export says they will not
    // read back whole, tab and quoted exports read back exactly.
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx a.txt --delimiter 1 | grep -q 'will not read back'"), 0);
    for (const char* delimiter : {"2", "5"}) {
        SCOPED_TRACE(delimiter);
        const std::string d = delimiter;
        ASSERT_EQ(Shell(dir, "rm -f b.* && \"$T\" db new b.dqx && \"$T\" dbdoc export a.dqx a.txt --delimiter " +
                                 d + " >/dev/null && \"$T\" dbdoc import b.dqx a.txt --delimiter " + d +
                                 " >/dev/null"),
                  0);
        // Date, salutation and categories are no columns; the rest must
        // match record for record.
        EXPECT_EQ(Shell(dir, "for f in a b; do \"$T\" db dump $f.dqx | cut -f3-23 | sort > $f.dump; done; "
                             "test $(wc -l < b.dump) = 301 && cmp -s a.dump b.dump"),
                  0);
    }
    ASSERT_EQ(Shell(dir, "\"$T\" dbdoc split a.dqx s.dqx --query 9 C > split.out && "
                         "\"$T\" db new c.dqx && \"$T\" dbdoc merge c.dqx s.dqx > merge.out"),
              0);
    EXPECT_EQ(Shell(dir, "n=$(cut -d' ' -f1 split.out); test $n -gt 0 && grep -qx \"$n records merged\" merge.out"),
              0);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc report a.dqx r.txt --order 2,1 >/dev/null && test $(wc -l < r.txt) = 300"),
              0);
}

TEST(DbDocTool, AnImportPastTheLimitFailsBeforeAddingAndSaysByHowMuch)
{
    TempDir dir;
    // A spreadsheet's column of one name: every line the same sort value.
    ASSERT_EQ(Shell(dir, "\"$T\" db new a.dqx && \"$T\" db fill a.dqx 10 --seed 4 >/dev/null && \"$T\" db dump a.dqx > before && "
                         "yes 'Ann,Smith' | head -n 31991 > big.csv && head -n 31990 big.csv > fits.csv"),
              0);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc import a.dqx big.csv --delimiter 1 > said 2> err"), 1);
    const std::string err = ReadFileBytes(dir.file("err"));
    EXPECT_NE(err.find("\"big.csv\" holds 31991 records, and the database has room for 31990 more records"), std::string::npos)
        << err;
    // Only the failure is said.
    EXPECT_EQ(err.find("No record of it was added"), std::string::npos) << err;
    EXPECT_EQ(err.find("32000 records."), std::string::npos) << err;
    EXPECT_EQ(Shell(dir, "\"$T\" db dump a.dqx | cmp -s - before && test ! -e a.dqx-journal"), 0);

    // One line fewer fits exactly.
    ASSERT_EQ(Shell(dir, "\"$T\" dbdoc import a.dqx fits.csv --delimiter 1 >/dev/null"), 0);
    EXPECT_EQ(Shell(dir, "test $(\"$T\" db dump a.dqx | grep -c 'Ann	Smith') = 31990"), 0);
    EXPECT_EQ(Shell(dir, "\"$T\" db verify a.dqx | grep -q '^32000 records'"), 0);
}

TEST(DbDocTool, AnImportNamesLinesAsAnEditorDoesAndSaysWhatItLeftOut)
{
    TempDir dir;
    // Blank lines, a line of separators alone, a line of 30 columns, a
    // character without a place, and a last line without its end: the same
    // file with each kind of line end is said the same.
    std::string columns = "c1";
    for (int n = 2; n <= 30; ++n)
        columns += ",c" + std::to_string(n);
    const std::string lines[] = {"Ada,Abbott", "", "", ",,,", columns, "Jo,Kowalsk\xC4\x85", "", ",,", "Eve,Smith"};
    for (const char* end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(int(end[0]) + int(end[1]));
        std::string text;
        for (const std::string& line : lines)
            text += line + (&line == &lines[8] ? "" : end);
        WriteFileBytes(dir.file("in.txt"), text);
        ASSERT_EQ(Shell(dir, "rm -f a.dqx* && \"$T\" db new a.dqx && \"$T\" dbdoc import a.dqx in.txt --delimiter 1 > said"), 0);
        EXPECT_EQ(ReadFileBytes(dir.file("said")),
                  "6 records imported with delimiter 1\n"
                  "1 character of the file has no place in the database's character set; it was stored as \"?\" (in "
                  "line 6 of the file).\n"
                  "9 fields were left out: no database field takes their columns (the first: column 22 of line 5 "
                  "of the file).\n"
                  "3 blank lines were skipped: a line without characters is no record.\n"
                  "2 lines held nothing but separators and were added as records with every field empty (the first: "
                  "line 4 of the file).\n");
    }
    // A device or a pipe is no file to import: its bytes may never end.
    ASSERT_EQ(Shell(dir, "mkfifo pipe.txt"), 0);
    for (const char* source : {"/dev/zero", "pipe.txt"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(Shell(dir, std::string("\"$T\" dbdoc import a.dqx ") + source + " > said 2> err"), 1);
        const std::string name = std::string(source) == "pipe.txt" ? "pipe.txt" : "zero";
        EXPECT_NE(ReadFileBytes(dir.file("err")).find("\"" + name + "\" is not a file but a device or a pipe. Nothing "
                                                      "was imported."),
                  std::string::npos)
            << ReadFileBytes(dir.file("err"));
    }
}

// Google keeps the street in column 26, Outlook the e-mail address in 58,
// Thunderbird the organisation in 27: the tool takes any column the Import
// window takes, says what it left out truly, and why it refuses a list.
TEST(DbDocTool, AnImportTakesColumnsPastThe21stAndSaysWhyItRefusesAList)
{
    TempDir dir;
    const std::pair<ContactProgram, const char*> programs[] = {
        {ContactProgram::Google, "53 fields were left out: no database field takes their columns"},
        {ContactProgram::Outlook, "173 fields were left out: no database field takes their columns"},
        {ContactProgram::Thunderbird, "28 fields were left out: no database field takes their columns"}};
    for (const auto& [program, leftOut] : programs) {
        SCOPED_TRACE(int(program));
        const ContactExport file = MakeContactExport(program, 15, 88);
        WriteFileBytes(dir.file("in.csv"), file.bytes);
        ASSERT_EQ(Shell(dir, "rm -f a.dqx* && \"$T\" db new a.dqx && \"$T\" dbdoc import a.dqx in.csv --match " +
                                 file.MatchArgument() + " > said 2>&1 && LC_ALL=C \"$T\" db dump a.dqx > dump"),
                  0)
            << ReadFileBytes(dir.file("said"));
        EXPECT_NE(ReadFileBytes(dir.file("said")).find(leftOut), std::string::npos) << ReadFileBytes(dir.file("said"));
        // FirstName, LastName, Company, Address1, City, ZipCode, Country,
        // E-Mail and Custom1 of each record, as db dump heads them.
        std::multiset<std::string> stored;
        std::stringstream dump(ReadFileBytes(dir.file("dump")));
        for (std::string line; std::getline(dump, line);) {
            std::vector<std::string> fields;
            std::stringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');)
                fields.push_back(cell);
            fields.resize(25);
            stored.insert(fields[2] + "|" + fields[3] + "|" + fields[5] + "|" + fields[6] + "|" + fields[8] + "|" +
                          fields[10] + "|" + fields[11] + "|" + fields[15] + "|" + fields[17]);
        }
        ASSERT_EQ(stored.size(), 17u);  // the head of the dump, the header line and 15 contacts
        for (const ExportedContact& c : file.contacts)
            EXPECT_EQ(stored.count(c.given + "|" + c.family + "|" + c.company + "|" + c.street + "|" + c.city + "|" +
                                   c.zip + "|" + c.country + "|" + c.email + "|" + c.note),
                      1u)
                << c.email;
    }
    // Each refusal says why, and nothing is imported.
    const std::pair<const char*, const char*> refused[] = {
        {"--match 1,99999", "dbdoc: --match takes the text's column numbers, 1 to 32767 (0: none), not \"99999\""},
        {"--match 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22",
         "dbdoc: --match lists more than the 21 fields from FirstName to Custom6"},
        {"--match", "dbdoc: --match takes a comma-separated list, not nothing"},
        {"--delimiter 9", "dbdoc: --delimiter takes a code from 0 to 5, not \"9\""},
        {"--frobnicate", "dbdoc: \"--frobnicate\" is no option of dbdoc"}};
    for (const auto& [arguments, why] : refused) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Shell(dir, std::string("\"$T\" dbdoc import a.dqx in.csv ") + arguments + " > said 2> err"), 1);
        EXPECT_NE(ReadFileBytes(dir.file("err")).find(why), std::string::npos) << ReadFileBytes(dir.file("err"));
        EXPECT_EQ(ReadFileBytes(dir.file("err")).find("usage:"), std::string::npos);
    }
    // Elsewhere the list orders the 21 columns of the records.
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx x.txt --match 2,22 2> err"), 1);
    EXPECT_NE(ReadFileBytes(dir.file("err")).find("1 to 21 (0: none), not \"22\""), std::string::npos)
        << ReadFileBytes(dir.file("err"));
    EXPECT_EQ(Shell(dir, "\"$T\" db dump a.dqx | tail -n +2 | wc -l | grep -qx 16"), 0);
}

TEST(DbDocTool, TheNewFileOfAKilledSplitGoesAtTheNextOpenInItsFolder)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "\"$T\" db new a.dqx && \"$T\" db fill a.dqx 30 --seed 2 >/dev/null"), 0);
    // What a split killed halfway leaves, and one a split under way holds.
    WriteFileBytes(dir.file("out.dqx~"), std::string(6000, 'p'));
    WriteFileBytes(dir.file("busy.dqx~"), std::string(6000, 'p'));
    WriteFileBytes(dir.file("notes.txt~"), "an editor's backup");
    ASSERT_EQ(Shell(dir, "{ flock -x busy.dqx~ -c 'touch held; for i in $(seq 600); do test -e done && break; "
                         "sleep 0.05; done' & } ; "
                         "for i in $(seq 600); do test -e held && break; sleep 0.05; done; test -e held && "
                         "\"$T\" db fill a.dqx 1 >/dev/null; r=$?; touch done; wait; exit $r"),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.dqx~")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("busy.dqx~")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("notes.txt~")));
}

TEST(DbDocTool, BadArgumentsAndFilesFailCleanly)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "\"$T\" db new a.dqx"), 0);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx x.txt --delimiter 9 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx x.txt --order 1,99 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx x.txt 2>/dev/null"), 1);  // no records
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export none.dqx x.txt 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc import a.dqx none.txt 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc frobnicate a.dqx x 2>/dev/null"), 1);
    EXPECT_EQ(Shell(dir, "test ! -e x.txt"), 0);

    // A merge from nothing that is a database fails, and claims no merge.
    ASSERT_EQ(Shell(dir, "echo 'Ada,Abbott' > t.txt && \"$T\" card new-sample c.lqx >/dev/null"), 0);
    for (const char* source : {"none.dqx", "t.txt", "c.lqx"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(Shell(dir, "\"$T\" dbdoc merge a.dqx " + std::string(source) + " > m.out 2>/dev/null"), 1);
        EXPECT_EQ(Shell(dir, "grep -q merged m.out"), 1);
    }
}

}  // namespace

// One way to name a field, said in the help: its name as `db dump` heads
// its column, in a query and in an order alike; the numbers of older
// scripts keep their meaning, and a field records don't have is refused
// with the names there are, instead of searching another.
TEST(DbDocTool, FieldsAreNamedOneWayAndOneThatIsNotThereIsRefused)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "\"$T\" db new a.dqx && \"$T\" db fill a.dqx 60 --seed 3 >/dev/null"), 0);
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc import --help > help.txt && for o in --delimiter --match --order --query "
                         "--roster --max 'FIELD: a field'\"'\"'s name'; do grep -q -- \"$o\" help.txt || exit 1; done"),
              0);
    EXPECT_EQ(Shell(dir, "\"$T\" db --help | grep -q 'Custom1 = 17'"), 0);
    // By name and by an older script's number alike: State (id 9),
    // LastName and FirstName (columns 2 and 1); the result is not empty.
    EXPECT_EQ(Shell(dir, "\"$T\" dbdoc export a.dqx n.txt --order LastName,firstname --query State C >/dev/null && "
                         "\"$T\" dbdoc export a.dqx o.txt --order 2,1 --query 9 C >/dev/null && cmp -s n.txt o.txt && "
                         "test -s n.txt && \"$T\" db query a.dqx custom1 blank x > q1.txt && "
                         "\"$T\" db query a.dqx 17 blank x > q2.txt && cmp -s q1.txt q2.txt"),
              0);
    // Each refusal names the fields there are, the last of them too.
    struct Wrong {
        const char* command;
        const char* names;
    };
    for (const Wrong wrong : {Wrong{"db query a.dqx Custom7 starts A", "Date, .*, Custom6, DeliveryPoint$"},
                              Wrong{"db query a.dqx 24 starts A", "Date, .*, Custom6, DeliveryPoint$"},
                              Wrong{"dbdoc export a.dqx x.txt --query Nowhere A", "Custom6, DeliveryPoint;"},
                              Wrong{"dbdoc export a.dqx x.txt --order 1,Date", "columns FirstName, .*, Custom6;"},
                              Wrong{"dbdoc report a.dqx x.txt --order 22", "columns FirstName, .*, Custom6;"}}) {
        SCOPED_TRACE(wrong.command);
        EXPECT_EQ(Shell(dir, std::string("\"$T\" ") + wrong.command + " 2> e.txt"), 1);
        EXPECT_EQ(Shell(dir, std::string("grep -Eq '") + wrong.names + "' e.txt && test ! -e x.txt"), 0);
    }
}
