// The Edit and View menus' remaining document workers: Find/Replace,
// Preferences, Create Color, Default Card Info, and inserting and deleting
// pages, with the page operations they end in.
#include <algorithm>
#include <cstring>

#include <QWidget>

#include "carddoc/card_shell.h"
#include "carddoc/labels_doc.h"
#include "carddoc/worker_dialog.h"
#include "database/field_table.h"
#include "database/merge_text.h"
#include "dbdoc/db_dialogs.h"
#include "dialogs/create_color_dialog.h"
#include "dialogs/find_replace_dialog.h"
#include "dialogs/page_dialogs.h"
#include "dialogs/preferences_dialog.h"
#include "foundation/byte_order.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "frames/frame_store.h"
#include "frames/page_table2.h"
#include "text/text_tool.h"
#include "typography/color_table.h"

namespace {

// The page number GetCurrentPage reports when no page is shown.
constexpr int16_t kNoPage = -32000;
// The most pages one Insert Page command adds: asking for 5000 inserts 1000.
constexpr int32_t kInsertLimit = 1000;
// The words the Insert Page command hands the page table with its pages.
constexpr int16_t kInsertedPageKind = -2;

// Reads four little-endian bytes at the same offset in both preference blocks and reports whether
// they differ.
bool Differs(const uint8_t* a, const uint8_t* b, size_t offset) { return GetU32LE(a + offset) != GetU32LE(b + offset); }

}  // namespace

// ---- Find/Replace ----

struct CLabelsDoc::FindReplaceLink : FindReplaceDocument {
    CLabelsDoc* doc = nullptr;
    TextContext* TextToolContext() override
    {
        // Hands the dialog a text context only while the text tool is current; with any other tool
        // it gets null.
        return doc->GetCurrentToolIndex() == kToolText ? &doc->Text() : nullptr;
    }
};

void CLabelsDoc::FindReplaceLinkDeleter::operator()(FindReplaceLink* link) const
{
    // The dialog clears the link's pointer as it goes.
    delete link->findReplaceDialog;
    // The dialog is deleted before the link it points back through.
    delete link;
}

void CLabelsDoc::DoFindReplace()
{
    // The link is made on first use and kept for the document's life, so later calls reuse it.
    if (!findReplace_) {
        findReplace_.reset(new FindReplaceLink);
        findReplace_->doc = this;
    }
    // If the dialog is already open, it is shown again with default settings instead of a second
    // one being made.
    if (findReplace_->findReplaceDialog) {
        ShowFindReplaceDialog(findReplace_.get(), FindSettings{});
        return;
    }
    FindSettings settings;
    // A fresh dialog starts with whole-word matching off and case ignored.
    settings.wholeWord = false;
    settings.ignoreCase = true;
    // The text tool's undo is cleared before a search can change its text.
    if (FrameTool* text = ToolOfKind(kToolText))
        text->ClearUndo();
    // Owned by the main window, the dialog stays in front of it while the
    // card is worked on.
    QWidget* view = ViewWidget();
    // Without a view, the dialog gets no parent window.
    ShowFindReplaceDialog(findReplace_.get(), settings, view ? view->window() : nullptr);
}

CDlgFindReplace* CLabelsDoc::FindReplaceDialog() const
{
    return findReplace_ ? findReplace_->findReplaceDialog : nullptr;
}

// ---- Preferences and colours ----

void CLabelsDoc::DoPreferences()
{
    CDlgPreferences dialog(DialogOwner());
    dialog.SetRecord(general_);
    if (RunWorkerDialog(dialog) != 1)
        return;
    // The answer is a preference block of the same layout, read at the same offsets as general_.
    const uint8_t* answer = dialog.Record();
    const bool viewChange = Differs(answer, general_, kPrefPasteboardWidth) ||
                            Differs(answer, general_, kPrefPasteboardHeight);
    bool textChange = false;
    // Once one offset differs, the short-circuit skips the remaining comparisons.
    for (size_t offset : {kPrefSmallCaps, kPrefSuperscript, kPrefSubscript, kPrefJustify, kPrefHyphenation,
                          kPrefTextWrap, kPrefTabWidth})
        textChange = textChange || Differs(answer, general_, offset);
    const bool redraw = Differs(answer, general_, kPrefGuideColour) || Differs(answer, general_, 96) ||
                        Differs(answer, general_, 104);
    // This copy must follow every comparison above, since each one reads the old values from
    // general_.
    std::memcpy(general_, answer, kGeneralPrefsSize);
    ApplyPreferences(viewChange);
    manager_->ResetFrameStates(kDrawNeeded);
    if (textChange) {
        frames_->MarkStoryFrames(false, 0);
        manager_->RedrawCurrentPage(0, 0, 0);
    }
    if (redraw)
        RefreshView();
    // The document is marked modified even when no preference differs.
    SetModified(true);
}

void CLabelsDoc::DoCreateColor()
{
    CDlgCreateColor dialog(DialogOwner());
    dialog.SetColorTable(*colours_);
    if (RunWorkerDialog(dialog) != 1)
        return;
    *colours_ = dialog.Table();
    // The card shell is told of the new table only if there is one.
    if (CardShell* shell = CurrentCardShell())
        shell->ShowColorTable(colours_.get());
    RefreshView();
}

// ---- Default Card Info ----

void CLabelsDoc::DoDefaultCardInfo()
{
    char values[kEntryColumnCount][256] = {};
    for (int32_t i = 0; i < kEntryColumnCount; ++i)
        GetPreviewFieldText(FieldIdAtIndex(i, 0), false, values[i]);
    uint8_t names[6 * 32] = {};
    for (int32_t i = 0; i < 6; ++i) {
        char name[kFieldTypeNameSize] = {};
        FieldTypeName(kFieldCustom1 + i, name, false, false);
        // Copying at most 31 bytes leaves each 32-byte name's last byte zero from the initializer,
        // so every name ends in a terminator.
        std::strncpy(reinterpret_cast<char*>(names + 32 * i), name, 31);
    }
    CDlgFindOne dialog(CDlgFindOne::kDefaultCardInfo, DialogOwner());
    dialog.SetFields(values, names, 0);
    if (RunWorkerDialog(dialog) != 1)
        return;
    dialog.GetFields(values);
    for (int32_t i = 0; i < kEntryColumnCount; ++i) {
        // Forces a terminator in case the dialog filled the whole buffer.
        values[i][255] = 0;
        GetPreviewFieldText(FieldIdAtIndex(i, 0), true, values[i]);
        // Each column's text lands at its own slot, i times kDocSetupFieldTextSize past the
        // field-text start.
        std::memcpy(docSetup_ + kDocSetupFieldTexts + kDocSetupFieldTextSize * size_t(i), values[i],
                    kDocSetupFieldTextSize);
    }
    manager_->ResetFrameStates(1);
    manager_->RefreshRecordFrames();
    // The view is refreshed only when applying alignments reports true.
    if (manager_->ApplyAlignments())
        RefreshView();
}

// ---- pages ----

void CLabelsDoc::InsertPages(int16_t position, int16_t count, int16_t kind, int32_t result)
{
    const int16_t current = GetCurrentPage();
    // Pages are reopened only if they closed, that is, when ClosePages returned 0.
    const bool closed = ClosePages() == 0;
    pages_->InsertPages(position, count, kind, result);
    SetModified(true);
    int16_t reopen = current;
    // A page inserted before the current one pushes it back: current 5, with 3 inserted at 2,
    // reopens 8. Inserting at the current position does not shift it.
    if (current != kNoPage && position < current)
        reopen = int16_t(current + count);
    if (closed)
        OpenPages(reopen, 1, 1);
    UpdateScrollSizes();
    UpdatePageBar();
    // When the text tool is editing a frame, its editor is bound again after the reopen.
    if (currentTool_ == kToolText && Tool()->EditFrame())
        Tool()->BindEditor();
}

void CLabelsDoc::DeletePages(int16_t from, int16_t to)
{
    const int32_t count = pages_->Count();
    const int32_t first = pageBlock_.firstPage;
    const int32_t last = first + count - 1;
    // Rejects a range outside the document's pages: with first page 1 and 4 pages, last is 4, so 2
    // to 5 is refused, as is any range where to is less than from.
    if (count <= 0 || from < first || from > last || to < from || to > last)
        return;
    const int16_t current = GetCurrentPage();
    // Nothing is deleted if the open pages cannot be closed.
    if (ClosePages() != 0)
        return;
    SetUndoOwner(nullptr);
    for (int16_t page = from; page <= to; ++page) {
        OpenPages(page, 1, 1);
        // Frames are deleted from the last index down, then groups, until the page holds none.
        while (manager_->FrameCount() > 0)
            DeleteFrame(manager_->FrameAt(int16_t(manager_->FrameCount() - 1)));
        while (manager_->GroupCount() > 0)
            DeleteFrame(manager_->GroupAt(int16_t(manager_->GroupCount() - 1)));
        ClosePages();
    }
    pages_->DeletePages(from, to);
    // A document always has a page to show.
    if (pages_->Count() == 0)
        pages_->InsertPages(pageBlock_.firstPage, 1, 0, 0);
    SetModified(true);
    OpenPages(current, 1, 1);
    UpdateScrollSizes();
    UpdatePageBar();
}

void CLabelsDoc::DoInsertPage()
{
    const int16_t shown = GetCurrentPage();
    InsertPageRecord r;
    r.count = 1;
    r.pageNumber = shown == kNoPage ? 0 : shown;
    // Place 2 keeps the position at the page number itself, as the switch's default does.
    r.place = 2;
    CDlgInsertPage dialog(DialogOwner());
    dialog.SetRecord(r);
    if (RunWorkerDialog(dialog) != 1)
        return;
    r = dialog.Record();
    int32_t position = r.pageNumber;
    switch (r.place) {
    case 0: position = 0; break;
    // Place 1 inserts one page earlier: page 4 gives position 3. Place 0 inserts at the start, and
    // place 3 inserts after the last page.
    case 1: position = r.pageNumber - 1; break;
    case 3: position = GetPageCount(); break;
    default: break;
    }
    // A count of zero or less inserts nothing; larger counts are capped at kInsertLimit.
    if (r.count > 0)
        InsertPages(int16_t(position), int16_t(std::min(r.count, kInsertLimit)), kInsertedPageKind, 0);
}

void CLabelsDoc::DoDeletePages()
{
    const int16_t shown = GetCurrentPage();
    DeletePagesRecord r;
    // The range starts as the current page alone, or page 0 when none is shown.
    r.fromPage = r.thruPage = shown == kNoPage ? 0 : shown;
    r.total = GetPageCount();
    CDlgDeletePages dialog(DialogOwner());
    dialog.SetRecord(r);
    if (RunWorkerDialog(dialog) != 1)
        return;
    r = dialog.Record();
    DeletePages(int16_t(r.fromPage), int16_t(r.thruPage));
}
