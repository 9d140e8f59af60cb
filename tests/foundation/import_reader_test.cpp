#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/contact_exports.h"
#include "support/needed_tools.h"
#include "foundation/file_io.h"
#include "foundation/handle.h"
#include "foundation/import_reader.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;
using Record = std::vector<std::string>;
using Records = std::vector<Record>;

Record Fields()
{
    Record fields;
    char text[kImportFieldSize];
    for (int32_t i = 0; ImportGetField(i, text); ++i)
        fields.emplace_back(text);
    return fields;
}

class ImportReader : public ::testing::Test {
protected:
    void TearDown() override
    {
        ImportClose();
        ImportSetTrimSpaces(0);
        FileClose(file_);
    }
    void Open(const std::string& bytes, int16_t separator, int32_t bufferSize = 10000, int32_t capacity = 21)
    {
        ImportClose();
        FileClose(file_);
        const std::string path = dir_.file(std::to_string(++serial_) + ".txt");
        std::ofstream(path, std::ios::binary) << bytes;
        PathRecord record{};
        ASSERT_EQ(PathRecordFromPosix(path, &record), 0);
        ASSERT_EQ(FileOpen(&record, kFileRead, &file_), 0);
        ASSERT_TRUE(ImportOpen(file_, bufferSize, capacity));
        ImportSetSeparator(separator);
    }
    Records Read(const std::string& bytes, int16_t separator, int32_t bufferSize = 10000)
    {
        Open(bytes, separator, bufferSize);
        Records records;
        while (ImportNextLine())
            records.push_back(Fields());
        return records;
    }

    TempDir dir_;
    FileHandle file_ = kNoFile;
    int serial_ = 0;
};

TEST_F(ImportReader, SplitsLinesKeepingTheLastFieldOfAnUnendedLine)
{
    EXPECT_EQ(Read("a;b;c\r\nx;;y\n;\n", 4), (Records{{"a", "b", "c"}, {"x", "", "y"}, {"", ""}}));
    EXPECT_EQ(Read("a;b;c", 4), (Records{{"a", "b", "c"}}));
    EXPECT_EQ(Read("1;2\n3;", 4), (Records{{"1", "2"}, {"3", ""}}));
    EXPECT_EQ(Read(std::string(300, 'x').append(";y\n"), 4), (Records{{std::string(255, 'x'), "y"}}));
    ImportSetTrimSpaces(1);
    EXPECT_EQ(Read("a  ; b \t\n", 4), (Records{{"a", " b \t"}}));
}

TEST_F(ImportReader, QuotedModeReadsQuotedFieldsWithinTheirLine)
{
    EXPECT_EQ(Read("\"Smith, J\",x\r\n\"say \"\"hi\"\"\",,\"\"\na\"b,\"c\"d\n\"open,end\nnext,line", 5),
              (Records{{"Smith, J", "x"}, {"say \"hi\"", "", ""}, {"a\"b", "cd"}, {"open,end"}, {"next", "line"}}));
}

TEST_F(ImportReader, QuotedFieldsReadTheSameWithEverySeparatorAndHoldLineBreaks)
{
    for (const int16_t separator : {0, 1, 2, 3, 4, 5}) {
        const std::string s(1, " ,\t:;,"[separator]);
        SCOPED_TRACE(separator);
        const std::string text = "\"The \"\"Best\"\" Bakery\"" + s + "\"a" + s + "b\"" + s + "plain\r\n" +
                                 "\"12 Main St\r\nApt 4\"" + s + "x\n" + "\"Gare,\n\n\nQuai 2\n\"" + s + "\"\"\n" +
                                 "last\n";
        EXPECT_EQ(Read(text, separator),
                  (Records{{"The \"Best\" Bakery", "a" + s + "b", "plain"},
                           {"12 Main St, Apt 4", "x"},
                           {"Gare, Quai 2", ""},
                           {"last"}}));
        // Records, not lines, are counted.
        ASSERT_TRUE(ImportSeekLine(3));
        EXPECT_EQ(Fields(), (Record{"Gare, Quai 2", ""}));
        ASSERT_TRUE(ImportSeekLine(2));
        EXPECT_EQ(Fields(), (Record{"12 Main St, Apt 4", "x"}));
    }
    // A quotation mark that never closes quotes to the end of its line
    // only: the lines after it stay records.
    EXPECT_EQ(Read("a;\"b\nc;d", 4), (Records{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(Read("x\n\"open;end\nl0;a\"\"b\nl1;x", 4),
              (Records{{"x"}, {"open;end"}, {"l0", "a\"\"b"}, {"l1", "x"}}));
    // Every line opens quotes that the lines after it keep open to the
    // end: each is a record of its own, and the file is not read to its
    // end again for each (10,000 times 80 KB would outlast the suite).
    std::string open;
    for (int i = 0; i < 20000; ++i)
        open += "a\",\",x\n";
    EXPECT_EQ(Read(open, 1), Records(20000, Record{"a\"", ",x"}));
    // Quotes found open to the end from a later line close as before in
    // the records ahead of it, read again.
    EXPECT_EQ(Read("\"a\nb\";x\n\"open\nc;d\n", 4), (Records{{"a, b", "x"}, {"open"}, {"c", "d"}}));
    ASSERT_TRUE(ImportSeekLine(1));
    EXPECT_EQ(Fields(), (Record{"a, b", "x"}));
    // Where quotes stay open depends on the separator: read again with
    // another, they close.
    EXPECT_EQ(Read("\"a\n\";\"\n", 4), (Records{{"a"}, {";"}}));
    ImportSetSeparator(1);
    ImportRewind();
    ASSERT_TRUE(ImportNextLine());
    EXPECT_EQ(Fields(), (Record{"a, ;\""}));
    EXPECT_FALSE(ImportNextLine());
}

// The exports of other programs, as ContactExport makes them: a record
// for each contact and the header line.
class ImportedExport : public ImportReader {
protected:
    struct Read {
        Records records;
        std::vector<std::vector<bool>> cut;
        int32_t replaced = 0;
    };
    Read ReadExport(const ContactExport& file, int32_t bufferSize = 10000)
    {
        Open(file.bytes, file.separator == ';' ? 4 : 1, bufferSize);
        ImportSetUtf8(file.utf8);
        Read read;
        while (ImportNextLine()) {
            read.records.push_back(Fields());
            read.cut.emplace_back();
            for (int32_t i = 0; i < ImportGetFieldCount(); ++i) {
                read.cut.back().push_back(ImportGetFieldCut(i));
                read.replaced += ImportGetFieldReplaced(i);
            }
        }
        return read;
    }
    static std::string At(const Read& read, const ContactExport& file, size_t contact, size_t text)
    {
        const Record& record = read.records.at(contact + 1);
        const size_t column = size_t(file.at[text] - 1);
        return column < record.size() ? record[column] : "(no column " + std::to_string(column + 1) + ")";
    }
    static constexpr size_t kNote = 8;
    static constexpr ContactProgram kPrograms[] = {ContactProgram::Google, ContactProgram::Outlook,
                                                   ContactProgram::Thunderbird, ContactProgram::LibreOffice,
                                                   ContactProgram::Mac};
};

// A contact's note of 20 or 40 lines is one field of its record, however
// many lines it takes: 15 contacts are 16 records. What the field can't
// keep is cut, and said to be.
TEST_F(ImportedExport, ANoteOfManyLinesIsOneFieldCutWhereTheFieldEnds)
{
    for (const ContactProgram program : kPrograms) {
        SCOPED_TRACE(int(program));
        const ContactExport file = MakeContactExport(program, 15, 88);
        for (const int32_t size : {10000, 7}) {
            const Read read = ReadExport(file, size);
            ASSERT_EQ(read.records.size(), 16u) << "buffer " << size;
            EXPECT_EQ(At(read, file, 1, kNote), file.contacts[1].note);
            EXPECT_EQ(At(read, file, 3, kNote), file.contacts[3].note);
            for (size_t n = 0; n < 15; ++n) {
                EXPECT_EQ(read.records[n + 1].size(), size_t(file.columns)) << n;
                EXPECT_EQ(At(read, file, n, 7), file.contacts[n].email);
                EXPECT_EQ(read.cut[n + 1].at(size_t(file.at[kNote] - 1)), n == 3) << n;
            }
        }
    }
    EXPECT_EQ(MakeContactExport(ContactProgram::Google, 15, 88).contacts[3].note.size(), 255u);
}

// A field keeps 255 characters of the code page, however many bytes of
// UTF-8 they took: 150 e-acutes (300 bytes) whole, 254 a's and an e-acute
// whole; one more character is cut and said.
TEST_F(ImportedExport, AFieldKeepsCharactersNotTheBytesTheyTook)
{
    for (const ContactProgram program : kPrograms) {
        SCOPED_TRACE(int(program));
        const ContactExport file = MakeContactExport(program, 5, 88);
        const Read read = ReadExport(file);
        ASSERT_EQ(read.records.size(), 6u);
        for (const size_t n : {2u, 4u}) {
            EXPECT_EQ(At(read, file, n, kNote), file.contacts[n].note) << n;
            EXPECT_FALSE(read.cut[n + 1].at(size_t(file.at[kNote] - 1))) << n;
        }
    }
    EXPECT_EQ(MakeContactExport(ContactProgram::Mac, 5, 88).contacts[2].note, std::string(150, '\xE9'));
    // At the edge: 255 two-byte and three-byte characters fit, 256 don't;
    // a decomposed letter is one character however many bytes it took.
    std::string e, euro, decomposed;
    for (int i = 0; i < 256; ++i) {
        e += "\xC3\xA9";
        euro += "\xE2\x82\xAC";
        decomposed += "u\xCC\x88";
    }
    Open(e.substr(2) + "\n" + e + "\n" + euro + "\n" + decomposed.substr(3) + "\n", 1);
    ImportSetUtf8(true);
    const std::pair<bool, char> lines[] = {{false, '\xE9'}, {true, '\xE9'}, {true, '\x80'}, {false, '\xFC'}};
    for (const auto& [last, kept] : lines) {
        ASSERT_TRUE(ImportNextLine());
        EXPECT_EQ(Fields(), Record{std::string(255, kept)});
        EXPECT_EQ(ImportGetFieldCut(0), last);
    }
}

// Text from a Mac writes a letter as its base letter and a combining
// accent: it arrives as the code page's letter; only what has no place
// there then is "?", counted once a character.
TEST_F(ImportedExport, DecomposedLettersFromAMacArriveAsTheirLetters)
{
    const ContactExport file = MakeContactExport(ContactProgram::Mac, 15, 88);
    ASSERT_NE(file.bytes.find("u\xCC\x88"), std::string::npos) << "no decomposed u-umlaut";
    const Read read = ReadExport(file);
    ASSERT_EQ(read.records.size(), 16u);
    int32_t marks = 0;
    for (size_t n = 0; n < 15; ++n) {
        const ExportedContact& c = file.contacts[n];
        const std::string want[] = {c.given, c.family, c.company, c.street, c.city, c.zip, c.country, c.email,
                                    c.note};
        for (size_t text = 0; text < 9; ++text) {
            EXPECT_EQ(At(read, file, n, text), want[text]) << n << " " << text;
            marks += int32_t(std::count(want[text].begin(), want[text].end(), '?'));
        }
    }
    EXPECT_EQ(read.replaced, marks);
    EXPECT_GT(marks, 0);
    Open("Ju\xCC\x88rgen,Mu\xCC\x88ller,Dvor\xCC\x8C\x61\xCC\x81k\n", 1);
    ImportSetUtf8(true);
    ASSERT_TRUE(ImportNextLine());
    EXPECT_EQ(Fields(), (Record{"J\xFCrgen", "M\xFCller", "Dvo?\xE1k"}));
    EXPECT_EQ(ImportGetFieldReplaced(0) + ImportGetFieldReplaced(1), 0);
    EXPECT_EQ(ImportGetFieldReplaced(2), 1);
}

// A line keeps kImportMaxFields fields, and says how many more it had
// and how many of those held a character. A field of any length keeps its
// first 255 characters.
TEST_F(ImportReader, WhatALineHoldsPastWhatItKeepsIsCounted)
{
    std::string line;
    for (int32_t i = 0; i < kImportMaxFields; ++i)
        line += "a,";
    Open(line + "b,,c\n" + std::string(2000, 'w') + "\n", 1);
    ASSERT_TRUE(ImportNextLine());
    EXPECT_EQ(ImportGetFieldCount(), kImportMaxFields);
    EXPECT_EQ(ImportGetLineFieldCount(), kImportMaxFields + 3);
    EXPECT_EQ(ImportGetLineFieldsDropped(), 2);
    ASSERT_TRUE(ImportNextLine());
    EXPECT_EQ(Fields(), Record{std::string(255, 'w')});
    EXPECT_TRUE(ImportGetFieldCut(0));
    EXPECT_EQ(ImportGetLineFieldsDropped(), 0);
    std::string e;
    for (int i = 0; i < 1500; ++i)
        e += "\xC3\xA9";
    Open(e + "," + e + "\n", 1);
    ImportSetUtf8(true);
    ASSERT_TRUE(ImportNextLine());
    EXPECT_EQ(Fields(), (Record{std::string(255, '\xE9'), std::string(255, '\xE9')}));
    EXPECT_TRUE(ImportGetFieldCut(0) && ImportGetFieldCut(1));
}

TEST_F(ImportReader, SmallBuffersReadLongLinesWhole)
{
    std::string text = "ab;c\r\nd\n\re;f\r\r" + std::string(40, 'g') + ";h\n\n";
    for (int i = 0; i < 30; ++i)
        text += 'f' + std::to_string(i) + ';';
    text += "\r\nx\0y;z"s;
    const Records whole = Read(text, 4);
    ASSERT_EQ(whole.size(), 6u);
    EXPECT_EQ(whole[3], (Record{std::string(40, 'g'), "h"}));
    EXPECT_EQ(whole[4].size(), 31u);
    EXPECT_EQ(whole[5], (Record{"xy", "z"}));
    for (int32_t size = 2; size < 24; ++size)
        EXPECT_EQ(Read(text, 4, size), whole) << "buffer size " << size;
}

// The reader takes LF LF, CR CR and LF CR each as one line end; what it says
// of lines counts them as an editor does, whatever ends them. A blank line
// inside quotes belongs to its field and is not skipped.
TEST_F(ImportReader, LinesAreNumberedAndBlankLinesCountedAsAnEditorDoes)
{
    const std::string lines[] = {"a", "", "\"x", "", "y\",z", "", "", "b"};
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(int(end[0]) + int(end.size()));
        std::string text;
        for (const std::string& line : lines)
            text += line + (&line == &lines[7] ? "" : end);
        for (int32_t size : {3, 10000}) {
            Open(text, 1, size);
            std::vector<int32_t> starts;
            int32_t blank = 0;
            while (ImportNextLine()) {
                blank += ImportGetBlankLines();
                if (!ImportLineIsBlank())
                    starts.push_back(ImportGetLineNumber());
            }
            EXPECT_EQ(starts, (std::vector<int32_t>{1, 3, 8})) << "buffer size " << size;
            EXPECT_EQ(blank, 3) << "buffer size " << size;
        }
        // Read again where it stands, and from the start.
        ASSERT_TRUE(ImportSeekLine(2));
        const int32_t second = ImportGetLineNumber();
        EXPECT_TRUE(second == 2 || second == 3) << second;
        ASSERT_TRUE(ImportSeekLine(2));
        EXPECT_EQ(ImportGetLineNumber(), second);
    }
}

TEST_F(ImportReader, SeekLineGoesBackForwardAndResplitsWithTheNewSeparator)
{
    Open("l1\nl2\nl3;x,y\nl4\nl5\n", 4);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(ImportNextLine());
    ASSERT_TRUE(ImportSeekLine(3));
    EXPECT_EQ(Fields(), (Record{"l3", "x,y"}));
    ImportSetSeparator(1);
    ASSERT_TRUE(ImportSeekLine(3));
    EXPECT_EQ(Fields(), (Record{"l3;x", "y"}));
    ASSERT_TRUE(ImportSeekLine(5));
    EXPECT_EQ(Fields(), (Record{"l5"}));
    EXPECT_FALSE(ImportSeekLine(0));
    EXPECT_FALSE(ImportSeekLine(9));

    Open("first\na,b;c,d;e,f;g,h\n", 4, 6);  // the second line comes in pieces
    ASSERT_TRUE(ImportSeekLine(2));
    ImportSetSeparator(1);
    ASSERT_TRUE(ImportSeekLine(2));
    EXPECT_EQ(Fields(), (Record{"a", "b;c", "d;e", "f;g", "h"}));
}

TEST_F(ImportReader, GuessAndSeparatorTable)
{
    EXPECT_EQ(ImportGuessSeparator(), ',');  // nothing open
    Open("a\tb\tc,d\n1;2;3;4\n", 0);
    EXPECT_EQ(ImportGuessSeparator(), '\t');
    ASSERT_TRUE(ImportNextLine());  // the guess leaves the reader at the start
    EXPECT_EQ(Fields(), (Record{"a\tb\tc,d"}));
    Open("a,b;c\n", 0);
    EXPECT_EQ(ImportGuessSeparator(), ',');

    ImportSetSeparator(5);
    EXPECT_EQ(ImportGetSeparatorIndex(), 1);
    ImportSetSeparatorChar(';');
    EXPECT_EQ(ImportGetSeparatorIndex(), 4);
    ImportSetSeparatorChar('x');
    EXPECT_EQ(ImportGetSeparatorIndex(), 0);
    EXPECT_EQ(Read("a b\n", 6), (Records{{"a", "b"}}));
}

TEST_F(ImportReader, FailedTableGrowthFailsOnlyThatLine)
{
    Open("a;b;c\nd\n", 4, 10000, 1);
    MemInjectAllocationFailure(0);
    EXPECT_FALSE(ImportNextLine());
    MemInjectAllocationFailure(-1);
    ASSERT_TRUE(ImportNextLine());
    EXPECT_EQ(Fields(), (Record{"d"}));
}

// Python writes random rows with its csv module in each separator, line
// breaks in fields included, checks that its reader gives them back, and
// lists them for us to compare.
TEST_F(ImportReader, EverySeparatorAgreesWithPythonCsv)
{
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0)
        SKIP_FOR_MISSING_TOOL() << "python3 is not available";
    const std::string script = R"(import csv, io, random, sys
random.seed(1108)
delimiter = sys.argv[3]
letters = 'abcXYZ 019-.;:\t\'"",,\xfc\xe9\x80\n\n'
rows = [[''.join(random.choice(letters) for _ in range(random.randrange(random.choice([1, 30]))))
         for _ in range(random.randint(1, 8))] for _ in range(400)]
text = io.StringIO(newline='')
for row in rows:
    csv.writer(text, delimiter=delimiter, quoting=random.choice([csv.QUOTE_MINIMAL, csv.QUOTE_ALL]),
               lineterminator=random.choice(['\r\n', '\n'])).writerow(row)
text = text.getvalue().rstrip('\r\n')
assert list(csv.reader(io.StringIO(text, newline=''), delimiter=delimiter)) == rows
# A field holds one line: each run of line breaks becomes ", " (a space
# after a comma or semicolon), none at the start or the end.
def one_line(field):
    out, pending = '', False
    for c in field:
        if c in '\r\n':
            pending = True
            continue
        if pending and out:
            out += ' ' if out[-1] in ',;' else ', '
        pending = False
        out += c
    return out
open(sys.argv[1], 'w', newline='', encoding='latin-1').write(text)
open(sys.argv[2], 'w', newline='', encoding='latin-1').write(
    ''.join('\x1f'.join(one_line(f) for f in r) + '\x1e' for r in rows))
)";
    std::ofstream(dir_.file("rows.py")) << script;
    for (const int16_t separator : {5, 4, 2, 3}) {
    SCOPED_TRACE(separator);
    const std::string command = "python3 '" + dir_.file("rows.py") + "' '" + dir_.file("rows.csv") + "' '" +
                                dir_.file("rows.txt") + "' '" + std::string(1, " ,\t:;,"[separator]) + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::stringstream csv, rows;
    csv << std::ifstream(dir_.file("rows.csv"), std::ios::binary).rdbuf();
    rows << std::ifstream(dir_.file("rows.txt"), std::ios::binary).rdbuf();
    Records expected;
    for (std::string row; std::getline(rows, row, '\x1e');) {
        std::stringstream fields(row + '\x1f');
        expected.emplace_back();
        for (std::string field; std::getline(fields, field, '\x1f');)
            expected.back().push_back(field);
    }
    ASSERT_EQ(expected.size(), 400u);
    EXPECT_EQ(Read(csv.str(), separator), expected);
    }
}

}  // namespace
