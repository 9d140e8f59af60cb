// DataFile: deleting the records that repeat an earlier record field for
// field, once the user agrees.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "database/data_file.h"
#include "database/field_table.h"
#include "database/progress_window.h"
#include "database/record_file_format.h"
#include "foundation/win_error.h"

namespace {

constexpr int32_t kStringWorking = 255;
constexpr int32_t kProgressShowAt = 100;

// Fields 0-23 as one string, each behind its length: two records are
// equal exactly when their strings are. *question tells whether a field
// holds "?", the letter an import puts for one the code page lacks.
std::string FieldsImage(const CardRecord& record, bool* question)
{
    std::string image;
    *question = false;
    for (int32_t id = 0; id < kBodyFieldCount; ++id) {
        const uint8_t length = record.GetFieldLength(id);
        const char* body = reinterpret_cast<const char*>(record.FieldBody(id));
        image += char(length);
        image.append(body, length);
        *question = *question || std::string_view(body, length).find('?') != std::string_view::npos;
    }
    return image;
}

}  // namespace

int32_t DataFile::DeleteDuplicateRecords(const DuplicatesAgreement& agree, DuplicateCounts* counts)
{
    DuplicateCounts found;
    if (counts)
        *counts = found;
    if (!IndexOpen())
        return -1;
    FlushRecordCache();
    struct Duplicate {
        DbIndexEntry entry;
        uint8_t flags;
    };
    std::vector<Duplicate> duplicates;
    {
        // Equal records share their index key, and the index holds the
        // records of one key together. The key is not the name's bytes (it
        // ignores the case of the first letter), so "Smith", "smith",
        // "Smith" form one group: a group ends where the key changes, and a
        // record is looked up among those of its key seen before it. Each is
        // seen once, so the walk takes time in proportion to the records,
        // however many share a name.
        DbProgressWindow progress(DatabaseName(), WorkingMessage(kStringWorking), live_, kProgressShowAt, 1);
        std::unordered_set<std::string> seen;
        std::string groupKey;
        index_->GoFirst();
        DbIndexEntry e;
        while (index_->GetNext(&e) == 1) {
            if (!progress.Step()) {
                found.stopped = true;
                break;
            }
            ReadRecordAt(e.recordPosition, &load_, 0);
            if (load_.IsReadFailed())
                return -1;
            if (groupKey != e.key) {
                seen.clear();
                groupKey = e.key;
            }
            bool question = false;
            if (seen.insert(FieldsImage(load_, &question)).second)
                continue;
            // Equal letters for letters is the same person; "?" for "?"
            // may be two names the import could not keep.
            if (question)
                ++found.unsure;
            else
                duplicates.push_back({e, load_.Flags()});
        }
    }
    found.repeats = int32_t(duplicates.size());
    if (counts)
        *counts = found;
    if (duplicates.empty() || (agree && !agree(found)))
        return 0;
    {
        // One change for the whole pass: the old flags go into the journal
        // in one go, then every record is flagged deleted. A crash leaves
        // all of them deleted or none.
        DbChange change(*this);
        for (const Duplicate& d : duplicates) {
            if (journal_.Preserve(uint32_t(d.entry.recordPosition), 2) != kErrNone) {
                AbandonChange();
                return -1;
            }
        }
        for (const Duplicate& d : duplicates) {
            if (WriteHeaderWord(d.entry.recordPosition, uint8_t(d.flags | dbrec::kDeleted)) != kErrNone) {
                AbandonChange();
                return -1;
            }
            DropCacheEntry(d.entry.recordPosition);
            ++deleted_;
            --live_;
        }
    }
    if (!LastChangeKept())
        return -1;
    ++recordChanges_;
    for (Duplicate& d : duplicates) {
        if (d.entry.recordPosition == currentOffset_)
            ClearCurrent();
        // The records stay deleted; the index failure is the user's news.
        if (index_->DeleteKey(&d.entry) != 1) {
            IndexUpkeepFailed("[3]", 9);
            break;
        }
    }
    return int32_t(duplicates.size());
}
