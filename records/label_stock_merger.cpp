#include "records/label_stock_merger.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "foundation/win_error.h"
#include "records/label_stock_format.h"
#include "records/label_stock_table.h"

int32_t LabelStockMerger::Merge(const std::string& relative, const std::string& shipped, const std::string& users)
{
    if (relative != std::string(kLabelFileName) + kLabelFileExtension)
        return kErrNone;
    std::ifstream in(shipped, std::ios::binary);
    if (!in)
        return kErrGeneralFailure;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || bytes.size() % kLabelTypeSize != 0)
        return kErrGeneralFailure;
    PathRecord path{};
    if (const int32_t err = PathRecordFromPosix(users, &path); err != 0)
        return err;
    CDBLabel table;
    if (!table.OpenLabelFile(&path) || !table.ReadAll())
        return table.PendingError().cause != 0 ? table.PendingError().cause : kErrGeneralFailure;
    std::set<std::string> names;
    for (int32_t i = 0; i < table.GetCount(); ++i)
        names.insert(LabelTypeName(*table.GetLabelType(i)));
    for (size_t at = 0; at < bytes.size(); at += kLabelTypeSize) {
        LabelTypeRecord sheet;
        LabelTypeDecode(reinterpret_cast<const uint8_t*>(bytes.data()) + at, &sheet);
        if (names.insert(LabelTypeName(sheet)).second && !table.InsertLabelType(table.GetCount() - 1, sheet))
            return kErrNotEnoughMemory;
    }
    if (table.IsChanged() && !table.WriteAll())
        return table.PendingError().cause != 0 ? table.PendingError().cause : kErrGeneralFailure;
    return kErrNone;
}
