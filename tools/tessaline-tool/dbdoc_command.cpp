// dbdoc: the database document's commands on the command line.
//   export DB OUT [--delimiter D] [--order LIST]    the records as delimited text
//   import DB TEXT [--delimiter D] [--match LIST]   one record per line of TEXT
//   report DB OUT [--roster] [--max N] [--order LIST]  the file report
//   merge DB SOURCE                                 appends the live records of SOURCE
//   split DB OUT [--query FIELD VALUE]              the selection into a new database
// LIST is a comma-separated list: for --order of the 21 fields from
// FirstName on, for --match of the text's columns (from 1, any the Import
// window offers, past the 21st too); 0 or a negative number for none.
// Without one every column is taken in its own order.
// D is the delimiter code 0-5; an import without it uses the guessed one.
// Export, report and split take the records whose FIELD (a field id)
// starts with VALUE when --query is given.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/db_document.h"
#include "database/field_table.h"
#include "database/record_file_format.h"
#include "dbdoc/database_merge.h"
#include "dbdoc/database_report.h"
#include "dbdoc/database_split.h"
#include "dbdoc/text_export.h"
#include "dbdoc/text_import.h"
#include "field_words.h"
#include "foundation/byte_order.h"
#include "foundation/import_reader.h"
#include "terminal_text.h"
#include "tool_command.h"

namespace {

// The command's help, with its options.
const std::string kSyntax = std::string(
    "dbdoc export DB OUT [--delimiter D] [--order FIELDS] [--query FIELD VALUE] |\n"
    "             import DB TEXT [--delimiter D] [--match COLUMNS] |\n"
    "             report DB OUT [--roster] [--max N] [--order FIELDS] [--query FIELD VALUE] |\n"
    "             merge DB SOURCE | split DB OUT [--query FIELD VALUE]\n"
    "  --delimiter D: 0-5, the separator between fields (import guesses it when not given).\n"
    "  --order FIELDS: the fields written, comma-separated, in their order (-1 or 0: an empty one).\n"
    "  --match COLUMNS: for each field from FirstName on, in the order `db dump` heads them, the\n"
    "      column of the text (from 1, past the 21st too; 0: none) that fills it, comma-separated.\n"
    "  --query FIELD VALUE: only the records whose FIELD starts with VALUE.\n"
    "  --roster: a roster instead of a table.  --max N: the report's longest line.\n  ") +
    kFieldWordsHelp;
const std::string kUsage = "usage: tessaline-tool " + kSyntax;

struct Options {
    std::string db, file;
    int delimiter = -1;
    bool hasList = false;
    int16_t list[kEntryColumnCount] = {};
    bool roster = false;
    int32_t max = kDefaultReportLineLength;
    int32_t queryField = -1;
    std::string queryValue;
};

bool ParseInt(const std::string& text, long low, long high, long* out)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// A comma-separated list: of text columns for --match (up to `most`), of
// fields (names, or columns from 1) for --order; -1 and 0 stand for none
// in either. False with why for anything else.
bool ParseList(const std::string& text, bool fields, long most, int16_t* list, std::string* why)
{
    for (int32_t i = 0; i < kEntryColumnCount; ++i)
        list[i] = -1;
    size_t start = 0;
    for (int32_t i = 0; start <= text.size(); ++i) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string word = text.substr(start, comma - start);
        long value = 0;
        if (i >= kEntryColumnCount) {
            *why = std::string(fields ? "--order" : "--match") + " lists more than the " +
                   std::to_string(kEntryColumnCount) + " fields from FirstName to Custom6";
            return false;
        }
        if (!ParseInt(word, -1, fields ? 0 : most, &value)) {
            value = fields ? FieldColumnByWord(word) : -1;
            if (value < 0) {
                *why = fields ? UnknownFieldText(word, true)
                              : "--match takes the text's column numbers, 1 to " + std::to_string(most) +
                                    " (0: none), not \"" + word + "\"";
                return false;
            }
        }
        list[i] = int16_t(value);
        start = comma + 1;
    }
    return true;
}

// DB FILE and the flags after them; false for anything else, with why when
// a flag is known.
bool Parse(const ToolArgs& args, Options* o, std::string* why)
{
    if (args.size() < 3)
        return false;
    o->db = args[1];
    o->file = args[2];
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string given = hasValue ? " not \"" + args[i + 1] + "\"" : " nothing";
        long value = 0;
        if (flag == "--roster") {
            o->roster = true;
        } else if (flag == "--delimiter") {
            if (!hasValue || !ParseInt(args[i + 1], 0, 5, &value)) {
                *why = "--delimiter takes a code from 0 to 5," + given;
                return false;
            }
            o->delimiter = int(value);
            ++i;
        } else if (flag == "--max") {
            if (!hasValue || !ParseInt(args[i + 1], 0, kMaxReportLineLength, &value)) {
                *why = "--max takes a length from 0 to " + std::to_string(kMaxReportLineLength) + "," + given;
                return false;
            }
            o->max = int32_t(value);
            ++i;
        } else if (flag == "--order" || flag == "--match") {
            if (!hasValue) {
                *why = flag + " takes a comma-separated list, not nothing";
                return false;
            }
            // An import may take any column a line keeps; elsewhere the
            // list orders the 21 columns of the records.
            const long most = args[0] == "import" ? kImportMaxFields : kEntryColumnCount;
            if (!ParseList(args[i + 1], flag == "--order", most, o->list, why))
                return false;
            o->hasList = true;
            ++i;
        } else if (flag == "--query") {
            if (i + 2 >= args.size()) {
                *why = "--query takes a field and a value";
                return false;
            }
            o->queryField = FieldIdByWord(args[i + 1]);
            if (o->queryField < 0) {
                *why = UnknownFieldText(args[i + 1], false);
                return false;
            }
            int32_t lacking = 0;
            o->queryValue = StoredText(args[i + 2], &lacking);
            if (lacking > 0) {
                *why = LackingText(lacking);
                return false;
            }
            i += 2;
        } else {
            *why = "\"" + flag + "\" is no option of dbdoc";
            return false;
        }
    }
    return true;
}

bool ToPath(const std::string& file, PathRecord* path)
{
    return !RefusedAsOption("dbdoc", file) && PathRecordFromPosix(file, path) == 0;
}

void ApplyQuery(DbDocument& document, const Options& o)
{
    if (o.queryField < 0)
        return;
    uint8_t* header = document.Header();
    PutU16LE(header + dbh::kQueryField, uint16_t(o.queryField));
    header[dbh::kQueryOperator] = 0;
    SetHeaderText(header, dbh::kQueryValue, dbh::kQueryValueSize, o.queryValue.c_str());
    PutU16LE(header + dbh::kActiveCriteria, 3);
    document.RebuildSelection();
}

// The columns in the order the command line listed, else every column in
// its own place.
void ColumnOrder(const Options& o, int16_t* order)
{
    if (o.hasList) {
        std::copy(o.list, o.list + kEntryColumnCount, order);
        return;
    }
    for (int16_t i = 0; i < kEntryColumnCount; ++i)
        order[i] = int16_t(i + 1);
}

int RunExport(DbDocument& document, const Options& o, const PathRecord& out)
{
    ExportOptions options = LoadExportOptions(document.Header());
    ColumnOrder(o, options.order);
    if (o.delimiter >= 0)
        options.delimiter = int16_t(o.delimiter);
    StoreExportOptions(options, document.Header());
    TextExportResult result;
    if (ExportRecords(document, out, &result) != 1)
        return ToolFail("dbdoc export: nothing written");
    std::printf("%d records exported\n", result.records);
    if (result.replaced)
        std::printf("%d line ends inside fields written as spaces\n", result.replaced);
    if (result.ambiguous)
        std::printf("%d fields hold the delimiter and will not read back as one field\n", result.ambiguous);
    return 0;
}

int RunImport(DbDocument& document, const Options& o, const PathRecord& in)
{
    TextImport import;
    if (!import.Open(in))
        return ToolFail("dbdoc import: cannot read " + o.file);
    ImportOptions options;
    options.delimiter = o.delimiter >= 0 ? int16_t(o.delimiter) : import.GuessedDelimiter();
    for (int32_t i = 0; i < kEntryColumnCount; ++i)
        options.matching[i] = uint16_t(o.hasList ? std::max<int16_t>(o.list[i], 0) : i + 1);
    TextImportResult result;
    import.Run(document, options, &result);
    if (result.failed)
        return ToolFail("dbdoc import: nothing imported; the database is as it was");
    std::printf("%d records imported with delimiter %d\n", result.records, options.delimiter);
    if (const std::string note = ImportNoteText(result); !note.empty())
        std::printf("%s\n", TerminalText(note).c_str());
    return 0;
}

int RunReport(DbDocument& document, const Options& o, const PathRecord& out)
{
    ReportOptions options = LoadReportOptions(document.Header());
    ColumnOrder(o, options.order);
    options.kind = o.roster ? kReportRoster : kReportTabular;
    options.maxLength = o.max;
    StoreReportOrder(options, document.Header());
    ReportResult result;
    if (ExportReport(document, options, out, &result) != 1)
        return ToolFail("dbdoc report: nothing written");
    std::printf("%d records reported\n", result.records);
    return 0;
}

int RunDbDoc(const ToolArgs& args)
{
    Options o;
    std::string why;
    if (args.empty() || !Parse(args, &o, &why))
        return ToolFail(why.empty() ? kUsage : "dbdoc: " + why + "; nothing was done");
    PathRecord dbPath, filePath;
    if (!ToPath(o.db, &dbPath) || !ToPath(o.file, &filePath))
        return ToolFail("dbdoc: a path does not fit");
    const std::string& command = args[0];
    // Commands that only read the records never write to the database:
    // it may be read-only to this user, or on a full disk.
    const bool reads = command == "export" || command == "report" || command == "split";
    DbDocument document;
    if (!document.Open(dbPath, reads))
        return ToolFail("dbdoc: cannot open " + o.db);
    if (command == "import")
        return RunImport(document, o, filePath);
    if (command == "merge") {
        MergeResult result;
        MergeDatabase(document, filePath, &result);
        // Why it was refused has been said; it is no merge of 0 records.
        if (result.refused)
            return ToolFail("dbdoc merge: nothing merged from " + o.file + "; the database is as it was");
        if (result.failed)
            return ToolFail("dbdoc merge: nothing merged; the database is as it was");
        std::printf("%d records merged\n", result.appended);
        return 0;
    }
    // The query selects for this run only; the database keeps its own.
    uint8_t kept[dbh::kQueryValue + dbh::kQueryValueSize - dbh::kActiveCriteria];
    std::memcpy(kept, document.Header() + dbh::kActiveCriteria, sizeof kept);
    ApplyQuery(document, o);
    int status = -1;
    if (command == "export") {
        status = RunExport(document, o, filePath);
    } else if (command == "report") {
        status = RunReport(document, o, filePath);
    } else if (command == "split") {
        SplitResult result;
        if (SplitDatabase(document, filePath, &result) == 1) {
            std::printf("%d records split off\n", result.written);
            status = 0;
        } else {
            status = ToolFail("dbdoc split: nothing written");
        }
    }
    std::memcpy(document.Header() + dbh::kActiveCriteria, kept, sizeof kept);
    if (status >= 0)
        return status;
    return ToolFail(kUsage);
}

}  // namespace

TESSALINE_TOOL_COMMAND("dbdoc", kSyntax.c_str(), RunDbDoc);
