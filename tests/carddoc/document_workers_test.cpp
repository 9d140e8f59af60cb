// The document workers: guide settings, ruler units and Goto Page fill
// their dialogs from the document and apply only an OK.
#include "worker_test_support.h"

#include "dialogs/guide_settings_dialog.h"
#include "dialogs/page_dialogs.h"
#include "dialogs/ruler_settings_dialog.h"
#include "records/command_ids.h"

namespace {

using DocumentWorkerTest = WorkerTest;

TEST_F(DocumentWorkerTest, GuideSettingsStoreTheFlagsAndMakeAGridOnlyWhenAsked)
{
    // Showing on and snapping off, so the values the dialog is filled with can be told from the
    // ones the test sets.
    doc->SetShowGuides(true);
    doc->SetSnapToGuides(false);
    GuideSettingsRecord given;
    // The change runs on the record the dialog was filled with, then OK is pressed; `given` keeps
    // that record as it was before the change.
    dialogs.OkChanged<CDlgGuideSettings>([&](GuideSettingsRecord& r) {
        r.showGuide = 0;
        r.snapToGuide = 1;
    }, &given);
    doc->DoGuideSettings();
    EXPECT_EQ(given.units, 1);
    EXPECT_EQ(given.showGuide, 1);
    EXPECT_EQ(given.snapToGuide, 0);
    EXPECT_FALSE(doc->ShowGuides());
    EXPECT_TRUE(doc->SnapsToGuides());
    // Only the two flags changed, and `changed` stayed unset, so the document is not marked
    // modified.
    EXPECT_FALSE(doc->IsModified());  // no grid was asked for

    dialogs.OkChanged<CDlgGuideSettings>([&](GuideSettingsRecord& r) {
        r.horizontal = 36.9;
        r.vertical = 18.2;
        // Setting `changed` is what asks for a grid to be made from the two spacings.
        r.changed = 1;
    });
    doc->DoGuideSettings();
    int16_t x = 0;
    int16_t y = 0;
    doc->PageManager()->GetGuideSpacing(&x, &y);
    // 36.9 and 18.2 come back as 36 and 18, with the fractions dropped.
    EXPECT_EQ(x, 36);
    EXPECT_EQ(y, 18);

    dialogs.Cancel<CDlgGuideSettings>();
    doc->DoGuideSettings();
    EXPECT_TRUE(doc->SnapsToGuides());
}

TEST_F(DocumentWorkerTest, RulerSettingsAndGotoPage)
{
    doc->SetRulerUnits(1, 1);
    RulerSettingsRecord given;
    dialogs.Ok<CDlgRulerSettings>([&](CDlgRulerSettings& d) {
        given = d.Record();
        // The second field of the record reaches the horizontal unit and the first reaches the
        // vertical one, as the checks below show.
        d.SetRecord(RulerSettingsRecord{2, 3});
    });
    doc->DoRulerSettings();
    EXPECT_EQ(given.horizontal, 1);
    EXPECT_EQ(doc->GeneralPref(kPrefHorizontalUnit), 3u);
    EXPECT_EQ(doc->GeneralPref(kPrefVerticalUnit), 2u);
    dialogs.Cancel<CDlgRulerSettings>();
    doc->DoRulerSettings();
    EXPECT_EQ(doc->GeneralPref(kPrefHorizontalUnit), 3u);

    GotoPageRecord seen;
    dialogs.Cancel<CDlgGotoPage>([&](CDlgGotoPage& d) { seen = d.Record(); });
    // The command counts as handled even though its dialog was cancelled.
    EXPECT_TRUE(doc->OnCommand(kCmdGotoPage));
    EXPECT_EQ(seen.page, doc->GetCurrentPage());
    EXPECT_EQ(seen.total, doc->GetPageCount());
}

}  // namespace
