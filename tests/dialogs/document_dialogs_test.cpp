// Page, value, zoom, ruler and runaround dialogs; Picture and Text Box
// Information.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "dialogs/numeric_edit.h"
#include "dialogs/object_dialog_kit.h"
#include "dialogs/page_dialogs.h"
#include "dialogs/picture_info_dialog.h"
#include "dialogs/ruler_settings_dialog.h"
#include "dialogs/text_box_info_dialog.h"
#include "dialogs/text_runaround_dialog.h"
#include "dialogs/up_down_buttons.h"
#include "dialogs/value_dialogs.h"
#include "support/alert_capture.h"
#include "tests/dialogs/dialog_test_util.h"

namespace {

// The record shows a total of 1, so typing 2 is refused: an alert names the range 1 to 1, the
// dialog stays open with the refused text left selected for retyping, and only 1 is accepted and
// returned.
TEST(PageDialogsTest, GotoPageTakesOnlyPagesOfTheDocument)
{
    AlertCapture alerts;
    CDlgGotoPage dialog;
    dialog.SetRecord(GotoPageRecord{1, 1});
    Open(dialog);
    EXPECT_EQ(dialog.Total()->text(), "1");
    TypeInto(dialog.Page(), "2");
    ClickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(alerts.lastText(), "Please enter an integer between 1 and 1.");
    EXPECT_EQ(dialog.Page()->selectedText(), "2");
    TypeInto(dialog.Page(), "1");
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Record().page, 1);
}

TEST(PageDialogsTest, InsertPagePlaceEnablesThePageNumber)
{
    CDlgInsertPage dialog;
    dialog.SetRecord(InsertPageRecord{1, 4, kInsertAtEnd});
    Open(dialog);
    // Only the kInsertAfterPage place needs a page number, so at kInsertAtEnd the field is
    // disabled.
    EXPECT_FALSE(dialog.PageNumber()->isEnabled());
    dialog.Place()->setCurrentIndex(kInsertAfterPage);
    EXPECT_TRUE(dialog.PageNumber()->isEnabled());
    TypeInto(dialog.Count(), "3");
    TypeInto(dialog.PageNumber(), "2");
    ClickOk(dialog);
    EXPECT_EQ(dialog.Record().count, 3);
    EXPECT_EQ(dialog.Record().pageNumber, 2);
    EXPECT_EQ(dialog.Record().place, kInsertAfterPage);
}

TEST(PageDialogsTest, DeletePagesChecksBothEnds)
{
    AlertCapture alerts;
    CDlgDeletePages dialog;
    dialog.SetRecord(DeletePagesRecord{1, 1, 5});
    Open(dialog);
    // A Thru of 6, past the third value 5, raises exactly one alert and leaves thruPage at its
    // opening 1; the record changes only once 2 through 5 is accepted.
    TypeInto(dialog.Thru(), "6");
    ClickOk(dialog);
    EXPECT_EQ(alerts.boxes().size(), 1u);
    EXPECT_EQ(dialog.Record().thruPage, 1);
    TypeInto(dialog.From(), "2");
    TypeInto(dialog.Thru(), "5");
    ClickOk(dialog);
    EXPECT_EQ(dialog.Record().fromPage, 2);
    EXPECT_EQ(dialog.Record().thruPage, 5);
}

TEST(ValueDialogsTest, OtherSizeTakesSixToFourHundred)
{
    AlertCapture alerts;
    // A current value of -1 comes back as 0, along with the caption the dialog later shows as its
    // title.
    const OtherValueRecord size = OtherValueFor(OtherValueKind::kTextSize, -1);
    EXPECT_EQ(size.value, 0);
    EXPECT_STREQ(size.caption, "Other Size");
    // Each refused text (below 6, above 400, empty, or not all digits) gets its own fresh dialog,
    // which stays open after OK; every refusal adds one alert box, four in all.
    for (const char* refused : {"5", "401", "", "12a"}) {
        CDlgOtherValue dialog;
        dialog.SetRecord(size);
        Open(dialog);
        TypeInto(dialog.Value(), refused);
        ClickOk(dialog);
        EXPECT_TRUE(dialog.isVisible()) << refused;
    }
    EXPECT_EQ(alerts.boxes().size(), 4u);
    for (int accepted : {6, 400}) {
        CDlgOtherValue dialog;
        dialog.SetRecord(size);
        Open(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Other Size");
        EXPECT_EQ(dialog.Label()->text(), "New Size:");
        TypeInto(dialog.Value(), QString::number(accepted));
        ClickOk(dialog);
        EXPECT_EQ(dialog.Record().value, accepted);
    }
}

TEST(ValueDialogsTest, OtherValueDefaultsAndSpinSteps)
{
    CDlgOtherValue dialog;
    EXPECT_STREQ(dialog.Record().caption, "Other Value");
    EXPECT_EQ(dialog.Record().step, 10);
    OtherValueRecord shade = OtherValueFor(OtherValueKind::kShade, 95);
    dialog.SetRecord(shade);
    Open(dialog);
    // From 95, one step of 10 up is held at 100, and one step down from there gives 90, so the
    // shade's step is also 10.
    dialog.Spin()->Press(1);
    EXPECT_EQ(dialog.Value()->text(), "100");  // held at the maximum
    dialog.Spin()->Press(-1);
    EXPECT_EQ(dialog.Value()->text(), "90");
}

TEST(ValueDialogsTest, ZoomRefusesNineAndTakesTen)
{
    AlertCapture alerts;
    CDlgZoom dialog;
    dialog.SetRecord(ZoomRecord{100});
    Open(dialog);
    TypeInto(dialog.Percent(), "9");
    ClickOk(dialog);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(alerts.lastText(), "Please enter an integer between 10 and 400.");
    TypeInto(dialog.Percent(), "10");
    ClickOk(dialog);
    EXPECT_EQ(dialog.Record().percent, 10);
}

TEST(ValueDialogsTest, RulerSettingsAndRunaround)
{
    CDlgRulerSettings ruler;
    ruler.SetRecord(RulerSettingsRecord{2, 1});
    Open(ruler);
    // Unit values are combo indexes: 1 shows Inches and 2 Centimeters, and choosing index 3 stores
    // 3 while the untouched horizontal keeps 1.
    EXPECT_EQ(ruler.Horizontal()->currentText(), "Inches");
    EXPECT_EQ(ruler.Vertical()->currentText(), "Centimeters");
    ruler.Vertical()->setCurrentIndex(3);
    ClickOk(ruler);
    EXPECT_EQ(ruler.Record().vertical, 3);
    EXPECT_EQ(ruler.Record().horizontal, 1);

    CDlgTextRunaround runaround;
    runaround.SetRecord(TextRunaroundRecord{4, kRunaroundShape});
    Open(runaround);
    EXPECT_TRUE(runaround.Mode(kRunaroundShape)->isChecked());
    runaround.Mode(kRunaroundRectangle)->click();
    TypeInto(runaround.Margin(), "2000");  // no range on the margin
    ClickOk(runaround);
    EXPECT_EQ(runaround.Record().mode, kRunaroundRectangle);
    EXPECT_EQ(runaround.Record().margin, 2000);
    // Modes 0 and 2 are shown by different pictures.
    EXPECT_NE(RunaroundPicture(0), RunaroundPicture(2));
}

// Builds a known picture record; the carried bytes are filled with marker values so the tests can
// see them pass through, and kFieldUnitsChanged is cleared from the mask so a set bit after OK can
// only come from the dialog.
PictureInfoRecord SomePicture()
{
    PictureInfoRecord r;
    r.originAcross = 10;
    r.originDown = 20;
    r.width = 72;
    r.height = 144;
    r.boxAngle = 15;
    r.offsetAcross = 3;
    r.scaleAcross = 100;
    r.scaleDown = 100;
    r.printable = 1;
    r.display = 1;
    r.printout = 1;
    std::memset(r.carried1, 0xAB, sizeof(r.carried1));
    r.carried3[1] = 77;
    r.mask = 0x3FFFFFFF & ~kFieldUnitsChanged;
    return r;
}

TEST(PictureInfoTest, BlankWidthIsLeftAloneAndTypedOneIsReported)
{
    CDlgPictureInfo dialog;
    PictureInfoRecord in = SomePicture();
    // Clearing the width and locked flags makes them unknown, so the width field opens blank and
    // the locked box partially checked.
    in.mask &= ~(kFieldWidth | kFieldLocked);
    dialog.SetRecord(in);
    Open(dialog);
    EXPECT_EQ(dialog.Edit(1002)->text(), "");
    EXPECT_EQ(dialog.Box(1198)->checkState(), Qt::PartiallyChecked);
    // Units item 1 counts 72 points a unit, so the 144-point height reads 2.00; the blank width
    // stays blank, and the angle and scale are not converted.
    ChooseItem(dialog.Units(), 1);
    EXPECT_EQ(dialog.Edit(1003)->text(), "2.00");
    EXPECT_EQ(dialog.Edit(1002)->text(), "");
    EXPECT_EQ(dialog.Edit(1203)->text(), "15.00");
    EXPECT_EQ(dialog.Edit(1272)->text(), "100.00");
    ClickOk(dialog);
    const PictureInfoRecord& out = dialog.Record();
    // Fields left unknown keep their flags clear and the mixed box returns kBoxMixed, while
    // changing units sets kFieldUnitsChanged.
    EXPECT_EQ(out.mask & kFieldWidth, 0u);
    EXPECT_EQ(out.mask & kFieldLocked, 0u);
    EXPECT_NE(out.mask & kFieldUnitsChanged, 0u);
    EXPECT_EQ(out.locked, kBoxMixed);
    EXPECT_EQ(out.carried1[7], 0xAB);  // the worker's bytes travel untouched
    EXPECT_EQ(out.carried3[1], 77);

    CDlgPictureInfo second;
    second.SetRecord(in);
    Open(second);
    TypeInto(second.Edit(1002), "90");
    // An angle of -400 comes back held at -360, and a typed width sets its flag.
    TypeInto(second.Edit(1271), "-400");
    ClickOk(second);
    EXPECT_NE(second.Record().mask & kFieldWidth, 0u);
    EXPECT_DOUBLE_EQ(second.Record().width, 90.0);
    EXPECT_DOUBLE_EQ(second.Record().pictureAngle, -360.0);
}

TEST(PictureInfoTest, ScaleWithBoxLocksThePictureFields)
{
    CDlgPictureInfo dialog;
    PictureInfoRecord in = SomePicture();
    in.scaleWithBox = 1;
    dialog.SetRecord(in);
    Open(dialog);
    // The five picture fields are disabled while scale-with-box is on and enabled once the box is
    // clicked to mixed; three clicks bring it back to on.
    const int32_t pictureFields[] = {1269, 1270, 1271, 1272, 1273};
    for (int32_t id : pictureFields)
        EXPECT_FALSE(dialog.Edit(id)->isEnabled()) << id;
    dialog.Box(1152)->click();  // on -> mixed: no longer known
    for (int32_t id : pictureFields)
        EXPECT_TRUE(dialog.Edit(id)->isEnabled()) << id;
    dialog.Box(1152)->click();  // off
    dialog.Box(1152)->click();  // on
    for (int32_t id : pictureFields)
        EXPECT_FALSE(dialog.Edit(id)->isEnabled()) << id;
    // Because the box ends fully on, OK returns kBoxOn with its flag set.
    ClickOk(dialog);
    EXPECT_EQ(dialog.Record().scaleWithBox, kBoxOn);
    EXPECT_NE(dialog.Record().mask & kPictureScaleWithBox, 0u);
}

TEST(TextBoxInfoTest, InsetRunaroundAndUnits)
{
    CDlgTextBoxInfo dialog;
    TextBoxInfoRecord in;
    in.width = 72;
    in.textInset = 4;
    in.textRunaround = 1;
    // Height and printable are not in the mask, so height opens blank and printable partially
    // checked.
    in.mask = uint32_t(kFieldWidth) | kTextBoxInset | kTextBoxRunaround;
    dialog.SetRecord(in);
    Open(dialog);
    EXPECT_EQ(dialog.HeightEdit()->text(), "");
    EXPECT_EQ(dialog.Printable()->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(dialog.TextRunaround()->checkState(), Qt::Checked);
    ChooseItem(dialog.Units(), 1);
    EXPECT_EQ(dialog.WidthEdit()->text(), "1.00");
    // A value of 0.5 in the 72-point unit is stored as 36 points.
    TypeInto(dialog.TextInset(), "0.5");
    dialog.TextRunaround()->click();  // on -> mixed
    // Clicking runaround to mixed clears its flag and returns kBoxMixed; the chosen units come
    // back in the record.
    ClickOk(dialog);
    const TextBoxInfoRecord& out = dialog.Record();
    EXPECT_DOUBLE_EQ(out.textInset, 36.0);
    EXPECT_EQ(out.mask & kTextBoxRunaround, 0u);
    EXPECT_EQ(out.textRunaround, kBoxMixed);
    EXPECT_EQ(out.units, 1);
    EXPECT_EQ(out.mask & kFieldHeight, 0u);
}

}  // namespace

#include "support/shell.h"

namespace {

// The dialog-shot tool writes a picture of line-info larger than 200 by 100 pixels; an unknown
// name and a missing output file both give a nonzero exit.
TEST(DialogShotTest, WritesAPictureOfANamedDialogAndRefusesOthers)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "\"$T\" dialog-shot line-info shot.png 2>/dev/null"), 0);
    const QImage shot(QString::fromStdString(dir.file("shot.png")));
    EXPECT_GT(shot.width(), 200);
    EXPECT_GT(shot.height(), 100);
    EXPECT_NE(Shell(dir, "\"$T\" dialog-shot no-such-dialog other.png 2>/dev/null"), 0);
    EXPECT_NE(Shell(dir, "\"$T\" dialog-shot tabs 2>/dev/null"), 0);
}

}  // namespace
