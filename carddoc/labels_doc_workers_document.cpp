// The Edit and View menus' document workers: guide spacing, ruler units and
// going to a page, each through its dialog on a record filled from the
// document.
#include <cmath>

#include "carddoc/labels_doc.h"
#include "carddoc/worker_dialog.h"
#include "dialogs/guide_settings_dialog.h"
#include "dialogs/page_dialogs.h"
#include "dialogs/ruler_settings_dialog.h"
#include "foundation/int_math.h"
#include "frames/curr_page_mng.h"

namespace {

// The value GetCurrentPage reports when no page is shown; the Go To Page dialog is given page 0
// instead.
constexpr int16_t kNoPage = -32000;

}  // namespace

void CLabelsDoc::DoGuideSettings()
{
    int16_t x = 0;
    int16_t y = 0;
    // Both spacings come back through the out parameters and go into the record unchanged.
    manager_->GetGuideSpacing(&x, &y);
    GuideSettingsRecord r;
    r.horizontal = x;
    r.vertical = y;
    r.showGuide = display_[1];
    r.snapToGuide = display_[2];
    r.units = 1;
    // Starts cleared so the guide grid is rebuilt only when the dialog reports a change to the
    // spacing.
    r.changed = 0;
    CDlgGuideSettings dialog(DialogOwner());
    dialog.SetRecord(r);
    if (RunWorkerDialog(dialog) != 1)
        return;
    r = dialog.Record();
    if (r.changed != 0)
        manager_->MakeGuideGrid(uint16_t(TruncToInt32(r.horizontal)), int16_t(TruncToInt32(r.vertical)));
    // Any non-zero answer is stored as 1, so the display slots hold only 0 or 1.
    display_[1] = r.showGuide != 0 ? 1 : 0;
    display_[2] = r.snapToGuide != 0 ? 1 : 0;
    RefreshView();
}

void CLabelsDoc::DoRulerSettings()
{
    RulerSettingsRecord r;
    r.vertical = int32_t(GeneralPref(kPrefVerticalUnit));
    r.horizontal = int32_t(GeneralPref(kPrefHorizontalUnit));
    CDlgRulerSettings dialog(DialogOwner());
    dialog.SetRecord(r);
    if (RunWorkerDialog(dialog) != 1)
        return;
    r = dialog.Record();
    // The horizontal unit goes first here, although the record was filled vertical first.
    SetRulerUnits(int16_t(r.horizontal), int16_t(r.vertical));
}

void CLabelsDoc::DoGotoPage()
{
    const int16_t shown = GetCurrentPage();
    GotoPageRecord r;
    r.page = shown == kNoPage ? 0 : shown;
    r.total = GetPageCount();
    CDlgGotoPage dialog(DialogOwner());
    dialog.SetRecord(r);
    if (RunWorkerDialog(dialog) != 1)
        return;
    r = dialog.Record();
    // This display slot is cleared before the switch, whatever page is chosen.
    display_[3] = 0;
    SwitchToPage(int16_t(r.page));
}
