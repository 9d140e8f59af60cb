// CDBDocument: which records the browser lists and in what order, and
// jumping to a matching record.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QLineEdit>

#include "database/database_header.h"
#include "database/database_messages.h"
#include "database/record_file_format.h"
#include "dbdoc/cdb_document.h"
#include "dbdoc/view_browser.h"
#include "foundation/alert_sink.h"
#include "foundation/alerts.h"
#include "foundation/byte_order.h"

namespace {

// The criteria block begins with the active-criteria number and is handed whole to FindRecords.
uint8_t* Criteria(uint8_t* header) { return header + dbh::kActiveCriteria; }

// The three digits of the active-criteria number, least significant first.
void CriteriaDigits(uint16_t value, int32_t digits[3])
{
    for (int32_t i = 0; i < 3; ++i) {
        // For example, 321 gives {1, 2, 3}: the ones digit is the oldest criterion and the
        // hundreds digit the newest.
        digits[i] = value % 10;
        value /= 10;
    }
}

// What Delete All Duplicate Records says of the records it keeps though
// they equal another: "?" stands in them where an import may have put it
// for letters the code page lacks, so "?? ??" may be two people.
std::string UnsureDuplicatesText(const DuplicateCounts& found)
{
    // With no unsure records the text is empty, and the message has no extra paragraph.
    if (found.unsure == 0)
        return {};
    return "\n\n" + std::to_string(found.unsure) + (found.unsure == 1 ? " record equals" : " records equal") +
           " another only with \"?\" in the same places and " + (found.unsure == 1 ? "is" : "are") +
           " kept: an import writes \"?\" for letters the database's character set has no place for, so they "
           "may be different people.";
}

// Deleting duplicates cannot be undone: the user hears how many go first.
bool AgreeToDeleteDuplicates(const DuplicateCounts& found)
{
    // The message agrees in number. For example, 1 gives "1 record repeats … Delete it?".
    const std::string text = std::to_string(found.repeats) +
                              (found.repeats == 1 ? " record repeats" : " records repeat") +
                              " an earlier record in every field and will be deleted. This cannot be undone." +
                              UnsureDuplicatesText(found) + "\n\nDelete " +
                              (found.repeats == 1 ? "it?" : "them?");
    // Deletion goes ahead only when the confirm returns 1.
    return AlertConfirmDestructive(text.c_str(), 0) == 1;
}

}  // namespace

void CDBDocument::AddCriterion(int32_t code)
{
    // Only single digits 1 to 9 fit a place in the number; any other code changes nothing.
    if (code < 1 || code > 9)
        return;
    int32_t digits[3];
    CriteriaDigits(GetU16LE(Header() + dbh::kActiveCriteria), digits);
    int32_t kept[3] = {};
    int32_t n = 0;
    // Empty places and an earlier copy of the code drop out, so the code moves to the newest place
    // and the others close ranks.
    for (int32_t digit : digits)
        if (digit != 0 && digit != code)
            kept[n++] = digit;
    // The oldest gives way when all three places are taken.
    if (n == 3) {
        kept[0] = kept[1];
        kept[1] = kept[2];
        n = 2;
    }
    // For example, 21 with code 3 gives 321, and 321 with code 1 gives 132. When 321 is full, code
    // 4 drops the 1 and gives 432.
    kept[n++] = code;
    const uint16_t value = uint16_t(kept[0] + 10 * kept[1] + 100 * kept[2]);
    PutU16LE(Header() + dbh::kActiveCriteria, value);
}

bool CDBDocument::HasCriterion(int32_t code) const
{
    int32_t digits[3];
    CriteriaDigits(GetU16LE(Header() + dbh::kActiveCriteria), digits);
    // Code 0 is never present, though empty places hold 0.
    return std::find(std::begin(digits), std::end(digits), code) != std::end(digits) && code != 0;
}

int32_t CDBDocument::MostRecentCriterion() const
{
    int32_t digits[3];
    CriteriaDigits(GetU16LE(Header() + dbh::kActiveCriteria), digits);
    // The highest nonzero digit is the newest. For example, 21 gives 2 and 0 gives 0.
    for (int32_t i = 2; i >= 0; --i)
        if (digits[i] != 0)
            return digits[i];
    return 0;
}

int32_t CDBDocument::SortComboIndex() const
{
    const SortSpec& order = Data().GetSortSpec();
    // A bulk-mail order wins over any key fields.
    if (order.bulkMail != 0)
        return kSortByBulkMail;
    for (uint16_t id : order.fields) {
        if (id == dbsort::kNone)
            continue;
        const int32_t column = FieldIndexOfId(id, 0);
        // The first key set decides: its column plus 1. For example, a field at column 2 gives 3.
        // A key outside the entry columns gives 0, as does no key at all.
        return column >= 0 && column < kEntryColumnCount ? column + 1 : 0;
    }
    return 0;
}

void CDBDocument::UpdateSortToolBar()
{
    if (IsOpen())
        ShellSetToolBar(SortComboIndex(), FindComboIndex());
}

void CDBDocument::RebuildSelection(int32_t pass)
{
    if (!IsOpen())
        return;
    // The browser's row selection is cleared before the selection changes under it.
    if (browser_)
        browser_->SelectRow(-1);
    // Commit-and-build stores the edited record first, but only when there are live records. Build
    // skips the commit, and any other pass rebuilds nothing and only resets the list and form.
    if (pass == kPassCommitAndBuild) {
        if (Data().GetLiveCount() > 0)
            CommitRecord(false);
        DbDocument::RebuildSelection();
    } else if (pass == kPassBuild) {
        DbDocument::RebuildSelection();
    }
    // A pass leaves nothing typed behind: the list and the form start again
    // at the first record.
    edited_.reset();
    pendingPosition_ = -1;
    if (browser_)
        browser_->SetRowCount(Data().GetLiveCount());
    // The form shows the first listed record, or is cleared when the list is empty or the move
    // fails.
    if (ListRows() > 0 && Data().GotoRecord(0, true, true) >= 0) {
        LoadRecordIntoEdits();
        RefreshRows(true);
    } else {
        ClearEdits();
    }
    RefreshStatus();
    UpdateSortToolBar();
}

void CDBDocument::ApplySort(const SortSpec& chosen)
{
    SortSpec order = chosen;
    // A plain sort always ends bulk-mail order.
    order.bulkMail = 0;
    StoreSortSpec(order, Header() + dbh::kSortSpec);
    Data().SetSortSpec(order);
    RebuildSelection(kPassCommitAndBuild);
}

int16_t CDBDocument::ApplyBulkMail(uint8_t mode)
{
    SortSpec order = LoadSortSpec(Header() + dbh::kSortSpec);
    // Mode 1 needs 500 live records and mode 2 needs 200. For example, mode 2 with 150 records
    // shows note 28, clears bulkMail and returns 1. A mode outside 1 and 2 clears bulkMail without
    // a note.
    const int32_t needed = mode == 1 ? 500 : 200;
    if (mode < 1 || mode > 2 || Data().GetLiveCount() < needed) {
        if (mode == 1 || mode == 2)
            DatabaseNote(26 + mode);
        order.bulkMail = 0;
        StoreSortSpec(order, Header() + dbh::kSortSpec);
        UpdateSortToolBar();
        return 1;
    }
    order.bulkMail = mode;
    StoreSortSpec(order, Header() + dbh::kSortSpec);
    Data().SetSortSpec(order);
    RebuildSelection(kPassBuild);
    UpdateSortToolBar();
    // When some bulk-mail records count as abroad, a note says how many.
    if (const int32_t abroad = Data().BulkMailAbroad(); abroad > 0)
        AlertNote(BulkMailAbroadText(abroad).c_str(), 0);
    return 0;
}

void CDBDocument::FindOne(int32_t direction) { FindByValues(direction, kFindValues); }

void CDBDocument::SearchAllFields(int32_t direction) { FindByValues(direction, kFindAllFields); }

void CDBDocument::FindByValues(int32_t direction, int32_t kind)
{
    if (!IsOpen())
        return;
    // In bulk-mail mode only a search from the first record runs.
    if (InBulkMailMode() && direction != kFindFromFirst) {
        MessageBeep(0);
        return;
    }
    CommitRecord(true);
    const int32_t found = Data().FindRecords(direction, kind, Criteria(Header()));
    RunFindDialogResult(found >= 0);
}

void CDBDocument::KeyLookup(const std::string& text)
{
    if (!IsOpen())
        return;
    if (InBulkMailMode()) {
        MessageBeep(0);
        return;
    }
    CommitRecord(true);
    // The key is capped at kKeyTextSize - 1 bytes. It is matched against the field the browser
    // shows.
    SetHeaderText(Header(), dbh::kKeyText, dbh::kKeyTextSize - 1, text.c_str());
    PutU16LE(Header() + dbh::kKeySearchField, GetU16LE(Header() + dbh::kBrowseFieldId));
    const int32_t found = Data().FindRecords(kFindFromFirst, kFindKey, Criteria(Header()));
    RunFindDialogResult(found >= 0);
}

void CDBDocument::RunFindDialogResult(bool found)
{
    if (found) {
        // When a record is found, the list and form move to it, undo is cleared, and focus goes to
        // the first field.
        Data().SaveUndoState();
        RefreshRows(true);
        LoadRecordIntoEdits();
        ClearUndo();
        FocusFirstField(false);
    } else {
        // The record shown stays the current one.
        Data().RestoreUndoState(true);
        MessageBeep(0);
    }
    RefreshStatus();
}

void CDBDocument::ApplyFindAll()
{
    AddCriterion(kCriterionFindAll);
    RebuildSelection(kPassCommitAndBuild);
    UpdateSortToolBar();
}

void CDBDocument::ApplySearchAll(const std::string& text)
{
    SetHeaderText(Header(), dbh::kSearchText, dbh::kSearchTextSize - 1, text.c_str());
    AddCriterion(kCriterionSearchAll);
    RebuildSelection(kPassCommitAndBuild);
}

void CDBDocument::ApplyQuery()
{
    AddCriterion(kCriterionQuery);
    RebuildSelection(kPassCommitAndBuild);
}

void CDBDocument::ShowAllRecords()
{
    // Zeroing the number drops every criterion at once.
    PutU16LE(Header() + dbh::kActiveCriteria, 0);
    RebuildSelection(kPassCommitAndBuild);
}

void CDBDocument::SetBrowseColumn(int32_t column)
{
    // Columns outside the entry columns are ignored. Both the column and its field id are stored.
    if (column < 0 || column >= kEntryColumnCount)
        return;
    PutU16LE(Header() + dbh::kBrowseColumn, uint16_t(column));
    PutU16LE(Header() + dbh::kBrowseFieldId, uint16_t(FieldIdByIndex(column)));
    if (browser_)
        browser_->RedrawList();
}

void CDBDocument::DeleteAllDuplicates()
{
    // Nothing runs when closed, with no live records, or in bulk-mail mode.
    if (!IsOpen() || Data().GetLiveCount() <= 0 || InBulkMailMode())
        return;
    CommitRecord(false);
    DataFile& data = Data();
    data.FlushRecordCache();
    const SortSpec saved = data.GetSortSpec();
    SortSpec byLastName;
    // SortSpec's default order is compared with the order in use. When they differ, the walk runs
    // in the default order and the saved order returns afterwards.
    const bool resorted = !(saved == byLastName);
    if (resorted) {
        data.SetSortSpec(byLastName);
        DbDocument::RebuildSelection();
    }
    DuplicateCounts found;
    // A walk the user stopped or a file that failed found no answer.
    if (data.DeleteDuplicateRecords(AgreeToDeleteDuplicates, &found) == 0 && found.repeats == 0 && !found.stopped)
        AlertNote(("No record repeats another in every field; nothing was deleted." + UnsureDuplicatesText(found))
                      .c_str(),
                  0);
    if (resorted)
        data.SetSortSpec(saved);
    // The list is rebuilt in the restored order, and undo is cleared after the deletions.
    RebuildSelection(kPassCommitAndBuild);
    ClearUndo();
}
