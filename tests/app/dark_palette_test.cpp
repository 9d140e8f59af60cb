// Under a dark desktop palette: paper stays white, and the marks the
// program draws itself (the pattern menu's swatches and check, the font
// mark, the tool pictures) stand out from what they are drawn on.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>

#include "app/tool_bar_buttons.h"
#include "dialogs/sheet_preview_wnd.h"
#include "graphics/fill_pattern_strip.h"
#include "platform/dc.h"
#include "support/two_by_five_sheet.h"
#include "typography/icon_menu.h"
#include "typography/menu_bitmaps.h"

namespace {

// The ground for every dark role in the palette and for the images that marks are drawn on; its
// lightness, 0x30 or 48, is the gray the menu test expects to read from the menu's background.
const QColor kDarkGround(0x30, 0x30, 0x30);

// SetUp installs a dark application palette and TearDown puts the saved one back, so each test
// starts from the palette it would have had without this fixture.
class DarkPaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        // A default palette with only the ground, text and highlight roles replaced; every other
        // role keeps its default.
        QPalette dark;
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
            dark.setColor(role, kDarkGround);
        // Light text on the dark ground, so anything the program takes from the palette's text
        // roles is light here.
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
        dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setPalette(dark);
    }
    void TearDown() override { QApplication::setPalette(saved_); }

    QPalette saved_;
};

// Pixels of the area as light as paper.
int LightPixels(const QImage& image, const QRect& area)
{
    // Counts pixels whose qGray is above 200; top..bottom and left..right are inclusive, so a
    // 16x16 area holds at most 256 of them.
    int light = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            light += qGray(image.pixel(x, y)) > 200;
    return light;
}

TEST_F(DarkPaletteTest, PatternSwatchesLieOnPaperAndTheCheckIsInTheMenusText)
{
    IconMenu menu;
    // The item shows a 60x20 fill-pattern strip after a check column; the test stops here unless
    // the call returns 1.
    ASSERT_EQ(menu.AddIconItem(MakeFillPatternStrip(60, 20), 3, 60, 20, kMenuCheckIcon, 34218, 34220, true), 1);
    // Checked, so a check mark is drawn in the check column and can be looked for.
    menu.actions()[0]->setCheckable(true);
    menu.actions()[0]->setChecked(true);
    // Popping the menu up lays it out; grab then renders it to an image in the menu's own
    // coordinates, which actionGeometry uses too.
    menu.popup(QPoint(0, 0));
    const QImage shot = menu.grab().toImage();
    menu.hide();
    const QRect item = menu.actionGeometry(menu.actions()[0]);
    const QPoint at = item.topLeft();
    // The swatch begins kMenuCheckRoom pixels into the item; a point 5 right and 3 down of that
    // lies on its paper, which must stay pure white (alpha masked off) under the dark palette.
    EXPECT_EQ(shot.pixel(at + QPoint(kMenuCheckRoom + 5, 3)) & 0xFFFFFF, 0xFFFFFFu) << "the swatch's paper";
    // One pixel in from the swatch's corner is its frame, which must be black.
    EXPECT_EQ(shot.pixel(at + QPoint(kMenuCheckRoom + 1, 1)) & 0xFFFFFF, 0u) << "its frame";
    // Column 2, row 10 lies in the check column below the ten rows searched for the check, so it
    // must show the menu's own dark ground.
    EXPECT_EQ(qGray(shot.pixel(at + QPoint(2, 10))), kDarkGround.lightness()) << "the menu";
    // More than five light pixels in the check column's top ten rows: the check is drawn in the
    // palette's light text colour.
    EXPECT_GT(LightPixels(shot, QRect(at, QSize(kMenuCheckRoom, 10))), 5) << "the check";
}

TEST_F(DarkPaletteTest, TheSheetPreviewsPaperIsWhite)
{
    CSheetPreviewWnd sheet;
    sheet.resize(200, 250);
    // Lays a two-by-five sheet out in the 200x250 preview before it is grabbed.
    ShowTwoByFive(sheet);
    const QImage shot = sheet.grab().toImage();
    // Both points lie on paper that must stay white whatever the palette says.
    EXPECT_EQ(shot.pixel(60, 40) & 0xFFFFFF, 0xFFFFFFu) << "a card";
    EXPECT_EQ(shot.pixel(22, 226) & 0xFFFFFF, 0xFFFFFFu) << "the printable area";
}

// The silhouette behind a mark is grown by a pixel each way, up to the
// picture's edge.
TEST_F(DarkPaletteTest, TheMarksSilhouetteIsGrownByAPixelEachWay)
{
    QImage silhouette(5, 5, QImage::Format_RGB32);
    silhouette.fill(Qt::black);
    // A single silhouette pixel, at (1,1); the mark itself is white everywhere.
    silhouette.setPixel(1, 1, qRgb(255, 255, 255));
    QImage mark(5, 5, QImage::Format_RGB32);
    mark.fill(Qt::white);
    QImage ground(5, 5, QImage::Format_RGB32);
    ground.fill(kDarkGround);
    // Draws the pair onto the dark ground over the whole 5x5 image.
    DrawMarkPair(Dc::ForImage(&ground).get(), 0, 0, 5, 5, mark, silhouette);
    // Worked example: the lone pixel at (1,1) grown one pixel each way covers x and y 0..2, so
    // those nine pixels turn white and the other sixteen keep the ground, even though the mark is
    // white everywhere.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(ground.pixel(x, y) & 0xFFFFFF, x <= 2 && y <= 2 ? 0xFFFFFFu : kDarkGround.rgb() & 0xFFFFFF)
                << x << "," << y;
}

TEST_F(DarkPaletteTest, TheFontMarkAndTheToolPicturesStandOutOnADarkGround)
{
    QImage ground(40, 20, QImage::Format_RGB32);
    ground.fill(kDarkGround);
    // The font mark and its silhouette go into a 20x20 box at (2,2) on the dark ground.
    DrawMarkPair(Dc::ForImage(&ground).get(), 2, 2, 20, 20, LoadMenuBitmap(kTrueTypeMarkBitmap),
                 LoadMenuBitmap(kTrueTypeSilhouetteBitmap));
    // More than ten light pixels in the top-left 16x16 shows the mark stands out on the dark
    // ground.
    EXPECT_GT(LightPixels(ground, QRect(0, 0, 16, 16)), 10) << "the font mark";

    const std::vector<ToolBarButton> tools = ToolBarResource(kToolBarDrawTools);
    // Looks up the draw tools' button whose id is 33285; the test stops if it is not there.
    const auto text = std::find_if(tools.begin(), tools.end(), [](const ToolBarButton& b) { return b.id == 33285; });
    ASSERT_NE(text, tools.end());
    // The third argument gives the icon the ground it will be drawn on.
    const QIcon icon = ToolBarButtonIcon(kToolBarDrawTools, text->image, kDarkGround);
    QImage bar(kToolBarImageWidth, kToolBarImageHeight, QImage::Format_RGB32);
    bar.fill(kDarkGround);
    // Drawn over the dark-filled bar, so the icon's transparent parts show the ground.
    QPainter(&bar).drawPixmap(0, 0, icon.pixmap(bar.size()));
    EXPECT_GT(LightPixels(bar, bar.rect()), 10) << "the text tool";
    // On a light bar the picture is as drawn.
    const QImage light = ToolBarButtonIcon(kToolBarDrawTools, text->image).pixmap(bar.size()).toImage();
    EXPECT_EQ(LightPixels(light.convertToFormat(QImage::Format_RGB32), light.rect()), 0);
}

}  // namespace
