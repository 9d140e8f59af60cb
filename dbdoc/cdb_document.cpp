/*
 * The document side of an open card database: it joins the form's line edits, the custom-field
 * labels and the browse list to the DataFile reached through Data(), and moves a record between
 * them. Opening sets the open mode, and RefreshAfterViewsReady then runs once the views exist,
 * showing the default card for a new database or rebuilding the selection and returning to the
 * saved row. Typing marks columns in edited_. CommitRecord restores the record as read, writes
 * only those columns over it and updates the file, and every move to another record commits first.
 * A one-step undo record covers delete, add, duplicate and clear-fields, and each use flips it
 * between undo and redo. While a new record is pending, typed prefixes drive an incremental find
 * whose match is offered in the fields.
 */
#include "dbdoc/cdb_document.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "database/database_header.h"
#include "database/database_messages.h"
#include "database/db_host.h"
#include "database/open_database_registry.h"
#include "database/record_file_format.h"
#include "dbdoc/field_form.h"
#include "dbdoc/view_browser.h"
#include "foundation/alert_sink.h"
#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "foundation/cp1252.h"
#include "foundation/string_table.h"
#include "foundation/win_error.h"

namespace {

// The menu texts of the undo record: string 356 + kind.
constexpr int32_t kUndoTextBase = 356;
// Each typed text buffer is 64 bytes. At most 63 bytes are copied in after a memset, so a zero
// byte always ends it.
constexpr size_t kTypedTextSize = 64;

// Shows the host's wait cursor for the scope of the object; the destructor restores it on every
// way out, early returns included.
class WaitCursor {
public:
    WaitCursor() { CurrentDbHost().WaitCursor(true); }
    ~WaitCursor() { CurrentDbHost().WaitCursor(false); }
};

// Edits are read back through the same code page that Cp1252ToQString uses when loading record
// texts into them.
std::string EditText(const QLineEdit* edit) { return QStringToCp1252(edit->text()); }

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

CDBDocument* CurrentDbDocument() { return dynamic_cast<CDBDocument*>(GetCurrentDatabaseDoc()); }

CDBDocument::CDBDocument()
{
    // The first typing-order entry starts at 1; Opened sets it the same way again.
    typingOrder_[0] = 1;
}

CDBDocument::~CDBDocument()
{
    // The views go before the document; what they still point at is gone.
    browser_ = nullptr;
    // These are cleared before Close, so the document holds no pointer to a view while it closes
    // or after.
    std::fill(std::begin(edits_), std::end(edits_), nullptr);
    std::fill(std::begin(customLabels_), std::end(customLabels_), nullptr);
    Close();
}

// ---- opening ----

bool CDBDocument::OnNewDocument(const PathRecord& path)
{
    // Mode 1 marks a new database, and Opened(3) an opened one. RefreshAfterViewsReady tells the
    // two apart.
    if (!New(path))
        return false;
    Opened(1);
    return true;
}

bool CDBDocument::OnOpenDocument(const PathRecord& path)
{
    // A database the user may only read opens to be browsed, searched,
    // sorted, printed and exported, as a read-only card does; what would
    // change it is greyed, and nothing is written to or beside it.
    const bool mayChange = MayChangeDatabase(path);
    // The second argument opens the database read-only.
    if (!Open(path, !mayChange)) {
        // On a full disk the index beside the database has no room (the
        // disk's box has said so): the database still opens, to be read,
        // with its index among the temporary files.
        if (!mayChange || Data().Index().FileError() != kErrDiskFull || !Open(path, true))
            return false;
    }
    Opened(3);
    return true;
}

void CDBDocument::Opened(int32_t mode)
{
    notOpened_ = false;
    edited_.reset();
    openMode_ = mode;
    // A fresh open forgets the earlier typing order and edits, and starts the order at 1 again.
    std::fill(std::begin(typingOrder_), std::end(typingOrder_), 0);
    typingOrder_[0] = 1;
    ShellShowDatabaseToolBar();
}

void CDBDocument::RefreshAfterViewsReady()
{
    // Runs once per open: refreshed_ blocks any later call, and nothing happens before the views
    // are ready.
    if (!ViewsReady() || refreshed_ || !IsOpen())
        return;
    refreshed_ = true;
    edited_.reset();
    std::vector<HeldAlerts::Box> said;
    if (openMode_ == 1) {
        RefreshCustomFieldLabels();
        if (browser_)
            browser_->SetRowCount(Data().GetLiveCount());
        // A new database holds no record until the user enters one: the
        // form shows the default card, and the first commit adds it. A
        // blank record made now would be dropped at the next open, and the
        // count would differ from one opening to the next.
        FillRecordWithDefaults();
        Data().SaveUndoState();
        LoadRecordIntoEdits();
        RefreshStatus();
        FocusFirstField(false);
    } else {
        // An index that doesn't find the records it leads to is judged
        // with the records, as the list judges what it reads.
        HeldAlerts held;
        // refreshAllowed_ is off from the rebuild until the saved row is shown and focus is
        // placed.
        refreshAllowed_ = false;
        RebuildSelection(kPassNone);
        RefreshCustomFieldLabels();
        const int32_t saved = GetU16LE(Header() + dbh::kPrefLastPosition);
        const int32_t rows = ListRows();
        // The saved position is clamped to the list: a saved 40 with 25 rows goes to row 24, and
        // an empty list goes nowhere.
        if (rows > 0)
            GotoRow(std::min(saved, rows - 1));
        FocusFirstField(false);
        refreshAllowed_ = true;
        said = held.Take();
    }
    UpdateSortToolBar();
    SetCurrentDatabase(this);
    // Held boxes are handed on only after this database has become the current one.
    if (!said.empty())
        AfterDamageFound(said);
}

// ---- the form ----

void CDBDocument::SetFieldEdit(int32_t column, QLineEdit* edit)
{
    // A column out of range is not stored, but its edit is still made read-only for a read-only
    // database.
    if (column >= 0 && column < kEntryColumnCount)
        edits_[column] = edit;
    if (edit && ReadOnly())
        edit->setReadOnly(true);
}

QLineEdit* CDBDocument::FieldEdit(int32_t column) const
{
    return column >= 0 && column < kEntryColumnCount ? edits_[column] : nullptr;
}

void CDBDocument::SetCustomLabel(int32_t index, QLabel* label)
{
    // There are six custom labels; any other index is ignored.
    if (index >= 0 && index < 6)
        customLabels_[index] = label;
}

int32_t CDBDocument::ColumnOfEdit(const QLineEdit* edit) const
{
    if (!edit)
        return -1;
    for (int32_t column = 0; column < kEntryColumnCount; ++column)
        if (edits_[column] == edit)
            return column;
    return -1;
}

QLineEdit* CDBDocument::FocusedFieldEdit() const
{
    for (QLineEdit* edit : edits_)
        if (edit && edit->hasFocus())
            return edit;
    return nullptr;
}

QLineEdit* CDBDocument::FirstFieldEdit(bool followFocus) const
{
    QLineEdit* first = nullptr;
    QLineEdit* focused = followFocus ? FocusedFieldEdit() : nullptr;
    // Walks the header's entry order, whose entries hold 1-based columns; zero, negative or too
    // large entries and columns without an edit are skipped. Returns the focused edit when it
    // appears in the order, otherwise the first edit listed.
    for (uint32_t k = 0; k < dbh::kColumnCount; ++k) {
        const int16_t entry = int16_t(GetU16LE(Header() + dbh::kEntryOrder + 2 * k));
        if (entry <= 0 || entry > kEntryColumnCount)
            continue;
        QLineEdit* edit = edits_[entry - 1];
        if (!edit)
            continue;
        if (!first)
            first = edit;
        if (focused == edit)
            return edit;
    }
    return first;
}

void CDBDocument::FocusFirstField(bool followFocus)
{
    if (QLineEdit* edit = FirstFieldEdit(followFocus))
        edit->setFocus(Qt::OtherFocusReason);
}

uint16_t CDBDocument::LoadRecordIntoEdits()
{
    const CardRecord& record = Data().Current();
    // While loadingEdits_ is set, FieldEdited returns at once, so texts put here are not taken as
    // typing. Returns the record's categories.
    loadingEdits_ = true;
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        if (!edits_[column])
            continue;
        char text[256] = {};
        record.GetFieldText(FieldIdByIndex(column), text);
        edits_[column]->setText(Cp1252ToQString(text));
        // The cursor goes to the start so the beginning of a long text is in view.
        edits_[column]->setCursorPosition(0);
    }
    ClearTyped();
    edited_.reset();
    loadingEdits_ = false;
    ShellShownRecordChanged();
    return record.GetCategories();
}

void CDBDocument::ClearEdits()
{
    loadingEdits_ = true;
    for (QLineEdit* edit : edits_)
        if (edit)
            edit->clear();
    FocusFirstField(false);
    edited_.reset();
    loadingEdits_ = false;
    ShellShownRecordChanged();
}

void CDBDocument::StoreEditsIntoRecord()
{
    // Only columns marked in edited_ are written; every other field keeps the record's own text.
    if (edited_.none())
        return;
    CardRecord& record = Data().Current();
    for (int32_t column = 0; column < kEntryColumnCount; ++column)
        if (edits_[column] && edited_.test(size_t(column)))
            record.SetFieldText(FieldIdByIndex(column), EditText(edits_[column]).c_str());
}

void CDBDocument::FillRecordWithDefaults()
{
    CardRecord& record = Data().Current();
    // The record is cleared, then filled with the header's default text for each column, one
    // dbh::kDefaultValueSize slot per column. Its modified and grown flags are cleared, so the
    // default card by itself is no change.
    record.Clear();
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        char text[dbh::kDefaultValueSize] = {};
        HeaderText(Header(), dbh::kDefaultValues + uint32_t(column) * dbh::kDefaultValueSize,
                   dbh::kDefaultValueSize, text);
        record.SetFieldText(FieldIdByIndex(column), text);
    }
    record.SetModified(false);
    record.SetGrown(false);
}

void CDBDocument::RefreshCustomFieldLabels()
{
    SetCustomFieldNames(Header() + dbh::kCustomNames);
    for (int32_t i = 0; i < 6; ++i)
        if (customLabels_[i])
            SetCustomLabelText(customLabels_[i], i);
    // A browse column outside the header's columns falls back to the last-name field.
    if (GetU16LE(Header() + dbh::kBrowseColumn) >= dbh::kColumnCount) {
        PutU16LE(Header() + dbh::kBrowseColumn, uint16_t(FieldIndexOfId(kFieldLastName, 0)));
        PutU16LE(Header() + dbh::kBrowseFieldId, kFieldLastName);
    }
}

void CDBDocument::DropEdits()
{
    // With nothing typed, nothing happens. Otherwise the record comes back from the undo state and
    // the form is reloaded, so the typing is lost.
    if (edited_.none())
        return;
    Data().RestoreUndoState(true);
    LoadRecordIntoEdits();
}

void CDBDocument::ClearTyped()
{
    typed_ = TypedEntries{};
}

void CDBDocument::MarkPendingIfNew()
{
    // Only a new record becomes pending: its position is kept so typing in it drives fast fill.
    if (!Data().IsCurrentRecordNew())
        return;
    ClearTyped();
    pendingPosition_ = Data().CurrentPosition();
    FocusFirstField(false);
}

// ---- status and list ----

int32_t CDBDocument::CurrentRow() const
{
    // The list's own row when there is a list, otherwise the engine's position.
    if (browser_)
        return browser_->CurrentRow();
    return IsOpen() ? Data().CurrentPosition() : -1;
}

int32_t CDBDocument::ListRows() const
{
    if (browser_)
        return browser_->RowCount();
    return IsOpen() ? Data().GetLiveCount() : 0;
}

void CDBDocument::RefreshStatus(bool)
{
    if (!browser_ || !IsOpen())
        return;
    const DataFile& data = Data();
    // The position is shown 1-based, so no current record gives "0". The third number is the
    // stored records minus the deleted ones.
    const int32_t position = data.CurrentOffset() >= 0 ? data.CurrentPosition() : -1;
    browser_->SetStatus(std::to_string(position + 1), std::to_string(data.GetLiveCount()),
                        std::to_string(data.GetStoredCount() - data.GetDeletedCount()), false);
}

void CDBDocument::RefreshRows(bool ensureVisible)
{
    if (!browser_)
        return;
    // Without a current record, the list's own row is kept.
    const int32_t position = Data().CurrentOffset() >= 0 ? Data().CurrentPosition() : CurrentRow();
    browser_->SelectRow(position);
    if (ensureVisible)
        browser_->EnsureVisible(position);
}

void CDBDocument::Reload(bool focus)
{
    LoadRecordIntoEdits();
    RefreshStatus();
    if (focus)
        FocusFirstField(false);
}

void CDBDocument::RecordsAppended(int32_t)
{
    if (browser_)
        browser_->SetRowCount(Data().GetLiveCount());
    // The undo state is saved only when there is a current record.
    if (Data().CurrentOffset() >= 0)
        Data().SaveUndoState();
    RefreshRows(false);
    Reload(false);
}

bool CDBDocument::GotoRow(int32_t row)
{
    if (!IsOpen() || row < 0 || row >= ListRows())
        return false;
    if (Data().GotoRecord(row, true, true) < 0)
        return false;
    LoadRecordIntoEdits();
    RefreshRows(true);
    RefreshStatus();
    return true;
}

// ---- records ----

void CDBDocument::StoreUndo(uint32_t code, uint16_t kind, int32_t offset, std::unique_ptr<CardRecord> image)
{
    undo_ = DbUndoRecord{};
    undo_.code = code;
    undo_.kind = kind;
    undo_.offset = offset;
    undo_.image = std::move(image);
}

bool CDBDocument::CommitRecord(bool refresh)
{
    if (!IsOpen())
        return false;
    const bool fastFind = GetU32LE(Header() + dbh::kFastFind) != 0;
    // A pending new record counts as changed when fast find is on or pendingFlag_ is set. The
    // pending state is cleared here, whatever follows.
    const bool changed = pendingPosition_ >= 0 && (fastFind || pendingFlag_ != 0);
    pendingPosition_ = -1;
    pendingFlag_ = 0;
    // With nothing typed there is nothing to commit, but a pending record is reloaded.
    if (edited_.none()) {
        if (changed)
            Reload(false);
        return false;
    }
    // A read-only database drops the typed marks without writing.
    if (ReadOnly()) {
        edited_.reset();
        return false;
    }
    // Bulk-mail mode refuses changes: error 31 is shown and the marks are dropped.
    if (InBulkMailMode()) {
        DatabaseErrorBox(nullptr, 31);
        edited_.reset();
        return false;
    }
    // What was typed stays in the form, to be saved elsewhere.
    if (!StillHoldsItsFile())
        return false;
    WaitCursor wait;
    // The edits go over the record as it was read, so that what the form
    // does not show (date, salutation, categories) stays as it was.
    Data().RestoreUndoState(true);
    // Texts that fast fill proposed and the user extended are written into the edits first, so the
    // commit takes them.
    if (changed)
        WriteCombinedTexts();
    StoreEditsIntoRecord();
    // A negative result is a failure. 20 adds a list row and is then handled as 2. After a
    // refresh, 1 and 11 redraw only the current row, and any other positive result redraws the
    // list. Returns true for any nonzero result.
    int32_t result = Data().UpdateRecord(true, true);
    if (result < 0) {
        // The engine said why; what was typed stays in the form, so that
        // nothing is lost and the user can try again.
        RefreshStatus();
        return false;
    }
    edited_.reset();
    if (result == 20) {
        if (browser_)
            browser_->AddRows(1);
        RefreshStatus();
        result = 2;
    }
    if (refresh && result > 0 && browser_) {
        RefreshRows(true);
        if (result == 1 || result == 11)
            browser_->RedrawRow(CurrentRow());
        else
            browser_->RedrawList();
    }
    if (changed)
        Reload(false);
    RefreshStatus();
    return result != 0;
}

void CDBDocument::NewRecord()
{
    if (!IsOpen())
        return;
    // The shown record is committed first. In bulk-mail mode no record is added.
    CommitRecord(true);
    if (InBulkMailMode())
        return;
    FillRecordWithDefaults();
    ClearUndo();
    const int32_t rows = ListRows();
    bool reused = false;
    if (rows > 0) {
        // The row at the start of the sort order (the end when descending) is reused when it is a
        // new record, instead of adding another.
        const int32_t first = Data().GetSortSpec().descending ? rows - 1 : 0;
        reused = Data().GotoRecord(first, true, true) >= 0 && Data().IsCurrentRecordNew();
    }
    if (!reused) {
        // The defaults are filled again because GotoRecord loaded that row into the current
        // record.
        FillRecordWithDefaults();
        if (Data().AddRecord(true, true) < 0) {
            Data().RestoreUndoState(true);
            Reload(false);
            return;
        }
        if (browser_)
            browser_->AddRows(1);
    }
    LoadRecordIntoEdits();
    RefreshStatus(true);
    RefreshRows(true);
    if (browser_)
        browser_->RedrawList();
    // The undo record names the added record, and pendingPosition_ makes typing in it drive fast
    // fill.
    StoreUndo(kUndoAddRecord, 5, Data().CurrentOffset());
    FocusFirstField(false);
    ClearTyped();
    pendingPosition_ = Data().CurrentPosition();
}

void CDBDocument::DuplicateRecord()
{
    if (!IsOpen() || InBulkMailMode())
        return;
    CommitRecord(true);
    // The copy is made from the record as read, with its new flag cleared, so it is added as an
    // ordinary record.
    Data().RestoreUndoState(true);
    if (Data().CurrentOffset() < 0)
        return;
    Data().Current().SetNew(false);
    const int32_t offset = Data().AddRecord(true, true);
    if (offset < 0) {
        Data().RestoreUndoState(true);
        return;
    }
    if (browser_)
        browser_->AddRows(1);
    RefreshStatus();
    RefreshRows(true);
    if (browser_)
        browser_->RedrawList();
    StoreUndo(kUndoDuplicate, 4, offset);
    Reload(true);
}

void CDBDocument::ClearAllFields()
{
    if (!IsOpen() || InBulkMailMode())
        return;
    // A copy of the record is kept for undo, and the flags survive the clear. Every column is then
    // marked edited, so the next commit writes all the fields empty.
    auto copy = std::make_unique<CardRecord>();
    copy->CopyFrom(Data().Current());
    StoreUndo(kUndoClearFields, 3, Data().SavedOffset(), std::move(copy));
    const uint8_t flags = Data().Current().Flags();
    Data().Current().Clear();
    Data().Current().SetFlags(flags);
    LoadRecordIntoEdits();
    edited_.set();
}

bool CDBDocument::DeleteRecord(bool confirm, bool keepUndo)
{
    if (!IsOpen() || Data().GetLiveCount() <= 0)
        return false;
    if (InBulkMailMode()) {
        MessageBeep(0xFFFFFFFF);
        return false;
    }
    // Any answer other than 1 cancels the deletion.
    if (confirm && AlertConfirm("Delete Record ?", 0) != 1)
        return false;
    pendingPosition_ = -1;
    pendingFlag_ = 0;
    // The deletion acts on the record as read. Afterwards the engine's new current record is
    // shown, and when none is left the form is cleared.
    Data().RestoreUndoState(true);
    const int32_t offset = Data().CurrentOffset();
    bool deleted = false;
    {
        WaitCursor wait;
        if (Data().DeleteRecord(true) == 1) {
            deleted = true;
            if (browser_) {
                browser_->RemoveRow();
                browser_->RedrawList();
            }
            if (keepUndo)
                StoreUndo(kUndoDeleteRecord, 2, offset);
        }
        Data().RestoreUndoState(true);
        RefreshRows(true);
        Reload(true);
        if (Data().CurrentOffset() < 0)
            ClearEdits();
    }
    return deleted;
}

// Commits, then takes the engine's position. When the engine holds a record but no position for
// it, the position is computed.
int32_t CDBDocument::CommittedPosition()
{
    CommitRecord(true);
    Data().RestoreUndoState(false);
    int32_t position = Data().CurrentPosition();
    if (position < 0 && Data().CurrentOffset() >= 0)
        position = Data().ComputeCurrentPosition(true);
    return position;
}

void CDBDocument::GoToRecord(int32_t step)
{
    if (!IsOpen())
        return;
    const int32_t rows = ListRows();
    int32_t target = -1;
    // First and Last read ListRows again after the commit, since a commit may change the row
    // count. Previous and Next add the step to the committed position, clamped to the list.
    if (step == kGoFirst || step == kGoLast) {
        if (rows <= 0)
            return;
        CommitRecord(true);
        target = step == kGoFirst ? 0 : ListRows() - 1;
    } else if (step == kGoPrevious || step == kGoNext) {
        if (Data().GetLiveCount() <= 0)
            return;
        target = std::clamp(CommittedPosition() + step, 0, ListRows() - 1);
    } else {
        return;
    }
    if (target < 0 || target >= ListRows())
        return;
    if (Data().GotoRecord(target, true, true) < 0)
        return;
    LoadRecordIntoEdits();
    RefreshStatus();
    RefreshRows(true);
    // After a move, the undo record is dropped, and a new record reached this way becomes pending.
    ClearUndo();
    MarkPendingIfNew();
}

void CDBDocument::SelectRow(int32_t row)
{
    if (!IsOpen())
        return;
    CommitRecord(true);
    // For a row out of range, the list is only set back to the current row.
    if (row < 0 || row >= ListRows()) {
        RefreshRows(false);
        return;
    }
    if (Data().GotoRecord(row, true, true) < 0)
        return;
    if (browser_)
        browser_->SelectRow(row);
    LoadRecordIntoEdits();
    RefreshStatus();
    ClearUndo();
    MarkPendingIfNew();
}

void CDBDocument::UndoDelete(bool redo)
{
    // redo false: bring the record back; true: delete it again.
    if (!redo) {
        // The record is brought back from the stored offset, and the offset is updated to the
        // record now current, so a redo deletes that record. A redo deletes it without asking and
        // without a new undo record.
        if (Data().UndeleteRecord(undo_.offset) != 1)
            return;
        undo_.offset = Data().CurrentOffset();
        if (browser_)
            browser_->AddRows(1);
        Data().RestoreUndoState(true);
        LoadRecordIntoEdits();
        RefreshRows(true);
        if (browser_)
            browser_->RedrawList();
        RefreshStatus();
    } else {
        DeleteRecord(false, false);
    }
}

void CDBDocument::OnEditUndo()
{
    // Without an undo record, the focused edit's own text undo is used.
    if (!undo_.code) {
        if (QLineEdit* edit = FocusedFieldEdit())
            edit->undo();
        return;
    }
    WaitCursor wait;
    // Every branch flips redo. Adds and duplicates are undone by deleting, and the pending state
    // is cleared so fast fill stops.
    const bool redo = undo_.redo != 0;
    switch (undo_.code) {
    case kUndoDeleteRecord:
        if (!redo)
            UndoDelete(false);
        else
            UndoDelete(true);
        undo_.redo = redo ? 0 : 1;
        break;
    case kUndoAddRecord:
    case kUndoDuplicate:
        if (!redo)
            UndoDelete(true);
        else
            UndoDelete(false);
        pendingPosition_ = -1;
        undo_.redo = redo ? 0 : 1;
        break;
    case kUndoClearFields:
        if (!redo) {
            // Undoing a clear copies the saved image back and marks every column edited, so the
            // next commit writes it. Redo restores the record as read and clears it again, which
            // stores a fresh undo record with redo off.
            if (undo_.image)
                Data().Current().CopyFrom(*undo_.image);
            LoadRecordIntoEdits();
            edited_.set();
            undo_.redo = 1;
        } else {
            Data().RestoreUndoState(true);
            ClearAllFields();
        }
        break;
    default: ClearUndo(); break;
    }
}

bool CDBDocument::CanUndo() const
{
    if (undo_.code)
        return true;
    const QLineEdit* edit = FocusedFieldEdit();
    return edit && edit->isUndoAvailable();
}

std::string CDBDocument::UndoMenuText() const
{
    if (undo_.code) {
        // The kind picks the menu string, and is at least 1. String kUndoTextBase + 1 also serves
        // as the text when nothing can be undone.
        const int32_t kind = std::max<int32_t>(undo_.kind, 1);
        const char* name = LookupString(kUndoTextBase + kind);
        return std::string(undo_.redo ? "Redo " : "Undo ") + (name ? name : "");
    }
    const QLineEdit* edit = FocusedFieldEdit();
    if (edit && edit->isUndoAvailable())
        return "Undo Text";
    const char* cant = LookupString(kUndoTextBase + 1);
    return cant ? cant : "Can't Undo";
}

// ---- typing ----

void CDBDocument::FieldEdited(int32_t column)
{
    // A database opened only to be read keeps its record as it was.
    if (loadingEdits_ || ReadOnly() || column < 0 || column >= kEntryColumnCount || !edits_[column])
        return;
    // Any typing drops the undo record and marks its column. Fast fill runs only while a new
    // record is pending.
    ClearUndo();
    edited_.set(size_t(column));
    if (pendingPosition_ < 0)
        return;
    QLineEdit* edit = edits_[column];
    std::string text = EditText(edit);
    // On the first typing in a fast-fill column, only the text before the cursor or selection is
    // kept, so an earlier proposal is not taken as typed.
    if (!typed_.typed[column] && FastFillColumn(column)) {
        const int32_t end = edit->hasSelectedText() ? edit->selectionStart() : int32_t(edit->cursorPosition());
        text = text.substr(0, size_t(std::max(end, 0)));
    }
    std::memset(typed_.texts[column], 0, kTypedTextSize);
    std::memcpy(typed_.texts[column], text.data(), std::min(text.size(), kTypedTextSize - 1));
    // An empty text unmarks the column as typed.
    typed_.typed[column] = text.empty() ? 0 : 1;
    if (GetU32LE(Header() + dbh::kFastFind) != 0 && FastFillColumn(column)) {
        const int32_t cursor = edit->cursorPosition();
        FastFillLookup();
        const int32_t length = int32_t(edit->text().size());
        // What the user typed stays selected-free; the proposal after it is
        // selected, so that typing on replaces it.
        if (length > cursor)
            edit->setSelection(length, cursor - length);
        else
            edit->setCursorPosition(cursor);
    }
}

void CDBDocument::FieldChanged(int32_t controlId) { FieldEdited(controlId - kFirstFieldControl); }

bool CDBDocument::IsDomestic() const { return !IsOpen() || Header()[dbh::kVerification] == 0; }

void CDBDocument::FastFillLookup()
{
    WaitCursor wait;
    // A negative result means no match: the pending record is reached again, the typed texts are
    // put back and every column is marked edited. On a match, the row is selected, its undo state
    // saved and its texts shown.
    const int32_t found = Data().IncrementalFind(typed_, false);
    loadingEdits_ = true;
    if (found < 0) {
        Data().GotoRecord(pendingPosition_, true, true);
        RefreshRows(false);
        for (int32_t column = 0; column < kEntryColumnCount; ++column)
            if (edits_[column] && typed_.typed[column])
                edits_[column]->setText(Cp1252ToQString(typed_.texts[column]));
        edited_.set();
    } else {
        if (browser_) {
            browser_->SelectRow(found);
            browser_->EnsureVisible(found);
        }
        Data().SaveUndoState();
        edited_.reset();
        const CardRecord& record = Data().Current();
        for (int32_t column = 0; column < kEntryColumnCount; ++column) {
            if (!edits_[column])
                continue;
            char text[256] = {};
            record.GetFieldText(FieldIdByIndex(column), text);
            const std::string value = text;
            const std::string typedText = typed_.texts[column];
            std::string shown;
            // A fast-fill column shows the record's text when it begins with what was typed.
            // Another typed column shows it only when it is longer and begins with it, and an
            // untyped column always shows it.
            if (FastFillColumn(column))
                shown = StartsWith(value, typedText) ? value : typedText;
            else if (typed_.typed[column])
                shown = value.size() > typedText.size() && StartsWith(value, typedText) ? value : typedText;
            else
                shown = value;
            edits_[column]->setText(Cp1252ToQString(shown));
        }
        fastFillMatch_ = found;
    }
    loadingEdits_ = false;
    RefreshStatus();
}

// For each typed column, the record's text replaces the typed text when it begins with it.
void CDBDocument::WriteCombinedTexts()
{
    if (Data().CurrentOffset() < 0)
        return;
    const CardRecord& record = Data().Current();
    loadingEdits_ = true;
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        if (!edits_[column] || !typed_.typed[column])
            continue;
        char text[256] = {};
        record.GetFieldText(FieldIdByIndex(column), text);
        const std::string typedText = typed_.texts[column];
        edits_[column]->setText(Cp1252ToQString(StartsWith(text, typedText) ? text : typedText));
    }
    loadingEdits_ = false;
}

void CDBDocument::TabFrom(int32_t column, bool shift)
{
    if (column < 0 || column >= kEntryColumnCount)
        return;
    // Tabbing out of a fast-fill column accepts the proposal: the whole text becomes the typed
    // text and is deselected.
    if (pendingPosition_ >= 0 && FastFillColumn(column) && edits_[column]) {
        const std::string whole = EditText(edits_[column]);
        if (typed_.typed[column] && StartsWith(whole, typed_.texts[column])) {
            std::memset(typed_.texts[column], 0, kTypedTextSize);
            std::memcpy(typed_.texts[column], whole.data(), std::min(whole.size(), kTypedTextSize - 1));
            edits_[column]->deselect();
        }
    }
    int16_t order[kEntryColumnCount];
    for (int32_t k = 0; k < kEntryColumnCount; ++k)
        order[k] = int16_t(GetU16LE(Header() + dbh::kEntryOrder + 2 * uint32_t(k)));
    int32_t at = -1;
    // Entries match by absolute value, so a negative entry still places its column in the order
    // but is never a target. An unlisted column starts from the first entry going forward and from
    // the last going back.
    for (int32_t k = 0; k < kEntryColumnCount && at < 0; ++k)
        if (std::abs(order[k]) == column + 1)
            at = k;
    if (at < 0)
        at = shift ? 0 : kEntryColumnCount - 1;
    // At most one full round is tried; with no edit to go to, the focus stays where it was.
    for (int32_t tries = 0; tries < kEntryColumnCount; ++tries) {
        at = shift ? (at + kEntryColumnCount - 1) % kEntryColumnCount : (at + 1) % kEntryColumnCount;
        const int32_t entry = order[at];
        if (entry <= 0 || entry > kEntryColumnCount || !edits_[entry - 1])
            continue;
        edits_[entry - 1]->setFocus(shift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        edits_[entry - 1]->selectAll();
        return;
    }
}

void CDBDocument::RecordKey(int32_t key, bool shift)
{
    // The page keys move by the list's page size, or by one row without a list.
    const int32_t page = browser_ ? browser_->PageSize() : 1;
    auto moveBy = [&](int32_t delta) {
        if (!IsOpen() || Data().GetLiveCount() <= 0)
            return;
        const int32_t position = CommittedPosition();
        const int32_t target = std::clamp(position + delta, 0, ListRows() - 1);
        // Nothing happens when clamping leaves the position unchanged.
        if (target == position)
            return;
        SelectRow(target);
        // A click picks a row the list shows; a key may go past it.
        if (browser_)
            browser_->EnsureVisible(target);
    };
    switch (key) {
    case 13:
        if (shift)
            NewRecord();
        else
            CommitRecord(true);
        break;
    case 33: moveBy(-page); break;
    case 34: moveBy(page); break;
    case 35: GoToRecord(kGoLast); break;
    case 36: GoToRecord(kGoFirst); break;
    case 38: GoToRecord(kGoPrevious); break;
    case 40: GoToRecord(kGoNext); break;
    case 91: FindOne(kFindBackward); break;
    case 93: FindOne(kFindForward); break;
    case 123: SearchAllFields(kFindBackward); break;
    case 125: SearchAllFields(kFindForward); break;
    default: break;
    }
}
