/*
 * Merges the shipped label-type file into the user's by name. The shipped file and the base are
 * read as raw fixed-size records, and the user's table is read whole through CDBLabel. A shipped
 * sheet is added only when its name is neither in that table nor in the base, and the table is
 * written back only when something was added.
 */
#include "records/label_stock_merger.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "foundation/win_error.h"
#include "records/label_stock_format.h"
#include "records/label_stock_table.h"

namespace {

// The sheets of a shipped label-type file, in its order; false where it
// can't be read or is not whole records.
bool ReadSheets(const std::string& path, std::vector<LabelTypeRecord>* sheets)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A trailing partial record, say 2.5 records' worth of bytes, rejects the whole file.
    if (in.bad() || bytes.size() % kLabelTypeSize != 0)
        return false;
    sheets->resize(bytes.size() / kLabelTypeSize);
    for (size_t i = 0; i < sheets->size(); ++i)
        LabelTypeDecode(reinterpret_cast<const uint8_t*>(bytes.data()) + i * kLabelTypeSize, &(*sheets)[i]);
    return true;
}

}  // namespace

int32_t LabelStockMerger::Merge(const std::string& relative, const std::string& shipped, const std::string& users,
                                const std::string& base)
{
    // Every other shipped file reports success and is left untouched.
    if (relative != std::string(kLabelFileName) + kLabelFileExtension)
        return kErrNone;
    std::vector<LabelTypeRecord> sheets;
    if (!ReadSheets(shipped, &sheets))
        return kErrGeneralFailure;
    PathRecord path{};
    if (const int32_t err = PathRecordFromPosix(users, &path); err != 0)
        return err;
    CDBLabel table;
    if (!table.OpenLabelFile(&path) || !table.ReadAll())
        return table.PendingError().cause != 0 ? table.PendingError().cause : kErrGeneralFailure;
    // Names not to add: the user's, and every one shipped before.
    std::set<std::string> known;
    for (int32_t i = 0; i < table.GetCount(); ++i)
        known.insert(LabelTypeName(*table.GetLabelType(i)));
    std::vector<LabelTypeRecord> before;
    // A base that can't be read counts as no base.
    if (!base.empty() && ReadSheets(base, &before)) {
        for (const LabelTypeRecord& sheet : before)
            known.insert(LabelTypeName(sheet));
    }
    for (const LabelTypeRecord& sheet : sheets) {
        // insert() succeeds only for a name not seen yet, so of two shipped sheets with one name
        // only the first is added.
        if (known.insert(LabelTypeName(sheet)).second && !table.InsertLabelType(table.GetCount() - 1, sheet))
            return kErrNotEnoughMemory;
    }
    if (table.IsChanged() && !table.WriteAll())
        return table.PendingError().cause != 0 ? table.PendingError().cause : kErrGeneralFailure;
    return kErrNone;
}
