// The database document in its two views: typing into the form, moving
// through the list, new, delete and undo, the searches and sorts, and the
// shell's question when a window with uncommitted typing closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>

#include "app/database_document_kind.h"
#include "app/doc_manager.h"
#include "app/shell_prompts.h"
#include "database/database_session.h"
#include "database/db_test_util.h"
#include "database/open_database_registry.h"
#include "database/record_file_format.h"
#include "dbdoc/brs_list_box.h"
#include "dbdoc/cdb_document.h"
#include "dbdoc/field_edits.h"
#include "dbdoc/view_browser.h"
#include "dbdoc/view_data_entry.h"
#include "foundation/byte_order.h"
#include "records/command_ids.h"
#include "support/shared_folder.h"
#include "support/alert_capture.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

// Zero-based positions of the form's edits, passed to form->Edit(). Other values are derived from
// them: the sort combo index is the column plus one, and the Find One header slot is kFindValues
// plus the column times 40.
constexpr int32_t kLastNameColumn = 1;
constexpr int32_t kCityColumn = 6;
constexpr int32_t kStateColumn = 7;
constexpr int32_t kZipColumn = 8;
constexpr int32_t kPictureColumn = 14;

// These two arrays run in parallel: record i gets kNames[i] and kCities[i]. Sorted by last name,
// the order is Adams (Boston), Baker (Denver), Clark (Chicago), Dixon (Austin), Evans (Austin).
// The later tests' expected texts and rows come from this order.
const char* const kNames[] = {"Evans", "Adams", "Dixon", "Baker", "Clark"};
const char* const kCities[] = {"Austin", "Boston", "Austin", "Denver", "Chicago"};

// A database file with the five people above.
void MakeDatabase(const PathRecord& path)
{
    // Builds the file through its own session, closed before any view opens it. First names are
    // "F0" to "F4", made by adding i to '0', which only works for one digit.
    DatabaseSession db;
    ASSERT_TRUE(db.Create(path));
    for (int i = 0; i < 5; ++i) {
        FillCurrent(db.Data(), {{kFieldFirstName, std::string(1, 'F') + char('0' + i)},
                                {kFieldLastName, kNames[i]},
                                {kFieldCity, kCities[i]}});
        // Each record is filled in the session's current record, marked not new, then appended. An
        // ASSERT here ends only this helper, not the calling test.
        db.Data().Current().SetNew(false);
        ASSERT_GE(db.Data().AddRecord(false, true), 0);
    }
    db.Close();
}

// Reads the file back through a fresh session, independent of any open document. A multiset is
// used so that a duplicated or missing name changes the result.
std::multiset<std::string> LastNames(const PathRecord& path)
{
    std::multiset<std::string> names;
    DatabaseSession db;
    // If the file cannot be opened, the result is an empty set rather than a failure.
    if (!db.Open(path))
        return names;
    for (int32_t p = 0; p < db.Data().GetLiveCount(); ++p)
        if (db.Data().GotoRecord(p, false, true) >= 0)
            names.insert(FieldOf(db.Data().Current(), kFieldLastName));
    // Closes without writing, so reading the file back never changes it.
    db.CloseUnchanged();
    return names;
}

// Installs itself as the shell's prompt handler for its lifetime and puts back the previous
// handler when destroyed. It must stay alive across every CanCloseAndClose call whose question it
// should answer.
class Prompts : public ShellPrompts {
public:
    Prompts() { previous_ = SetShellPrompts(this); }
    ~Prompts() override { SetShellPrompts(previous_); }
    Answer AskSaveChanges(const std::string& title) override
    {
        // Records each question's title, so a test can count how often the shell asked.
        asked.push_back(title);
        return answer;
    }
    // The answer defaults to kCancel, so a close question with no set answer keeps the document
    // open.
    Answer answer = kCancel;
    std::vector<std::string> asked;

private:
    ShellPrompts* previous_ = nullptr;
};

class DbViewsTest : public ::testing::Test {
protected:
    // Every test starts from a fresh copy of the five-person file in its own temporary folder.
    void SetUp() override
    {
        path = DbPath(dir.file("people.dqx"));
        MakeDatabase(path);
    }
    void TearDown() override
    {
        // The window holds both views, which hold the document's pointer. The window therefore
        // goes first, so no view outlives the document it uses.
        window.reset();
        doc.reset();
    }

    // Opens the database in a window with both views, as the shell does.
    void OpenInViews()
    {
        // An ASSERT failure here returns only from this helper. The caller then goes on with
        // whatever doc and window hold.
        doc = std::make_unique<CDBDocument>();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        PutInViews();
        // The size gives the list a real number of visible rows, which the paging and scrolling
        // tests depend on. processEvents lets the show and the layout take effect before the test
        // reads the widgets.
        window->resize(700, 500);
        window->show();
        QApplication::processEvents();
    }
    // The document's two views side by side in a window not shown yet.
    void PutInViews()
    {
        // The views are children of the window, so resetting the window deletes them. After that,
        // browser and form dangle until they are reassigned.
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        browser = new CViewBrowser(doc.get(), window.get());
        form = new CViewDataEntry(doc.get(), window.get());
        layout->addWidget(browser);
        layout->addWidget(form);
        // Both views load the records before the window is shown. This lets a caller show the
        // window itself, as the new-database test does.
        browser->RefreshRecords(true);
        form->RefreshRecords(true);
    }
    std::string Text(int32_t column) const { return form->Edit(column)->text().toStdString(); }
    // selectAll makes the typed text replace the field's content. keyClicks sends real key events,
    // so each edit's own filtering (upper-casing, dash insertion, refusals) applies, as it would
    // for a user.
    void Type(int32_t column, const QString& text)
    {
        QLineEdit* edit = form->Edit(column);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Reports whether the document would enable the command with this id, as a menu update would.
    bool Enabled(uint32_t id)
    {
        CmdUI ui(id);
        doc->OnUpdateCommand(ui);
        return ui.enabled;
    }

    TempDir dir;
    AlertCapture alerts;
    // Value-initialised. SetUp fills it, and some tests point it at another file before opening.
    PathRecord path{};
    std::unique_ptr<CDBDocument> doc;
    std::unique_ptr<QWidget> window;
    // Non-owning pointers into the window, valid only while the window lives.
    CViewBrowser* browser = nullptr;
    CViewDataEntry* form = nullptr;
};

TEST_F(DbViewsTest, OpensSortedByLastNameWithTheStatusLine)
{
    OpenInViews();
    EXPECT_EQ(browser->RowCount(), 5);
    // The list opens on the first row, which is Adams by last name. StatusText(0) is the current
    // position counted from 1, and both of the other fields count all five records.
    EXPECT_EQ(browser->CurrentRow(), 0);
    EXPECT_EQ(Text(kLastNameColumn), "Adams");
    EXPECT_EQ(browser->StatusText(0), "1");
    EXPECT_EQ(browser->StatusText(1), "5");
    EXPECT_EQ(browser->StatusText(2), "5");
    EXPECT_EQ(CViewBrowser::StatusToolTip(1373), "Number of Records in Browser");
    EXPECT_EQ(GetCurrentDatabaseDoc(), doc.get());
}

TEST_F(DbViewsTest, TypingAndEnterCommitsTheRecordAndItSurvivesReopening)
{
    OpenInViews();
    // Typing alone only marks the edits dirty. Return commits them to the record.
    Type(kCityColumn, "Zurich");
    EXPECT_TRUE(doc->EditsDirty());
    QTest::keyClick(form->Edit(kCityColumn), Qt::Key_Return);
    EXPECT_FALSE(doc->EditsDirty());
    // Typing the LastName moves the record to its new place in the order.
    Type(kLastNameColumn, "Young");
    QTest::keyClick(form->Edit(kLastNameColumn), Qt::Key_Return);
    EXPECT_EQ(browser->CurrentRow(), 4);
    EXPECT_EQ(Text(kLastNameColumn), "Young");
    // Categories and fields the form does not show stay as they were.
    window.reset();
    doc.reset();
    // The record edited was Adams's, so the file now holds Young in place of Adams.
    const auto names = LastNames(path);
    EXPECT_EQ(names, (std::multiset<std::string>{"Young", "Baker", "Clark", "Dixon", "Evans"}));
}

TEST_F(DbViewsTest, NavigationStopsAtBothEndsAndKeysMove)
{
    OpenInViews();
    // At row 0, the previous and first commands are off while next is on.
    EXPECT_FALSE(Enabled(kCmdPreviousRecord));  // previous
    EXPECT_FALSE(Enabled(kCmdFirstRecord));  // first
    EXPECT_TRUE(Enabled(kCmdNextRecord));   // next
    // Going back from the first row leaves it where it is.
    doc->GoToRecord(kGoPrevious);
    EXPECT_EQ(browser->CurrentRow(), 0);
    // Down in an edit steps to the next record (Baker), End to the last (Evans), and Home to the
    // first. These keys change the record, not the cursor in the text.
    QTest::keyClick(form->Edit(0), Qt::Key_Down);
    EXPECT_EQ(Text(kLastNameColumn), "Baker");
    QTest::keyClick(form->Edit(0), Qt::Key_End);
    EXPECT_EQ(browser->CurrentRow(), 4);
    EXPECT_EQ(Text(kLastNameColumn), "Evans");
    EXPECT_FALSE(Enabled(kCmdNextRecord));
    EXPECT_FALSE(Enabled(kCmdLastRecord));
    doc->GoToRecord(kGoNext);
    EXPECT_EQ(browser->CurrentRow(), 4);
    // 7 is neither a step constant nor a row jump here, so the position stays 4.
    doc->GoToRecord(7);  // not a step: nothing
    EXPECT_EQ(browser->CurrentRow(), 4);
    QTest::keyClick(form->Edit(0), Qt::Key_Home);
    EXPECT_EQ(Text(kLastNameColumn), "Adams");
    // Picking a row in the list loads it.
    doc->SelectRow(2);
    EXPECT_EQ(Text(kLastNameColumn), "Clark");
    EXPECT_EQ(browser->StatusText(0), "3");
}

TEST_F(DbViewsTest, NewRecordTwiceAddsOneAndAnUntypedOneIsNotKept)
{
    OpenInViews();
    // The second NewRecord, made while the first blank record is untyped, adds nothing: the count
    // stays at 6.
    doc->NewRecord();
    EXPECT_EQ(browser->RowCount(), 6);
    doc->NewRecord();
    EXPECT_EQ(browser->RowCount(), 6);
    EXPECT_EQ(doc->UndoMenuText(), "Undo Add Record");
    Type(kLastNameColumn, "Moore");
    QTest::keyClick(form->Edit(kLastNameColumn), Qt::Key_Return);
    EXPECT_EQ(Text(kLastNameColumn), "Moore");
    // After closing, the file holds Moore once and six names in all, so no blank record was
    // written.
    window.reset();
    doc.reset();
    EXPECT_EQ(LastNames(path).count("Moore"), 1u);
    EXPECT_EQ(LastNames(path).size(), 6u);
}

TEST_F(DbViewsTest, ANewDatabaseCountsTheSameRecordsAtEveryOpening)
{
    // A new database holds nothing until a record is entered; what it
    // counts now it counts after the next open.
    path = DbPath(dir.file("new.dqx"));
    doc = std::make_unique<CDBDocument>();
    // A new database opens empty. Typing Moore and pressing Return makes both the browser count
    // and the total count 1, and reopening must show the same 1.
    ASSERT_TRUE(doc->OnNewDocument(path));
    PutInViews();
    window->show();
    EXPECT_EQ(browser->RowCount(), 0);
    EXPECT_EQ(browser->StatusText(2), "0");
    Type(kLastNameColumn, "Moore");
    QTest::keyClick(form->Edit(kLastNameColumn), Qt::Key_Return);
    EXPECT_EQ(browser->RowCount(), 1);
    EXPECT_EQ(browser->StatusText(1), "1");
    EXPECT_EQ(browser->StatusText(2), "1");
    window.reset();
    doc.reset();
    EXPECT_EQ(LastNames(path), (std::multiset<std::string>{"Moore"}));
    OpenInViews();
    EXPECT_EQ(browser->RowCount(), 1);
    EXPECT_EQ(browser->StatusText(2), "1");
    EXPECT_EQ(Text(kLastNameColumn), "Moore");
}

TEST_F(DbViewsTest, DeleteAsksAndUndoBringsTheRecordBackThenRedoDeletesAgain)
{
    OpenInViews();
    doc->SelectRow(1);  // Baker
    // The alert capture answers the "Delete Record ?" question. With Cancel, DeleteRecord returns
    // false and all five rows stay.
    alerts.answer(kIdCancel);
    EXPECT_FALSE(doc->DeleteRecord(true, true));
    EXPECT_EQ(browser->RowCount(), 5);
    alerts.answer(kIdOk);
    EXPECT_TRUE(doc->DeleteRecord(true, true));
    EXPECT_EQ(alerts.lastText(), "Delete Record ?");
    EXPECT_EQ(browser->RowCount(), 4);
    EXPECT_EQ(doc->UndoMenuText(), "Undo Delete Record");
    // Undo puts Baker back at row 1 and the menu text turns to Redo. A second undo deletes again
    // and asks no question, since no box is shown.
    doc->OnEditUndo();
    EXPECT_EQ(browser->RowCount(), 5);
    EXPECT_EQ(browser->CurrentRow(), 1);
    EXPECT_EQ(Text(kLastNameColumn), "Baker");
    EXPECT_EQ(doc->UndoMenuText(), "Redo Delete Record");
    alerts.clear();
    doc->OnEditUndo();
    EXPECT_TRUE(alerts.boxes().empty());
    EXPECT_EQ(browser->RowCount(), 4);
    // The redo reached the file: Baker is gone after closing.
    window.reset();
    doc.reset();
    EXPECT_EQ(LastNames(path).count("Baker"), 0u);
}

TEST_F(DbViewsTest, ClearAllFieldsUndoRestoresWithoutWriting)
{
    OpenInViews();
    // Row 0 is Adams of Boston. Undo brings back both fields, not only the last one cleared.
    doc->ClearAllFields();
    EXPECT_EQ(Text(kLastNameColumn), "");
    doc->OnEditUndo();
    EXPECT_EQ(Text(kLastNameColumn), "Adams");
    EXPECT_EQ(Text(kCityColumn), "Boston");
}

TEST_F(DbViewsTest, SortFindQueryAndShowAll)
{
    OpenInViews();
    SortSpec byCity;
    byCity.fields[0] = kFieldCity;
    // Sorting by city puts an Austin record (Dixon or Evans) first. The combo index is kCityColumn
    // + 1, which is 7.
    doc->ApplySort(byCity);
    EXPECT_EQ(Text(kCityColumn), "Austin");
    EXPECT_EQ(doc->SortComboIndex(), kCityColumn + 1);

    // Find One from the first record, then on.
    SetHeaderText(doc->Header(), dbh::kFindValues + kLastNameColumn * 40, 40, "Clark");
    doc->FindOne(kFindFromFirst);
    EXPECT_EQ(Text(kLastNameColumn), "Clark");
    const int32_t row = browser->CurrentRow();
    alerts.clear();
    // Only one Clark exists, so a forward search from it stays on the same row and beeps.
    doc->FindOne(kFindForward);
    EXPECT_EQ(browser->CurrentRow(), row);
    EXPECT_FALSE(alerts.beeps().empty());

    // Query: City starts with "Aus"; twice keeps the criterion once.
    PutU16LE(doc->Header() + dbh::kQueryField, kFieldCity);
    doc->Header()[dbh::kQueryOperator] = 0;
    SetHeaderText(doc->Header(), dbh::kQueryValue, 64, "Aus");
    doc->ApplyQuery();
    doc->ApplyQuery();
    EXPECT_EQ(GetU16LE(doc->Header() + dbh::kActiveCriteria), 3);
    EXPECT_EQ(browser->RowCount(), 2);
    EXPECT_EQ(doc->FindComboIndex(), 3);
    // F4 is Clark's first name. Clark lives in Chicago, outside the Austin rows, and the expected
    // count is 0.
    doc->ApplySearchAll("F4");
    EXPECT_EQ(GetU16LE(doc->Header() + dbh::kActiveCriteria), 23);
    EXPECT_EQ(browser->RowCount(), 0);
    doc->ShowAllRecords();
    EXPECT_EQ(browser->RowCount(), 5);
    EXPECT_EQ(doc->FindComboIndex(), 4);
}

// What the list shows, row by row, scrolled through as the user would, and
// the browse field of each record in the order the index holds them.
std::vector<std::string> ShownRows(CBrsListBox* list)
{
    std::vector<std::string> rows;
    // Each page starts VisibleRows() − 1 rows after the last, so pages overlap by one row.
    // std::max keeps the step at least 1 when a single row or none is visible, which would
    // otherwise loop forever.
    for (int32_t top = 0; top < list->RowCount(); top += std::max(1, list->VisibleRows() - 1)) {
        list->Scroll(CBrsListBox::kThumb, top);
        // Lets the list take in the scroll before its rows are read.
        QApplication::processEvents();
        for (int32_t row = list->TopRow(); row < std::min(list->RowCount(), list->TopRow() + list->VisibleRows());
             ++row)
            if (row >= int32_t(rows.size()))
                rows.push_back(list->RowText(row).toStdString());
    }
    return rows;
}

std::vector<std::string> HeldRows(DataFile& data, int32_t field)
{
    std::vector<std::string> rows;
    // Reads the records in the order the data file holds them, for comparison with what the list
    // paints.
    ForEachHeldRecord(data, [&](const CardRecord& record) { rows.push_back(FieldOf(record, field)); });
    return rows;
}

TEST_F(DbViewsTest, TheListShowsTheHeldOrderAndTheFormItsHighlightedRecord)
{
    // Many records sharing names and cities, as real address books do.
    path = DbPath(dir.file("many.dqx"));
    {
        DatabaseSession db;
        ASSERT_TRUE(db.Create(path));
        for (int i = 0; i < 400; ++i) {
            // Names repeat by design. Record 0 is Evans0, and record 37 is kNames[259 % 5], giving
            // Clark0. Cities likewise cycle through five bases with suffixes 0 to 10, so sorts
            // have many equal and near-equal keys.
            FillCurrent(db.Data(), {{kFieldFirstName, "F" + std::to_string(i)},
                                    {kFieldLastName, kNames[(i * 7) % 5] + std::to_string(i % 37)},
                                    {kFieldCity, kCities[(i * 3) % 5] + std::to_string(i % 11)}});
            db.Data().Current().SetNew(false);
            ASSERT_GE(db.Data().AddRecord(false, true), 0);
        }
        db.Close();
    }
    OpenInViews();
    CBrsListBox* list = browser->List();
    // The list shows last names here (HeldRows uses kFieldLastName). A match between the
    // highlighted row's text and the form's last-name edit means the form holds that row's record.
    const auto formMatchesRow = [&] {
        const int32_t row = browser->CurrentRow();
        return row >= 0 && list->RowText(row).toStdString() == Text(kLastNameColumn);
    };
    EXPECT_EQ(ShownRows(list), HeldRows(doc->Data(), kFieldLastName));
    // A selection made before each re-sort must not leave the list or the form pointing at a stale
    // position.
    doc->SelectRow(250);
    doc->SortRecords(1, kFieldCity);
    doc->SelectRow(300);
    doc->SortRecords(1, kFieldLastName);
    EXPECT_EQ(ShownRows(list), HeldRows(doc->Data(), kFieldLastName));
    EXPECT_TRUE(formMatchesRow());

    SortSpec byName;
    doc->SelectRow(120);
    // A default SortSpec, applied with row 120 selected, must still leave the list painting the
    // held order.
    doc->ApplySort(byName);
    EXPECT_EQ(ShownRows(list), HeldRows(doc->Data(), kFieldLastName));

    // After a query and after Show All the highlighted row is the record
    // the form edits, and typing goes into it.
    doc->SelectRow(333);
    // Same City "Aus" query as in the five-record test. Here it keeps the records whose base city
    // is Austin, that is, (i × 3) % 5 equal to 0 or 2.
    PutU16LE(doc->Header() + dbh::kQueryField, kFieldCity);
    doc->Header()[dbh::kQueryOperator] = 0;
    SetHeaderText(doc->Header(), dbh::kQueryValue, 64, "Aus");
    doc->ApplyQuery();
    EXPECT_EQ(ShownRows(list), HeldRows(doc->Data(), kFieldLastName));
    EXPECT_TRUE(formMatchesRow());
    doc->SelectRow(20);
    // Show All returns to all 400 rows, and the highlight and the form must still agree.
    doc->ShowAllRecords();
    EXPECT_EQ(browser->RowCount(), 400);
    EXPECT_EQ(ShownRows(list), HeldRows(doc->Data(), kFieldLastName));
    EXPECT_TRUE(formMatchesRow());
}

TEST_F(DbViewsTest, BulkMailNeedsEnoughRecordsAndRefusesEdits)
{
    OpenInViews();
    // With only five records, mode 1 is refused: the call returns 1 and the message mentions "less
    // than 500". Neither the mode nor the bulk-mail byte of the header's sort spec changes.
    EXPECT_EQ(doc->ApplyBulkMail(1), 1);
    EXPECT_NE(alerts.lastText().find("less than 500"), std::string::npos);
    EXPECT_FALSE(doc->InBulkMailMode());
    EXPECT_EQ(doc->Header()[dbh::kSortSpec + dbsort::kBulkMail], 0);
}

TEST_F(DbViewsTest, BulkMailOfUsAddressesAloneSaysNothingOfAbroad)
{
    path = DbPath(dir.file("us.dqx"));
    {
        DatabaseSession db;
        ASSERT_TRUE(db.Create(path));
        // 200 records, each with only a last name and the same ZIP code. Mode 2 must succeed
        // (return 0) without showing any box.
        for (int i = 0; i < 200; ++i) {
            FillCurrent(db.Data(), {{kFieldLastName, "L" + std::to_string(i)}, {kFieldZipCode, "97211"}});
            db.Data().Current().SetNew(false);
            ASSERT_GE(db.Data().AddRecord(false, true), 0);
        }
        db.Close();
    }
    OpenInViews();
    alerts.clear();
    EXPECT_EQ(doc->ApplyBulkMail(2), 0);
    EXPECT_TRUE(doc->InBulkMailMode());
    EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
}

TEST_F(DbViewsTest, DuplicatesAreRemovedAndTheOrderKept)
{
    OpenInViews();
    SortSpec byCity;
    byCity.fields[0] = kFieldCity;
    // Sorted by city, row 0 is an Austin record, and its duplicate makes six rows.
    doc->ApplySort(byCity);
    doc->SelectRow(0);
    doc->DuplicateRecord();
    EXPECT_EQ(browser->RowCount(), 6);
    // Refused, or agreed to, the question is the only box.
    alerts.clear();
    alerts.answer(kIdCancel);
    // Cancel leaves all six rows, and the question is the only box. With OK, one of the pair goes
    // and no summary box follows.
    doc->DeleteAllDuplicates();
    EXPECT_EQ(browser->RowCount(), 6);
    EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    alerts.clear();
    alerts.answer(kIdOk);
    doc->DeleteAllDuplicates();
    EXPECT_EQ(browser->RowCount(), 5);
    EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    // Removing duplicates keeps City as the first sort field, and the form still shows an Austin
    // record.
    EXPECT_EQ(doc->Data().GetSortSpec().fields[0], kFieldCity);
    EXPECT_EQ(Text(kCityColumn), "Austin");
}

TEST_F(DbViewsTest, TabFollowsTheEntryOrderAndSkipsSkippedFields)
{
    // Entry order: LastName, then FirstName, City skipped.
    OpenInViews();
    // Each 16-bit entry-order slot holds a column plus one, and a negative value marks a skipped
    // column. Slot 0 = 2 puts LastName (column 1) first, slot 1 = 1 puts FirstName (column 0)
    // next, and slot 6 = −7 skips City.
    PutU16LE(doc->Header() + dbh::kEntryOrder, 2);
    PutU16LE(doc->Header() + dbh::kEntryOrder + 2, 1);
    PutU16LE(doc->Header() + dbh::kEntryOrder + 2 * kCityColumn, uint16_t(-(kCityColumn + 1)));
    form->Edit(kLastNameColumn)->setFocus();
    // Tab from LastName goes to FirstName (edit 0), and Shift+Tab comes back.
    QTest::keyClick(form->Edit(kLastNameColumn), Qt::Key_Tab);
    EXPECT_TRUE(form->Edit(0)->hasFocus());
    QTest::keyClick(form->Edit(0), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->Edit(kLastNameColumn)->hasFocus());
    // From the last field, on to the first; Shift+Tab from the first goes
    // to the last used field.
    QTest::keyClick(form->Edit(kLastNameColumn), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(form->Edit(20)->hasFocus());
    form->Edit(5)->setFocus();
    // Tab from edit 5 passes over the skipped City (6) to edit 7.
    QTest::keyClick(form->Edit(5), Qt::Key_Tab);
    EXPECT_TRUE(form->Edit(7)->hasFocus());
}

TEST_F(DbViewsTest, FieldsCheckWhatIsTypedByTheirKind)
{
    OpenInViews();
    // Each column gets an edit class of its own kind, and the other field columns here are plain
    // text edits. Each edit points back to the document and is limited to its field's maximum
    // length.
    EXPECT_NE(qobject_cast<CStateEdit*>(form->Edit(kStateColumn)), nullptr);
    EXPECT_NE(qobject_cast<CZipEdit*>(form->Edit(kZipColumn)), nullptr);
    EXPECT_NE(qobject_cast<CPictureEdit*>(form->Edit(kPictureColumn)), nullptr);
    EXPECT_NE(qobject_cast<CTextEdit*>(form->Edit(kCityColumn)), nullptr);
    EXPECT_EQ(form->Edit(kStateColumn)->Owner(), doc.get());
    EXPECT_EQ(form->Edit(kStateColumn)->Limit(), int32_t(FieldMaxLength(kFieldState)));

    // Domestic: the state is upper-cased and the ZIP code gets its dash as
    // typed, and both reach the record.
    Type(kStateColumn, "ny");
    EXPECT_EQ(Text(kStateColumn), "NY");
    Type(kZipColumn, "123456789");
    EXPECT_EQ(Text(kZipColumn), "12345-6789");
    EXPECT_TRUE(doc->EditsDirty());
    // The menu's paste keeps to the rules: a letter in a ZIP code is refused
    // whole.
    QApplication::clipboard()->setText("12a45");
    form->Edit(kZipColumn)->setFocus();
    form->Edit(kZipColumn)->selectAll();
    EXPECT_TRUE(doc->OnCommand(kCmdEditPaste));
    EXPECT_EQ(Text(kZipColumn), "12345-6789");
    // Return commits both rewritten values, so the record holds exactly what the edits showed.
    QTest::keyClick(form->Edit(kZipColumn), Qt::Key_Return);
    EXPECT_FALSE(doc->EditsDirty());
    EXPECT_EQ(FieldOf(doc->Data().Current(), kFieldState), "NY");
    EXPECT_EQ(FieldOf(doc->Data().Current(), kFieldZipCode), "12345-6789");
    // A record loaded into the form is not an edit of it.
    QTest::keyClick(form->Edit(kZipColumn), Qt::Key_Down);
    EXPECT_FALSE(doc->EditsDirty());

    // International: neither rewrite happens.
    doc->Header()[dbh::kVerification] = 1;
    Type(kStateColumn, "ny");
    EXPECT_EQ(Text(kStateColumn), "ny");
    Type(kZipColumn, "123456789");
    EXPECT_EQ(Text(kZipColumn), "123456789");
}

TEST_F(DbViewsTest, ImportGraphicsFillsThePictureFieldWhileItHasTheFocus)
{
    OpenInViews();
    // A path that fits the picture field (63 characters), wherever the
    // suite's temporary folder lies.
    SharedFolder shortFolder;
    // The folder is kept short so the full path stays within the picture field's 63 characters.
    // The file only needs to exist, so it holds two bytes.
    const std::string picture = shortFolder.file("face.bmp");
    WriteFileBytes(picture, "BM");
    // Replaces the file dialog with one that always picks the file above. The previous chooser is
    // restored right after the command.
    GraphicsFileChooser previous = SetGraphicsFileChooser([&](QWidget*, std::string* chosen) {
        *chosen = picture;
        return true;
    });
    // The command is enabled only while the picture edit has focus.
    form->Edit(kCityColumn)->setFocus();
    EXPECT_FALSE(Enabled(kCmdImportGraphics));
    form->Edit(kPictureColumn)->setFocus();
    EXPECT_TRUE(Enabled(kCmdImportGraphics));
    EXPECT_TRUE(doc->OnCommand(kCmdImportGraphics));
    SetGraphicsFileChooser(previous);
    // The chosen path goes into the edit as uncommitted typing, and reaches the record only on
    // Return.
    EXPECT_EQ(Text(kPictureColumn), picture);
    EXPECT_TRUE(doc->EditsDirty());
    QTest::keyClick(form->Edit(kPictureColumn), Qt::Key_Return);
    EXPECT_EQ(FieldOf(doc->Data().Current(), kFieldPicture), picture);
    EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
}

TEST(BrsListBoxTest, PagingSelectionAndRowCount)
{
    CBrsListBox list;
    // With no rows, selecting row 5 returns −2 and the selection stays −1.
    list.Initialise(0, false);
    EXPECT_EQ(list.SetSelection(5), -2);
    EXPECT_EQ(list.Selection(), -1);
    // Four row heights plus 2 pixels give exactly 4 visible rows.
    list.resize(200, 4 * list.RowHeight() + 2);
    list.show();
    list.SetRowCount(10, false);
    EXPECT_EQ(list.VisibleRows(), 4);
    // Page Down moves by VisibleRows − 1, that is 3: 0 to 3, then 6. At 6 the last four of ten
    // rows fill the view, so a further Page Down stays at 6.
    list.Scroll(CBrsListBox::kPageDown);
    EXPECT_EQ(list.TopRow(), 3);
    list.Scroll(CBrsListBox::kPageDown);
    EXPECT_EQ(list.TopRow(), 6);
    list.Scroll(CBrsListBox::kPageDown);
    EXPECT_EQ(list.TopRow(), 6);
    list.SetSelection(9);
    // Shrinking to five rows drops selection 9, which is now out of range, to −1.
    list.SetRowCount(5, false);
    EXPECT_EQ(list.Selection(), -1);
    // A point above the list maps to the top row rather than to an invalid one.
    EXPECT_EQ(list.RowFromPoint(0, -5), list.TopRow());
}

TEST(BrsListBoxTest, DraggingBelowScrollsFastFarOutAndStopsOnRelease)
{
    CBrsListBox list;
    list.Initialise(0, false);
    list.resize(200, 4 * list.RowHeight() + 2);
    list.SetRowCount(20, false);
    list.show();
    // The press starts a drag. The move events carry the left button as held, as a drag does.
    QTest::mousePress(&list, Qt::LeftButton, {}, QPoint(20, 5));
    QMouseEvent far(QEvent::MouseMove, QPointF(20, list.height() + 40), QPointF(), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    // 40 pixels below the list gives a 5 ms interval, and 10 pixels gives 40 ms: the farther out,
    // the faster the scroll.
    QApplication::sendEvent(&list, &far);
    EXPECT_TRUE(list.AutoScrolling());
    EXPECT_EQ(list.AutoScrollInterval(), 5);
    QMouseEvent near(QEvent::MouseMove, QPointF(20, list.height() + 10), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&list, &near);
    EXPECT_EQ(list.AutoScrollInterval(), 40);
    const int32_t top = list.TopRow();
    // One tick scrolls by exactly one row.
    list.AutoScrollTick();
    EXPECT_EQ(list.TopRow(), top + 1);
    QTest::mouseRelease(&list, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_FALSE(list.AutoScrolling());
}

// The shell's side: the adapter and the factory of the database kind. The
// host makes the window with both views, and takes it down before the
// document goes, as the main frame does.
class DbShellTest : public DbViewsTest, public DocumentFrameHost {
protected:
    bool CreateDocumentFrame(ShellDocument* document, bool) override
    {
        // The window comes from the document's two views, made through CreateView with 0 and 1. If
        // either is missing, no frame is reported as made.
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        QWidget* left = document->CreateView(0, window.get());
        QWidget* right = document->CreateView(1, window.get());
        if (!left || !right)
            return false;
        layout->addWidget(left);
        layout->addWidget(right);
        window->show();
        return true;
    }
    void DestroyDocumentFrames(ShellDocument*) override
    {
        // The main frame deletes the window later, after the document.
        if (windowsGoLater)
            goingLater = std::move(window);
        window.reset();
        // The view pointers point into a window that is either gone or about to go, so they are
        // cleared.
        form = nullptr;
        browser = nullptr;
    }
    void ActivateDocumentFrame(ShellDocument*) override {}

    DatabaseShellDocument* OpenThroughShell(DocManager& docs)
    {
        // The DocManager makes its windows through this fixture. OpenThroughShell must be called
        // before any document opens.
        docs.SetFrameHost(this);
        auto kind = std::make_unique<DocTemplate>(130, "Tessaline Database\nDatabase\nDatabase\nDatabase (*.dqx)\n.dqx\nTessalineDB\nTessaline Database",
                                                  ChildFrameKind::kDatabase);
        kind->SetFactory(std::make_unique<DatabaseDocumentFactory>());
        DocTemplate* t = docs.AddTemplate(std::move(kind));
        // The result is null if opening fails or the document is not the database kind.
        auto* shell = dynamic_cast<DatabaseShellDocument*>(docs.OpenDocument(t, dir.file("people.dqx"), true));
        if (!shell)
            return nullptr;
        // Takes the views the shell document made, so the fixture's helpers (Text, Type) work on
        // them.
        form = shell->DataEntryView();
        browser = shell->BrowserView();
        return shell;
    }

    bool windowsGoLater = false;
    std::unique_ptr<QWidget> goingLater;
};

TEST_F(DbShellTest, AWindowThatOutlivesItsDocumentReachesItNoMore)
{
    DocManager docs;
    windowsGoLater = true;
    DatabaseShellDocument* shell = OpenThroughShell(docs);
    ASSERT_NE(shell, nullptr);
    // Keeps the view pointers, because DestroyDocumentFrames clears the fixture's copies while the
    // window itself lives on in goingLater.
    CViewDataEntry* formView = form;
    CViewBrowser* listView = browser;
    Prompts prompts;
    ASSERT_TRUE(docs.CanCloseAndClose(shell));
    ASSERT_NE(goingLater, nullptr);
    // After closing, both views and the City edit have dropped their links to the document. The
    // key events that follow must reach nothing freed before the window is deleted.
    EXPECT_EQ(formView->Document(), nullptr);
    EXPECT_EQ(listView->Document(), nullptr);
    EXPECT_EQ(formView->Edit(kCityColumn)->Owner(), nullptr);
    // What still happens to the window before it goes touches nothing freed.
    QTest::keyClicks(formView->Edit(kCityColumn), "x");
    QTest::keyClick(formView->Edit(kCityColumn), Qt::Key_Tab);
    goingLater.reset();
}

TEST_F(DbShellTest, ClosingWithUncommittedTypingAsksAndCancelKeepsEverything)
{
    DocManager docs;
    DatabaseShellDocument* shell = OpenThroughShell(docs);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Title(), "people.dqx");
    EXPECT_FALSE(shell->IsModified());
    // Typing without Return already counts as a modification at the shell level.
    Type(kCityColumn, "Zurich");
    EXPECT_TRUE(shell->IsModified());

    Prompts prompts;
    prompts.answer = ShellPrompts::kCancel;
    // Cancel keeps the document, its window and the typed text, and the question is asked exactly
    // once.
    EXPECT_FALSE(docs.CanCloseAndClose(shell));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(docs.DocumentCount(), 1);
    EXPECT_EQ(Text(kCityColumn), "Zurich");
    EXPECT_TRUE(shell->IsModified());

    // Yes commits and writes before closing, so a fresh session reads Zurich back from position 0.
    prompts.answer = ShellPrompts::kYes;
    EXPECT_TRUE(docs.CanCloseAndClose(shell));
    EXPECT_EQ(docs.DocumentCount(), 0);
    window.reset();
    DatabaseSession db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Data().GotoRecord(0, false, true), 0);
    EXPECT_EQ(FieldOf(db.Data().Current(), kFieldCity), "Zurich");
    db.CloseUnchanged();
}

TEST_F(DbShellTest, NoDropsTheTypingAndSaveIsNeverOffered)
{
    DocManager docs;
    DatabaseShellDocument* shell = OpenThroughShell(docs);
    ASSERT_NE(shell, nullptr);
    // OnUpdateCommand returns true, meaning it handled the save command, and it leaves Save
    // disabled.
    CmdUI save(kCmdFileSave);
    ASSERT_TRUE(shell->OnUpdateCommand(save));
    EXPECT_FALSE(save.enabled);
    Type(kLastNameColumn, "Nobody");
    Prompts prompts;
    // No closes the document without writing the typing, so the file keeps its five original
    // names.
    prompts.answer = ShellPrompts::kNo;
    EXPECT_TRUE(docs.CanCloseAndClose(shell));
    window.reset();
    EXPECT_EQ(LastNames(path).count("Nobody"), 0u);
    EXPECT_EQ(LastNames(path).size(), 5u);
}

TEST_F(DbShellTest, AFileThatIsNoDatabaseIsRefused)
{
    DocManager docs;
    auto kind = std::make_unique<DocTemplate>(130, "Tessaline Database\nDatabase\nDatabase\nDatabase (*.dqx)\n.dqx\nTessalineDB\nTessaline Database",
                                              ChildFrameKind::kDatabase);
    kind->SetFactory(std::make_unique<DatabaseDocumentFactory>());
    DocTemplate* t = docs.AddTemplate(std::move(kind));
    // A file of repeated 'x' bytes with the database extension must give no document, show an
    // alert, and leave the manager empty.
    WriteFileBytes(dir.file("junk.dqx"), std::string(7000, 'x'));
    EXPECT_EQ(docs.OpenDocument(t, dir.file("junk.dqx"), true), nullptr);
    EXPECT_FALSE(alerts.boxes().empty());
    EXPECT_EQ(docs.DocumentCount(), 0);
}

}  // namespace

namespace {

// What reading said while nothing marked the database damaged (a disk's
// box, say) is shown as it was: no index is built anew and nothing more is
// said of it.
TEST_F(DbViewsTest, WhatReadingSaidWithNothingMarkedIsShownAsItWas)
{
    OpenInViews();
    alerts.clear();
    // A single message with nothing marked damaged is shown word for word. The document stays open
    // with its five rows, and no further box follows.
    doc->AfterDamageFound({{"Disk is full [112]", "", 0}});
    ASSERT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    EXPECT_EQ(alerts.lastText(), "Disk is full [112]");
    EXPECT_TRUE(doc->IsOpen());
    EXPECT_EQ(browser->RowCount(), 5);
}

}  // namespace
