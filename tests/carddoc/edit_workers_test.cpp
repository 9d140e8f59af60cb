// Preferences, Create Color, Insert Page and Delete Pages, and the items of
// the command map that reach them and the other workers.
#include "worker_test_support.h"

#include <array>
#include <cstring>

#include <QLineEdit>
#include <QPointer>

#include "carddoc/rect_tool.h"
#include "catalog/doc_setup_format.h"
#include "database/field_table.h"
#include "database/merge_text.h"
#include "dbdoc/db_dialogs.h"
#include "dialogs/create_color_dialog.h"
#include "dialogs/find_replace_dialog.h"
#include "dialogs/page_dialogs.h"
#include "dialogs/preferences_dialog.h"
#include "foundation/byte_order.h"
#include "platform/command_target.h"
#include "records/command_ids.h"
#include "records/preferences_format.h"
#include "text/text_tool.h"
#include "typography/color_table.h"
#include "typography/font_list.h"
#include "typography/font_source.h"

namespace {

// Fixture for the edit workers, adding a helper that answers the Preferences dialog with one
// changed field.
class EditWorkerTest : public WorkerTest {
protected:
    // Queues an OK answer for the next Preferences dialog that copies the dialog's record,
    // overwrites the 32-bit little-endian value at offset, and gives the copy back; offset plus
    // four must not pass kGeneralPrefsSize.
    void AnswerPreferences(size_t offset, uint32_t value)
    {
        dialogs.Ok<CDlgPreferences>([offset, value](CDlgPreferences& d) {
            // Copying the whole record first keeps every other byte as the dialog showed it, so
            // only the one field differs.
            std::array<uint8_t, kGeneralPrefsSize> r{};
            std::memcpy(r.data(), d.Record(), kGeneralPrefsSize);
            PutU32LE(r.data() + offset, value);
            d.SetRecord(r.data());
        });
    }
};

// Cancel leaves both the record and the modified flag alone; OK marks the document even when
// nothing changed, and a changed field reaches the stored record.
TEST_F(EditWorkerTest, PreferencesOkStoresTheRecordAndMarksTheDocument)
{
    std::array<uint8_t, kGeneralPrefsSize> before{};
    std::memcpy(before.data(), doc->GeneralPrefs(), kGeneralPrefsSize);
    // The flag is cleared so the checks after each DoPreferences see only what that call set.
    doc->SetModified(false);
    // The dialog must open with the document's current record, byte for byte.
    dialogs.Cancel<CDlgPreferences>([&](CDlgPreferences& d) {
        EXPECT_EQ(std::memcmp(d.Record(), before.data(), kGeneralPrefsSize), 0);
    });
    doc->DoPreferences();
    EXPECT_FALSE(doc->IsModified());

    // An unchanged record still counts as a change of the document.
    dialogs.Ok<CDlgPreferences>([](CDlgPreferences&) {});
    doc->DoPreferences();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(std::memcmp(doc->GeneralPrefs(), before.data(), kGeneralPrefsSize), 0);

    // For example, a stored tab width of 36 makes 45 the value written at kPrefTabWidth and
    // expected back.
    const uint32_t width = doc->GeneralPref(kPrefTabWidth) + 9;
    AnswerPreferences(kPrefTabWidth, width);
    doc->DoPreferences();
    EXPECT_EQ(doc->GeneralPref(kPrefTabWidth), width);
}

// Cancel keeps entry 5 of the colour table; OK swaps in the edited table, yet leaves the document
// unmarked.
TEST_F(EditWorkerTest, CreateColorReplacesTheTableOnlyAfterOk)
{
    const ColorRef was = doc->Colours().GetColor(5);
    // XOR with 0x00FFFFFF flips the low 24 bits, so other differs from was whatever colour entry 5
    // holds.
    const ColorRef other = was ^ 0x00FFFFFF;
    dialogs.Cancel<CDlgCreateColor>([&](CDlgCreateColor& d) { EXPECT_EQ(d.Table().GetColor(5), was); });
    doc->DoCreateColor();
    EXPECT_EQ(doc->Colours().GetColor(5), was);

    doc->SetModified(false);
    dialogs.Ok<CDlgCreateColor>([&](CDlgCreateColor& d) {
        ColorTable t = d.Table();
        t.SetColor(5, other);
        d.SetColorTable(t);
    });
    doc->DoCreateColor();
    EXPECT_EQ(doc->Colours().GetColor(5), other);
    EXPECT_FALSE(doc->IsModified());
}

// Find/Replace stays open beside the document: at most one dialog per document, kept while open
// and dropped once closed or when the document goes.
TEST_F(EditWorkerTest, FindReplaceKeepsOneDialogForTheDocument)
{
    EXPECT_EQ(doc->FindReplaceDialog(), nullptr);
    doc->DoFindReplace();
    CDlgFindReplace* open = doc->FindReplaceDialog();
    ASSERT_NE(open, nullptr);
    // A fresh dialog starts case-insensitive, not whole-word, with an empty search string.
    EXPECT_TRUE(open->Settings().ignoreCase);
    EXPECT_FALSE(open->Settings().wholeWord);
    EXPECT_TRUE(open->Settings().find.empty());

    // Asked again: the same dialog, with what was typed into it.
    open->FindEdit()->setText("Acme");
    doc->DoFindReplace();
    EXPECT_EQ(doc->FindReplaceDialog(), open);
    EXPECT_EQ(open->FindEdit()->text(), QString("Acme"));

    // Closed, it is forgotten; a new one starts afresh.
    open->reject();
    // Runs pending deferred deletions, so any deleteLater queued by closing the dialog takes
    // effect before the document's pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(doc->FindReplaceDialog(), nullptr);
    doc->DoFindReplace();
    // QPointer turns null when its object is destroyed, which is how the last check tells the
    // dialog went with the document.
    QPointer<CDlgFindReplace> second = doc->FindReplaceDialog();
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->FindEdit()->text().isEmpty());

    // The document takes its open dialog with it.
    window.view->Detach();
    doc.reset();
    EXPECT_TRUE(second.isNull());
}

// Cancel changes neither the preview text of the first field nor the field texts in the setup
// block; OK writes the edited first field to both.
TEST_F(EditWorkerTest, DefaultCardInfoStoresTheFieldTextsInTheDocument)
{
    const int32_t id = FieldIdAtIndex(0, 0);
    char before[256] = {};
    GetPreviewFieldText(id, false, before);
    // The stored field texts are read as a NUL-terminated string starting at kDocSetupFieldTexts
    // in the setup block.
    const std::string stored(reinterpret_cast<const char*>(doc->DocSetupBlock() + kDocSetupFieldTexts));

    dialogs.Cancel<CDlgFindOne>();
    doc->DoDefaultCardInfo();
    char now[256] = {};
    GetPreviewFieldText(id, false, now);
    EXPECT_STREQ(now, before);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc->DocSetupBlock() + kDocSetupFieldTexts)), stored);

    dialogs.Ok<CDlgFindOne>([](CDlgFindOne& d) {
        EXPECT_EQ(d.Mode(), CDlgFindOne::kDefaultCardInfo);
        // Only the first column is changed; the others go back as the dialog filled them.
        char values[kEntryColumnCount][256] = {};
        d.GetFields(values);
        std::strcpy(values[0], "Jane Q. Sample");
        const uint8_t names[6 * 32] = {};
        d.SetFields(values, names, 0);
    });
    doc->DoDefaultCardInfo();
    GetPreviewFieldText(id, false, now);
    EXPECT_STREQ(now, "Jane Q. Sample");
    EXPECT_STREQ(reinterpret_cast<const char*>(doc->DocSetupBlock() + kDocSetupFieldTexts), "Jane Q. Sample");
    GetPreviewFieldText(id, true, before);
}

// Pages are inserted by the Insert Page dialog's record and removed by a range, with the page
// shown and the frames followed through each step.
TEST_F(EditWorkerTest, InsertAndDeletePages)
{
    // A card may start with a back as well as a front.
    const int16_t n = doc->GetPageCount();
    ASSERT_GE(n, 1);
    if (n == 1) {
        EXPECT_FALSE(Enabled(kCmdDeletePage)) << "a single page cannot go";
    }
    InsertPageRecord seen;
    // The default record asks for one page at the current page with place 2; cancelling it inserts
    // nothing.
    dialogs.Cancel<CDlgInsertPage>([&](CDlgInsertPage& d) { seen = d.Record(); });
    doc->DoInsertPage();
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.pageNumber, doc->GetCurrentPage());
    EXPECT_EQ(seen.place, 2);
    EXPECT_EQ(doc->GetPageCount(), n);

    // Two at the end: the page shown stays the one shown.
    const int16_t first = doc->GetCurrentPage();
    // Place 3 puts the two new pages at the end, so n grows to n + 2 and the shown page keeps its
    // number.
    dialogs.OkChanged<CDlgInsertPage>([](InsertPageRecord& r) {
        r.count = 2;
        r.place = 3;
    });
    ASSERT_TRUE(doc->OnCommand(kCmdInsertPage));
    EXPECT_EQ(doc->GetPageCount(), n + 2);
    EXPECT_EQ(doc->GetCurrentPage(), first);
    EXPECT_TRUE(Enabled(kCmdDeletePage));

    // One before the page shown: the same page is shown, numbered on.
    dialogs.OkChanged<CDlgInsertPage>([](InsertPageRecord& r) {
        // Count keeps its default of 1, so this adds one page before the shown one; the shown page
        // moves from first to first + 1.
        r.place = 1;
    });
    doc->DoInsertPage();
    EXPECT_EQ(doc->GetPageCount(), n + 3);
    EXPECT_EQ(doc->GetCurrentPage(), first + 1);

    // Delete a page with a frame on it; the frames of other pages stay.
    ASSERT_TRUE(doc->SwitchToPage(int16_t(first + 2)));
    Box(10, 10, 50, 50);
    const int32_t framesBefore = doc->Frames()->Count();
    ASSERT_TRUE(doc->SwitchToPage(first));
    // The dialog offers the current page and the total of n + 3; the range first + 2 through first
    // + 3 removes two pages, leaving n + 1, and takes the box with it.
    dialogs.OkChanged<CDlgDeletePages>([&](DeletePagesRecord& r) {
        EXPECT_EQ(r.fromPage, first);
        EXPECT_EQ(r.total, n + 3);
        r.fromPage = first + 2;
        r.thruPage = first + 3;
    });
    ASSERT_TRUE(doc->OnCommand(kCmdDeletePage));
    EXPECT_EQ(doc->GetPageCount(), n + 1);
    EXPECT_EQ(doc->Frames()->Count(), framesBefore - 1);

    // A range outside the document deletes nothing; a page always stays.
    doc->DeletePages(int16_t(first + 20), int16_t(first + 29));
    EXPECT_EQ(doc->GetPageCount(), n + 1);
    doc->DeletePages(first, int16_t(first + n));
    EXPECT_GE(doc->GetPageCount(), 1);
    EXPECT_NE(doc->GetCurrentPage(), -32000);
}

// Tabs and Paragraph Info need the Text tool, Character Info a selected field frame, and the
// context-menu Info items the state of bar item 130.
TEST_F(EditWorkerTest, WorkerItemsFollowTheToolAndTheWindow)
{
    // Tabs and Paragraph Info need the Text tool; Find a frame in edit.
    doc->SetTool(kToolObject, 0);
    EXPECT_FALSE(Enabled(kCmdTabs));
    EXPECT_FALSE(Enabled(kCmdParagraphInfo));
    EXPECT_FALSE(Enabled(kCmdCharacterInfo));
    EXPECT_FALSE(Enabled(kCmdEditFind));
    doc->SetTool(kToolText, 0);
    EXPECT_TRUE(Enabled(kCmdTabs));
    EXPECT_TRUE(Enabled(kCmdParagraphInfo));
    EXPECT_FALSE(Enabled(kCmdEditFind));

    // Character Info with a field frame selected.
    doc->SetTool(kToolObject, 0);
    Select({Frame(kFrameBarcode, 20, 20, 100, 60)});
    EXPECT_TRUE(Enabled(kCmdCharacterInfo));
    Select({Box(20, 100, 60, 140)});
    EXPECT_FALSE(Enabled(kCmdCharacterInfo));

    // The Info items of the context menus wait for the window.
    for (uint32_t id : {kCmdBarcodeInfo, kCmdQuickCardInfo, kCmdCounterInfo})
        EXPECT_EQ(Enabled(id), doc->BarItemState(130)) << id;
    doc->SetBarItemState(130, true);
    for (uint32_t id : {kCmdBarcodeInfo, kCmdQuickCardInfo, kCmdCounterInfo})
        EXPECT_TRUE(Enabled(id)) << id;

    // These items stay enabled with the Object tool and a plain box selected.
    for (uint32_t id : {kCmdDocumentSetup, kCmdCreateColor, kCmdPreferences, kCmdDefaultCardInfo, kCmdInsertPage, kCmdPrintPreview, kCmdPrintSheet, kCmdPrintDefaultCardInfo})
        EXPECT_TRUE(Enabled(id)) << id;
}

// Setting a font by name picks its program font list index, checks that item alone, and the first
// item's command selects index 0.
TEST_F(EditWorkerTest, FontItemsChooseAndCheckByTheProgramFontList)
{
    FontList* list = GetGlobalFontList();
    ASSERT_NE(list, nullptr);
    // Without installed fonts, two of our own make the list.
    const bool ours = list->GetCount() == 0;
    if (ours) {
        list->AddFont("Alpha Sans", 0x22, 2048, TRUETYPE_FONTTYPE, true);
        list->AddFont("Beta Serif", 0x12, 2048, TRUETYPE_FONTTYPE, true);
    }
    FontSpec face;
    ASSERT_TRUE(list->GetFontSpec(list->GetCount() - 1, 0, &face));
    doc->SetTool(kToolText, 0);
    doc->SetFontByName(face);
    EXPECT_EQ(doc->CurrentFontListIndex(), list->FindFont(face.faceName, face.type));
    const int32_t index = doc->CurrentFontListIndex();
    ASSERT_GE(index, 0);
    // Font items are numbered from kCmdFontListFirst; index 3, say, is kCmdFontListFirst + 3.
    CmdUI ui(uint32_t(kCmdFontListFirst + index));
    ASSERT_TRUE(doc->OnUpdateCommand(ui));
    EXPECT_TRUE(ui.checked);
    EXPECT_TRUE(ui.enabled);
    // Index 0 is the other item unless the current font is 0, in which case index 1 is used.
    CmdUI other(uint32_t(kCmdFontListFirst + (index == 0 ? 1 : 0)));
    ASSERT_TRUE(doc->OnUpdateCommand(other));
    EXPECT_FALSE(other.checked);

    // The item of the first font chooses it.
    ASSERT_TRUE(doc->OnCommand(kCmdFontListFirst));
    EXPECT_EQ(doc->CurrentFontListIndex(), 0);
    if (ours)
        list->RemoveAll();
}

}  // namespace
