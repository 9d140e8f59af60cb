// CDBDocument: the commands of the database menus and bars, the rules that
// enable them, the dialogs they open, and Save As.

#include <cstring>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "database/database_header.h"
#include "database/database_messages.h"
#include "database/db_file_io.h"
#include "database/open_database_registry.h"
#include "database/progress_window.h"
#include "database/record_file_format.h"
#include "database/same_file.h"
#include "dbdoc/cdb_document.h"
#include "dbdoc/data_entry_sheet.h"
#include "dbdoc/db_dialogs.h"
#include "dbdoc/field_edits.h"
#include "dbdoc/view_browser.h"
#include "foundation/alert_sink.h"
#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/whole_file_writer.h"
#include "foundation/win_error.h"
#include "records/command_ids.h"

namespace {

// The working message of a copy.
constexpr int32_t kStringCopying = 258;
// Each read takes at most this many bytes (51,200). The working window counts kilobytes, so each
// full chunk moves it on by 50.
constexpr uint32_t kCopyBuffer = 50 * 1024;

// The window the database's dialogs belong to: its form's, so that they
// open over it (and float there on a tiling desktop) whichever window is
// active; else the active one.
QWidget* DialogParent(const CDBDocument* document)
{
    // FieldEdit(0) is the form's first field. Without it, the dialog goes to whichever window is
    // active, which Qt may report as null.
    const QLineEdit* field = document->FieldEdit(0);
    return field ? field->window() : QApplication::activeWindow();
}

// The whole record file into target, which it replaces only once the copy
// is whole: until then a file under that name stays as it was. A target
// that is a link is written through, and the link stays.
int32_t CopyRecordFile(FileHandle source, const PathRecord& target, DbWorkingWindow& working)
{
    // Every return before Commit leaves the writer uncommitted. A failed open, read, write or sync
    // therefore never reaches the target's name.
    WholeFileWriter copy(target);
    if (const int32_t err = copy.Open(); err != kErrNone)
        return err;
    // One buffer serves the whole copy. Each pass reads into it at the running offset and writes
    // the same bytes at the same offset in the copy.
    std::vector<uint8_t> buffer(kCopyBuffer);
    uint32_t offset = 0;
    int32_t err = kErrNone;
    for (;;) {
        uint32_t got = 0;
        // A read may deliver bytes and an error together. The bytes are written before the error
        // is looked at, so the last partial chunk before end of file is kept.
        err = DbReadSomeAt(source, offset, buffer.data(), kCopyBuffer, &got);
        if (got > 0) {
            const int32_t written = DbWriteAt(copy.File(), offset, buffer.data(), got);
            if (written != kErrNone) {
                err = written;
                break;
            }
            offset += got;
            // The position is whole kilobytes copied. For example, after three full chunks the
            // offset is 153,600 and the position is 150.
            working.SetPos(int32_t(offset / 1024));
        }
        // A short read ends the loop even without an error. For example, a 120 KiB file reads 50,
        // 50 and then 20 KiB, and 20 is less than 50, so the loop stops.
        if (err != kErrNone || got < kCopyBuffer)
            break;
    }
    // Running into the end of the source is the normal finish, not a failure.
    if (err == kErrHandleEof)
        err = kErrNone;
    if (err == kErrNone)
        err = DbSync(copy.File());
    // Commit decides the result only when every read, write and the sync succeeded. Otherwise the
    // first error is returned.
    return err == kErrNone ? copy.Commit() : err;
}

}  // namespace

int32_t CDBDocument::FindComboIndex() const
{
    // While the Find One dialog is up, the combo shows entry 0. Otherwise it shows the newest
    // active criterion's digit, or 4, SearchOption's Show All Records, when none is active.
    if (CDlgFindOne::Open())
        return 0;
    const int32_t recent = MostRecentCriterion();
    return recent == 0 ? 4 : recent;
}

// Mode 0 runs the sort dialog, mode 1 sorts by the one field given, and mode 2 runs the bulk-mail
// dialog. The result is 0 only when a new order was applied, and 1 on cancel or refusal.
int16_t CDBDocument::SortRecords(int32_t mode, int32_t field)
{
    if (!IsOpen())
        return 1;
    // The record being edited is stored first in every mode, so it takes its place in whatever
    // order follows.
    CommitRecord(false);
    switch (mode) {
    case 0: {
        CDlgSortCriteria dialog(DialogParent(this));
        // The dialog starts from the order kept in the header, not from the order in use.
        dialog.SetData(LoadSortSpec(Header() + dbh::kSortSpec));
        if (dialog.exec() != QDialog::Accepted)
            return 1;
        SortSpec order;
        dialog.GetData(&order);
        ApplySort(order);
        return 0;
    }
    case 1: {
        // Mode 1 keeps the rest of the stored spec but leaves one key. For example, field 3 gives
        // fields {3, none, none}, and a field below 0 gives no key at all.
        SortSpec order = LoadSortSpec(Header() + dbh::kSortSpec);
        order.bulkMail = 0;
        order.fields[0] = field < 0 ? dbsort::kNone : uint16_t(field);
        order.fields[1] = order.fields[2] = dbsort::kNone;
        StoreSortSpec(order, Header() + dbh::kSortSpec);
        // The record was committed at the top, so this path rebuilds with kPassBuild rather than
        // ApplySort's commit-and-build.
        Data().SetSortSpec(order);
        RebuildSelection(kPassBuild);
        UpdateSortToolBar();
        return 0;
    }
    case 2: {
        CDlgBulkMailSort dialog(DialogParent(this));
        dialog.SetMode(Data().GetSortSpec().bulkMail);
        // A cancel or a chosen mode of 0 applies nothing. The toolbar is still refreshed so its
        // combo returns to the order in use.
        if (dialog.exec() != QDialog::Accepted || dialog.GetMode() == 0) {
            UpdateSortToolBar();
            return 1;
        }
        // ApplyBulkMail itself refuses, and returns 1, when the database holds too few records for
        // the mode.
        return ApplyBulkMail(uint8_t(dialog.GetMode()));
    }
    default: return 1;
    }
}

// Index -1 means text typed into the combo, which becomes a key lookup. Indexes 0 to 4 run the
// matching command, the same numbering FindComboIndex reports back.
void CDBDocument::SearchOption(int32_t index, const std::string& text)
{
    switch (index) {
    case -1:
        // At most 63 bytes are looked up. For example, a 70-character entry searches on its first
        // 63.
        if (!text.empty())
            KeyLookup(text.substr(0, 63));
        break;
    case 0: OnCommand(kCmdFindOne); break;
    case 1: OnCommand(kCmdFindAll); break;
    case 2: OnCommand(kCmdSearchAllFields); break;
    case 3: OnCommand(kCmdQuery); break;
    case 4: OnCommand(kCmdShowAllRecords); break;
    default: break;
    }
    UpdateSortToolBar();
}

void CDBDocument::ApplyPreferences(const uint8_t* block)
{
    // The block must hold kPreferencesSize bytes. It replaces the header's preferences wholesale.
    std::memcpy(Header() + dbh::kPreferences, block, dbh::kPreferencesSize);
}

void CDBDocument::ApplyDataEntryOptions(const uint8_t* header)
{
    // The sheet's copy replaces the entire header, sort spec and browse field included. That is
    // why the sort spec is compared with the one in use below.
    std::memcpy(Header(), header, kDbHeaderSize);
    Data().RestoreUndoState(true);
    LoadRecordIntoEdits();
    const SortSpec chosen = LoadSortSpec(Header() + dbh::kSortSpec);
    // Only a changed order rebuilds the list, committing first. When the order is unchanged and
    // the browse field id is 0, the list is only redrawn.
    if (!(chosen == Data().GetSortSpec())) {
        Data().SetSortSpec(chosen);
        RebuildSelection(kPassCommitAndBuild);
    } else if (GetU16LE(Header() + dbh::kBrowseFieldId) == 0 && browser_) {
        browser_->RedrawList();
    }
    // Focus returns to the first field after the header has changed.
    FocusFirstField(false);
}

void CDBDocument::ApplyCustomFieldNames(const uint8_t names[6][32])
{
    // The header holds six 32-byte name slots, laid end to end at kCustomNames.
    for (int32_t i = 0; i < 6; ++i) {
        uint8_t* slot = Header() + dbh::kCustomNames + 32 * uint32_t(i);
        std::memcpy(slot, names[i], 32);
        // The last byte is forced to 0, so a name that filled all 32 bytes still ends inside its
        // slot.
        slot[31] = 0;
    }
    // The form labels, the shell's field names and the sort toolbar are refreshed so every view
    // shows the new names.
    RefreshCustomFieldLabels();
    ShellFieldNamesChanged();
    UpdateSortToolBar();
}

bool CDBDocument::SaveAs(const PathRecord& chosen)
{
    if (!IsOpen())
        return false;
    char name[kPathTextSize] = {};
    // The name is for the error alerts; it comes from what the user chose, not from the resolved
    // target.
    PathRecordGetFileName(&chosen, name, sizeof name);
    // A copy saved under a link goes to the file the link names, and the
    // database goes on there: its index and journal lie beside its records.
    PathRecord target{};
    // FileWriteLanding gives the path actually written. Every later check and the reopen use
    // target, not chosen.
    if (const int32_t err = FileWriteLanding(&chosen, &target); err != kErrNone) {
        AlertFileErrorAbout(name, err);
        return false;
    }
    // Whether the folder can be written is checked before anything in the database is touched.
    if (const int32_t err = CheckDirectoryWritable(&target, 0); err != kErrNone) {
        AlertFileErrorAbout(name, err);
        return false;
    }
    // A target that any open database is using is refused. This includes this window's own file.
    if (IsOpenDatabaseFile(target)) {
        DatabaseErrorBox(nullptr, 11);
        return false;
    }
    // What the file holds now is another program's, not this window's.
    if (!ReadOnly() && Data().ChangedElsewhere()) {
        TakeFileChangedElsewhere();
        return false;
    }
    // savingCopy_ is set only around this commit, so StillHoldsItsFile skips its path check while
    // the record is stored for the copy.
    savingCopy_ = true;
    CommitRecord(false);
    savingCopy_ = false;
    DataFile& data = Data();
    // A database opened only to be read is copied as its file holds it:
    // nothing of this session has changed its records or counters.
    const bool readOnly = ReadOnly();
    int32_t err = kErrNone;
    {
        // The working window lives only for this block, so it is gone before any alert or reopen
        // below.
        DbWorkingWindow working(WorkingMessage(kStringCopying), data.GetLiveCount());
        // The copy must hold every committed record and counters that match
        // them.
        data.FlushRecordCache();
        if (!readOnly) {
            // The live counters are put into the header, stored and synced so the copy's header
            // matches its records. Any failure skips the copy.
            data.ExchangeHeaderCounts(false, Header());
            err = data.StoreHeader(Header());
            if (err == kErrNone)
                err = DbSync(data.Handle());
        }
        if (err == kErrNone)
            err = CopyRecordFile(data.Handle(), target, working);
    }
    // The counters were only lent to the header for the copy.
    if (!readOnly)
        data.ExchangeHeaderCounts(true, Header());
    if (err != kErrNone) {
        AlertFileErrorAbout(name, err);
        return false;
    }
    // The old path is kept before Close, because Path() then no longer names an open file.
    const PathRecord old = Path();
    Close();
    // On success the document goes on with the copy, as the current database.
    if (!Open(target)) {
        // The copy would not open: the document goes on with its own file.
        if (!Open(old, readOnly))
            return false;
        RebuildSelection(kPassNone);
        return false;
    }
    RebuildSelection(kPassNone);
    SetCurrentDatabase(this);
    return true;
}

// Returns true when a write may go ahead. A read-only database always passes. A file changed
// elsewhere is handed over and fails.
bool CDBDocument::StillHoldsItsFile()
{
    if (ReadOnly())
        return true;
    if (Data().ChangedElsewhere()) {
        TakeFileChangedElsewhere();
        return false;
    }
    // During a Save As commit, or while the path still names the handle held, the file is taken as
    // this window's own.
    if (savingCopy_ || PathNamesOpenFile(Path(), Data().Handle()))
        return true;
    char name[kPathTextSize] = {};
    PathRecordGetFileName(&Path(), name, sizeof name);
    const std::string text = std::string(name) +
                             " is no longer the file this window opened: another program has moved it or put "
                             "another file in its place. Nothing was written to it.\n\nSave this window's copy "
                             "of the database under another name?";
    // Whatever the user answers, the command that asked is stopped. A yes only starts Save As.
    if (AlertConfirm(text.c_str(), 0) == 1)
        ShellSaveAs();
    return false;
}

namespace {

// The commands that write the record file at once.
bool WritesRecords(uint32_t id)
{
    // These are the commands that StillHoldsItsFile must approve before they run.
    switch (id) {
    case kCmdNewRecord:
    case kCmdAddNewRecord:
    case kCmdDuplicateRecord:
    case kCmdDeleteRecord:
    case kCmdDeleteCurrentRecord:
    case kCmdDeleteDuplicates:
    case kCmdImportDatabase:
    case kCmdMergeDatabase: return true;
    default: return false;
    }
}

// The commands that change the records or what the database keeps of its
// settings: none of them runs on a database opened only to be read.
bool ChangesDatabase(uint32_t id)
{
    // Every command that writes records also counts as a change, so it is refused on a read-only
    // database.
    if (WritesRecords(id))
        return true;
    switch (id) {
    case kCmdClearAllFields:
    case kCmdEditUndo:
    case kCmdEditCut:
    case kCmdEditPaste:
    case kCmdEditClear:
    case kCmdImportGraphics:
    case kCmdPreferences:
    case kCmdDataEntryOptions:
    case kCmdCreateCustomFields: return true;
    default: return false;
    }
}

}  // namespace

bool CDBDocument::OnCommand(uint32_t id)
{
    if (!IsOpen())
        return false;
    // The command is refused with a beep but reported as handled, so it goes no further.
    if (ReadOnly() && ChangesDatabase(id)) {
        MessageBeep(0);
        return true;
    }
    // Undo joins the record writers in the file check.
    if ((WritesRecords(id) || id == kCmdEditUndo) && !StillHoldsItsFile())
        return true;
    // The focused field is taken once, before any branch runs. Every edit command acts on it and
    // does nothing when it is null.
    QLineEdit* focused = FocusedFieldEdit();
    // The browse-field ids map to columns by offset. For example, kCmdBrowseFieldFirst + 2 selects
    // column 2.
    if (id >= kCmdBrowseFieldFirst && id <= kCmdBrowseFieldLast) {
        SetBrowseColumn(int32_t(id - kCmdBrowseFieldFirst));
        return true;
    }
    switch (id) {
    case kCmdUpdateRecord: CommitRecord(true); return true;
    case kCmdNewRecord:
    case kCmdAddNewRecord: NewRecord(); return true;
    case kCmdDeleteRecord:
    case kCmdDeleteCurrentRecord: DeleteRecord(true, true); return true;
    case kCmdDuplicateRecord: DuplicateRecord(); return true;
    case kCmdClearAllFields: ClearAllFields(); return true;
    case kCmdDeleteDuplicates: DeleteAllDuplicates(); return true;
    case kCmdShowAllRecords: ShowAllRecords(); return true;
    case kCmdFirstRecord: GoToRecord(kGoFirst); return true;
    case kCmdPreviousRecord: GoToRecord(kGoPrevious); return true;
    case kCmdNextRecord: GoToRecord(kGoNext); return true;
    case kCmdLastRecord: GoToRecord(kGoLast); return true;
    case kCmdEditUndo: OnEditUndo(); return true;
    case kCmdEditCut:
        if (focused)
            focused->cut();
        return true;
    case kCmdEditCopy:
        if (focused)
            focused->copy();
        return true;
    case kCmdEditClear:
        if (focused)
            focused->del();
        return true;
    case kCmdEditPaste:
        // The menu's paste keeps to the field's character rules like Ctrl+V.
        if (auto* filtered = qobject_cast<CFilteredEdit*>(focused))
            filtered->Paste();
        else if (focused)
            focused->paste();
        return true;
    case kCmdImportGraphics:
        if (auto* picture = qobject_cast<CPictureEdit*>(focused))
            picture->ImportGraphics();
        return true;
    case kCmdEditSelectAll:
        if (focused)
            focused->selectAll();
        return true;
    // The Sort command always opens the dialog; -1 is ignored in mode 0.
    case kCmdSort: SortRecords(0, -1); return true;
    case kCmdPrintDatabaseBulkMail: OnFilePrintBulkMail(); return true;
    case kCmdImportDatabase: OnFileImportDatabase(); return true;
    case kCmdExportDatabase: OnFileExportDatabase(); return true;
    case kCmdMergeDatabase: OnFileMergeDatabase(); return true;
    case kCmdSplitDatabase: OnFileSplitDatabase(); return true;
    case kCmdExportReport: OnFileExportReport(); return true;
    case kCmdQuickReport: OnFilePrintReport(); return true;
    // Find One stays open without blocking, while Find All below is modal.
    case kCmdFindOne: CDlgFindOne::ShowModeless(DialogParent(this)); return true;
    case kCmdFindAll: {
        CDlgFindOne dialog(CDlgFindOne::kFindAll, DialogParent(this));
        // The dialog edits the header's selection values in place. Only an accepted dialog adds
        // the Find All criterion and rebuilds the list.
        dialog.SetFields40(Header() + dbh::kSelectionValues, Header() + dbh::kCustomNames,
                           Header()[dbh::kVerification]);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.GetFields40(Header() + dbh::kSelectionValues);
            ApplyFindAll();
        }
        // The toolbar is refreshed after a cancel too, so the find combo shows the criteria in
        // force.
        UpdateSortToolBar();
        return true;
    }
    case kCmdSearchAllFields: CDlgSearchAllFields::ShowModeless(DialogParent(this)); return true;
    case kCmdQuery: {
        CDlgQuery dialog(DialogParent(this));
        // The query block is read and written in place in the header. Only an accepted dialog
        // applies it.
        dialog.SetData(Header() + kQueryBlockOffset);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.GetData(Header() + kQueryBlockOffset);
            ApplyQuery();
        }
        UpdateSortToolBar();
        return true;
    }
    case kCmdPreferences: {
        CDlgDBPreferences dialog(DialogParent(this));
        dialog.SetData(Header() + dbh::kPreferences);
        if (dialog.exec() == QDialog::Accepted) {
            uint8_t block[dbh::kPreferencesSize];
            dialog.GetData(block);
            ApplyPreferences(block);
        }
        return true;
    }
    case kCmdDataEntryOptions: {
        // The record is committed first, because the sheet works on a copy of the whole header and
        // ApplyDataEntryOptions reloads the edits from the record.
        CommitRecord(false);
        CPSDataEntry sheet(DialogParent(this));
        sheet.SetData(Header());
        if (sheet.exec() == QDialog::Accepted) {
            std::vector<uint8_t> header(kDbHeaderSize);
            sheet.GetData(header.data());
            ApplyDataEntryOptions(header.data());
        } else {
            // On cancel, the header's sort spec is written again from the order in use, so the
            // header and the list agree.
            StoreSortSpec(Data().GetSortSpec(), Header() + dbh::kSortSpec);
        }
        return true;
    }
    case kCmdCreateCustomFields: {
        CDlgNameCustomFields dialog(DialogParent(this));
        dialog.SetNames(Header() + dbh::kCustomNames);
        if (dialog.exec() == QDialog::Accepted) {
            // The names start zeroed; GetNames fills the 6 × 32 bytes.
            uint8_t names[6][32] = {};
            dialog.GetNames(&names[0][0]);
            ApplyCustomFieldNames(names);
        }
        return true;
    }
    case kCmdDefaultCardInfo: {
        CDlgFindOne dialog(CDlgFindOne::kDefaultCardInfo, DialogParent(this));
        // Each column's text is copied up to 255 bytes. The zeroed array leaves byte 255 as a
        // terminator.
        char values[kEntryColumnCount][256] = {};
        for (int32_t column = 0; column < kEntryColumnCount; ++column)
            if (const char* text = FieldPreviewText(FieldIdByIndex(column)))
                std::strncpy(values[column], text, 255);
        dialog.SetFields(values, Header() + dbh::kCustomNames, Header()[dbh::kVerification]);
        if (dialog.exec() == QDialog::Accepted) {
            dialog.GetFields(values);
            for (int32_t column = 0; column < kEntryColumnCount; ++column)
                SetFieldPreviewText(FieldIdByIndex(column), values[column]);
        }
        return true;
    }
    // These ids are claimed and do nothing. OnUpdateCommand keeps them disabled.
    case kCmdFileSave:
    case kCmdFilePrint:
    case kCmdNoop1:
    case kCmdNoop2: return true;
    // Returning false lets ids this document does not know go on to other handlers.
    default: return false;
    }
}

bool CDBDocument::OnUpdateCommand(CmdUI& ui)
{
    if (!IsOpen())
        return false;
    const bool bulk = InBulkMailMode();
    const DataFile& data = Data();
    // Room to add is stored records minus deleted ones, below kMaxLiveRecords. For example, 100
    // stored with 5 deleted counts as 95.
    const bool canAdd = !bulk && data.GetStoredCount() - data.GetDeletedCount() < kMaxLiveRecords;
    const bool canDelete = data.GetLiveCount() > 0 && !bulk;
    const int32_t row = CurrentRow();
    const int32_t rows = ListRows();
    const QLineEdit* focused = FocusedFieldEdit();
    if (ui.id >= kCmdBrowseFieldFirst && ui.id <= kCmdBrowseFieldLast) {
        // Only the menu entry of the column kept in the header is checked.
        ui.SetCheck(int32_t(ui.id - kCmdBrowseFieldFirst) == GetU16LE(Header() + dbh::kBrowseColumn));
        return true;
    }
    // On a read-only database every changing command is greyed. Undo still gets its text so the
    // menu reads right.
    if (ReadOnly() && ChangesDatabase(ui.id)) {
        if (ui.id == kCmdEditUndo)
            ui.SetText(UndoMenuText());
        ui.Enable(false);
        return true;
    }
    switch (ui.id) {
    case kCmdUpdateRecord: return true;
    case kCmdNewRecord:
    case kCmdAddNewRecord:
    case kCmdDuplicateRecord: ui.Enable(canAdd); return true;
    case kCmdDeleteRecord:
    case kCmdDeleteCurrentRecord:
    case kCmdDeleteDuplicates: ui.Enable(canDelete); return true;
    case kCmdClearAllFields:
    case kCmdImportDatabase:
    case kCmdMergeDatabase: ui.Enable(!bulk); return true;
    // Show All Records is checked exactly when no criterion is active.
    case kCmdShowAllRecords: ui.SetCheck(MostRecentCriterion() == 0); return true;
    case kCmdFindAll: ui.SetCheck(HasCriterion(kCriterionFindAll)); return true;
    case kCmdSearchAllFields: ui.SetCheck(HasCriterion(kCriterionSearchAll)); return true;
    case kCmdQuery: ui.SetCheck(HasCriterion(kCriterionQuery)); return true;
    case kCmdFirstRecord:
    case kCmdPreviousRecord: ui.Enable(row > 0); return true;
    case kCmdNextRecord:
    // This counts the rows after the current one. For example, with 10 rows and row 9 current it
    // gives 0, so both entries are disabled.
    case kCmdLastRecord: ui.Enable(rows - row - 1 > 0); return true;
    case kCmdEditUndo:
        ui.SetText(UndoMenuText());
        ui.Enable(CanUndo());
        return true;
    case kCmdEditCut:
    case kCmdEditCopy:
    case kCmdEditClear: ui.Enable(focused && focused->hasSelectedText()); return true;
    case kCmdEditPaste:
        // Paste depends only on text in the clipboard, not on whether the focused field's rules
        // would accept it.
        ui.Enable(focused && !QApplication::clipboard()->text().isEmpty());
        return true;
    case kCmdEditSelectAll: ui.Enable(focused && !focused->text().isEmpty()); return true;
    // Import Graphics is enabled only while a picture field has focus.
    case kCmdImportGraphics: ui.Enable(qobject_cast<const CPictureEdit*>(focused) != nullptr); return true;
    case kCmdFileSave: ui.Enable(false); return true;
    case kCmdFilePrint:
    case kCmdNoop1:
    case kCmdNoop2: ui.Enable(false); return true;
    case kCmdSort:
    case kCmdFindOne:
    case kCmdPrintDatabaseBulkMail:
    case kCmdExportDatabase:
    case kCmdSplitDatabase:
    case kCmdExportReport:
    case kCmdQuickReport:
    case kCmdPreferences:
    case kCmdDataEntryOptions:
    case kCmdCreateCustomFields:
    // These are claimed without a call to Enable, so they keep the state the ui started with.
    case kCmdDefaultCardInfo: return true;
    default: return false;
    }
}
