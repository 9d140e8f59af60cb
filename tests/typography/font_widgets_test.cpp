/*
 * Tests for the font widgets: the font combo box, the size combo box, the scrolling font menu and
 * the list tracker behind it. The fixture fills a fake font source with faces and builds the
 * global font list from it, so each widget reads the same list; TearDown empties that list and
 * destroys the menu popup, which would otherwise carry over into the next test. Drawing is checked
 * by sampling pixels of rendered images, with no reference pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "fake_font_source.h"
#include "platform/dc.h"
#include "typography/font_combo_box.h"
#include "typography/font_list.h"
#include "typography/font_list_tracker.h"
#include "typography/font_menu_popup.h"
#include "typography/font_size_combo_box.h"
#include "typography/menu_bitmaps.h"
#include "typography/std_font_menu.h"

namespace {

class FontWidgets : public ::testing::Test {
protected:
    // The first three faces are one TrueType, one raster and one device face, so every mark kind
    // appears; faces from index 3 up are numbered TrueType fillers, and a count below 3 still
    // installs the three.
    void Install(int fonts)
    {
        source.faces.push_back({"Arial", TRUETYPE_FONTTYPE, 0x22, 2048, {0}, {}});
        source.faces.push_back({"Courier", RASTER_FONTTYPE, 0x31, 0, {0}, {10}});
        source.faces.push_back({"Printer", DEVICE_FONTTYPE, 0x31, 0, {0}, {}});
        for (int i = 3; i < fonts; ++i)
            source.faces.push_back({"Face " + std::to_string(1000 + i), TRUETYPE_FONTTYPE, 0x22, 2048, {0}, {}});
        LogFont all;
        all.charSet = DEFAULT_CHARSET;
        ASSERT_TRUE(GetGlobalFontList()->Build(&all));
    }
    // The font list and the popup are global, so both are reset after every test that used the
    // fixture.
    void TearDown() override
    {
        GetGlobalFontList()->RemoveAll();
        FontMenuPopup::Destroy();
    }

    FakeFontSource source;
};

// Dark pixels of an item's mark column.
int MarkInk(const QImage& image, int top)
{
    // Counts pixels darker than grey 100 in a 16-row band, columns 2 to 12, at most 176 pixels.
    int ink = 0;
    for (int y = top; y < top + 16; ++y)
        for (int x = 2; x < 13; ++x)
            ink += qGray(image.pixel(x, y)) < 100;
    return ink;
}

TEST_F(FontWidgets, ComboListsTheFontsWithTheirMarks)
{
    Install(3);
    CFontComboBox box;
    // These bitmap ids make Initialize fail, while the named bitmap constants below make it
    // succeed.
    EXPECT_FALSE(box.Initialize(GetGlobalFontList(), 202, 999, 203, 205));
    ASSERT_TRUE(box.Initialize(GetGlobalFontList(), kTrueTypeMarkBitmap, kTrueTypeSilhouetteBitmap,
                               kDeviceMarkBitmap, kDeviceSilhouetteBitmap));
    box.FillFontList();
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(1), "Courier");
    EXPECT_GT(box.DroppedWidth(), 20);

    // Three rows of 16 pixels, one per installed face, drawn into an image painter.
    QImage rows(120, 48, QImage::Format_RGB32);
    {
        auto dc = Dc::ForImage(&rows);
        // Only the last row is drawn selected, so the pixel at (100, 40) in the third row must be
        // the highlight colour.
        for (int i = 0; i < 3; ++i)
            box.DrawFontItem(dc.get(), IntRect{0, 16 * i, 120, 16 * (i + 1)}, i, i == 2, false);
    }
    EXPECT_GT(MarkInk(rows, 0), 5);   // TrueType
    EXPECT_EQ(MarkInk(rows, 16), 0);  // raster: no mark
    EXPECT_GT(MarkInk(rows, 32), 5);  // device
    EXPECT_EQ(rows.pixelColor(100, 40), box.palette().color(QPalette::Highlight));
    // Some dark pixels along row 8 right of the mark column show that the face name was drawn.
    int name = 0;
    for (int x = 15; x < 60; ++x)
        name += qGray(rows.pixel(x, 8)) < 128;
    EXPECT_GT(name, 0);
}

// With a default OK button in the dialog, Return in the size box must emit EnterPressed once and
// be consumed: the dialog stays open with result 0, and the typed size is not added as an item.
TEST(FontSizeCombo, EnterIsReportedOnceAndGoesNoFurther)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new FontSizeComboBox(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(box);
    layout->addWidget(buttons);
    dialog.show();
    QSignalSpy enter(box, &FontSizeComboBox::EnterPressed);
    box->lineEdit()->setFocus();
    QTest::keyClicks(box->lineEdit(), "14");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(box->currentText(), "14");
}

TEST_F(FontWidgets, PlaceholderOpensTheScrollingList)
{
    // Two hundred faces are more than the menu shows, so the tracker must scroll.
    Install(200);
    ASSERT_TRUE(FontMenuPopup::Create(33257, kTrueTypeMarkBitmap, kTrueTypeSilhouetteBitmap, kDeviceMarkBitmap,
                                      kDeviceSilhouetteBitmap));
    StdFontMenu menu;
    ASSERT_TRUE(menu.CreateFontMenu(33442));
    ASSERT_EQ(menu.actions().size(), 1);
    QSignalSpy chosen(&menu, &StdFontMenu::FontChosen);

    menu.popup(QPoint(20, 20));
    const FontListTracker& list = FontMenuPopup::Instance()->Tracker();
    ASSERT_TRUE(list.Scrollable());
    // The menu is sized to its visible rows plus 3 pixels.
    EXPECT_EQ(menu.height(), list.Rows() * FontMenuPopup::kRowHeight + 3);
    // The current font's row, and only it, carries the check mark.
    const QImage none = menu.grab().toImage();
    menu.SetCurrentIndex(2);
    const QImage checked = menu.grab().toImage();
    menu.SetCurrentIndex(-1);
    int row = 0;
    while (row < list.Rows() && list.FontAtRow(row) != 2)
        ++row;
    // Rows start one pixel below the menu's top; the diff below must fall inside the row that
    // shows font 2.
    const int top = 1 + row * FontMenuPopup::kRowHeight;
    int inRow = 0, elsewhere = 0;
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            if (none.pixel(x, y) != checked.pixel(x, y))
                ++(y >= top && y < top + FontMenuPopup::kRowHeight ? inRow : elsewhere);
    EXPECT_GT(inRow, 10);
    EXPECT_EQ(elsewhere, 0);
    QTest::keyClick(&menu, Qt::Key_Down);
    EXPECT_EQ(list.Highlight(), 1);  // the row under the arrow
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
    // After two Down presses and Return, one FontChosen is emitted carrying font index 1, and the
    // menu closes.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].value<FontChoice>().index, 1);
    EXPECT_FALSE(menu.isVisible());

    menu.popup(QPoint(20, 20));
    // Reopening starts again at the top of the list.
    EXPECT_EQ(FontMenuPopup::Instance()->Tracker().FirstVisible(), 0);
    QTest::keyClick(&menu, Qt::Key_Up);
    // Up then Escape chooses nothing and ends tracking.
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(FontMenuPopup::Instance()->IsTracking());
}

TEST(FontListTracker, ArrowRowsScrollAndChooseNothing)
{
    FontListTracker t;
    // Ten fonts in five rows; with FontAtRow(3) giving 9 at FirstVisible 7, rows 1 to 3 show fonts
    // and rows 0 and 4 are arrows, so pointing at row 4 scrolls 10 - 3 = 7 steps.
    t.Open(10, 5);
    ASSERT_TRUE(t.Scrollable());
    t.PointAt(4);
    int steps = 0;
    while (t.ScrollStep())
        ++steps;
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(t.FirstVisible(), 7);
    EXPECT_EQ(t.FontAtRow(3), 9);
    // Releasing on an arrow row keeps tracking, and Enter with no font row highlighted accepts
    // with result -1.
    EXPECT_EQ(t.Release(4), FontListTracker::kGoOn);
    EXPECT_EQ(t.Press(FontListTracker::kKeyEnter), FontListTracker::kAccept);
    EXPECT_EQ(t.Result(), -1);
    // Row 2 at FirstVisible 7 is font 7 + 2 - 1 = 8.
    EXPECT_EQ(t.Release(2), FontListTracker::kAccept);
    EXPECT_EQ(t.Result(), 8);
    t.PointAt(0);
    while (t.ScrollStep())
        ;
    EXPECT_EQ(t.FirstVisible(), 0);

    t.Open(3, 10);
    EXPECT_FALSE(t.Scrollable());
    EXPECT_EQ(t.Rows(), 3);
    // Without arrows the highlight stops at the last row, 2, however many Down presses come.
    for (int i = 0; i < 5; ++i)
        t.Press(FontListTracker::kKeyDown);
    EXPECT_EQ(t.Highlight(), 2);
    t.Press(FontListTracker::kKeyEnter);
    EXPECT_EQ(t.Result(), 2);
    // Alt closes every menu and leaves -3 as the result.
    EXPECT_EQ(t.Press(FontListTracker::kKeyAlt), FontListTracker::kCloseMenus);
    EXPECT_EQ(t.Result(), -3);
}

}  // namespace
