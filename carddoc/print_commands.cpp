/*
 * Runs the card's print commands and says which of them are enabled. Each print variant calls
 * PrintDocument once and differs only in the global print flags it sets around that call. FlagFor
 * sets a flag and clears it on scope exit, so an early return or an exception still leaves it off.
 * OnCardPrintCommand routes command ids to the variants, and OnUpdateCardPrintCommand enables the
 * two database prints only while a data file is current.
 */
#include "carddoc/print_commands.h"

#include "carddoc/labels_doc.h"
#include "carddoc/print_preview_dialog.h"
#include "database/merge_text.h"
#include "database/open_database_registry.h"
#include "dialogs/print_options_dialog.h"
#include "frames/curr_page_mng.h"
#include "frames/page_record_format.h"
#include "platform/command_target.h"

namespace {

// A print flag set for one command; cleared however the command ends.
class FlagFor {
public:
    // Passing on = false still holds the flag for the scope; the destructor always passes false.
    FlagFor(void (*set)(bool), bool on = true) : set_(set) { set_(on); }
    ~FlagFor() { set_(false); }
    FlagFor(const FlagFor&) = delete;
    FlagFor& operator=(const FlagFor&) = delete;

private:
    void (*set_)(bool);
};

// Adapts the 0/1 flag setter to the bool signature that FlagFor takes.
void SetResort(bool on) { SetBulkMailResortFlag(on ? 1 : 0); }

}  // namespace

int32_t PrintFromDatabase(CLabelsDoc* document, QWidget* owner)
{
    const int32_t result = document->PrintDocument(owner);
    // Does not set the resort flag; it only clears it once PrintDocument returns.
    SetResort(false);
    return result;
}

int32_t PrintBulkMailLabels(CLabelsDoc* document, QWidget* owner)
{
    FlagFor resort(SetResort);
    return document->PrintDocument(owner);
}

int32_t PrintDefaultCardInfo(CLabelsDoc* document, QWidget* owner)
{
    // Both flags hold for the whole print, and both are cleared in reverse order when the function
    // returns.
    FlagFor suppressed(SetNoDatabaseFlag);
    FlagFor samples(SetPreviewOnlyMode);
    return document->PrintDocument(owner);
}

int32_t PrintSheetOfDocument(CLabelsDoc* document, QWidget* owner)
{
    // A card that keeps texts of its own prints them, as it shows them,
    // whatever database is open beside it.
    if (!GetCurrentDatabaseDoc() || document->KeepsOwnFieldTexts())
        return PrintDefaultCardInfo(document, owner);
    // Unlike PrintDefaultCardInfo, the preview-only mode stays off here; only the open database is
    // kept out of the print.
    FlagFor suppressed(SetNoDatabaseFlag);
    return document->PrintDocument(owner);
}

bool EditPrintOptions(CLabelsDoc* document, QWidget* owner)
{
    // The block is copied out of the page manager with 0 and back in with 1, and only when the
    // dialog is accepted. A cancel leaves the card and its modified flag as they were.
    uint8_t block[kPageGuideBlockSize] = {};
    document->PageManager()->CopyGuideBlock(block, 0);
    CDlgPrintOptions dialog(owner);
    dialog.SetOptions(block);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetOptions(block);
    document->PageManager()->CopyGuideBlock(block, 1);
    document->SetModified(true);
    return true;
}

bool OnCardPrintCommand(CLabelsDoc* document, uint32_t id, QWidget* owner)
{
    switch (id) {
    // Each known id returns true even when the print fails; the results of the print calls are
    // dropped.
    case kCmdPrintFromDatabase:
        PrintFromDatabase(document, owner);
        return true;
    case kCmdPrintBulkMail:
        PrintBulkMailLabels(document, owner);
        return true;
    case kCmdPrintSheet:
        PrintSheetOfDocument(document, owner);
        return true;
    case kCmdPrintDefaultCardInfo:
        PrintDefaultCardInfo(document, owner);
        return true;
    case kCmdPrintPreview:
        RunPrintPreview(document, owner);
        return true;
    case kCmdPrintOptions:
        EditPrintOptions(document, owner);
        return true;
    default:
        return false;
    }
}

bool OnUpdateCardPrintCommand(CLabelsDoc*, CmdUI& ui)
{
    switch (ui.id) {
    case kCmdPrintFromDatabase:
    case kCmdPrintBulkMail:
        ui.Enable(GetCurrentDataFile() != nullptr);
        return true;
    case kCmdPrintSheet:
    case kCmdPrintDefaultCardInfo:
    case kCmdPrintPreview:
    case kCmdPrintOptions:
        ui.Enable(true);
        return true;
    default:
        return false;
    }
}
