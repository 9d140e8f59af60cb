// The card view's surface on a screen at a scale of 2 (this group runs with
// QT_SCALE_FACTOR=2): drawn at the screen's own pixels, not at half of them
// and doubled, while whoever draws still counts in the window's units.
#include <QTest>
#include <cstring>

#include "carddoc/surface_widget.h"
#include "platform/dc.h"

namespace {

// Blocks of 2 x 2 screen pixels, one a window unit, whose pixels differ:
// none where the picture was drawn at half and doubled.
int SplitBlocks(const QImage& image, const QRect& units)
{
    int split = 0;
    for (int y = units.top(); y <= units.bottom(); ++y)
        for (int x = units.left(); x <= units.right(); ++x) {
            const QRgb a = image.pixel(2 * x, 2 * y);
            split += a != image.pixel(2 * x + 1, 2 * y) || a != image.pixel(2 * x, 2 * y + 1) ||
                     a != image.pixel(2 * x + 1, 2 * y + 1);
        }
    return split;
}

TEST(SurfaceAtScaleTwo, TheViewDrawsAtTheScreensPixels)
{
    QWidget window;
    window.resize(200, 120);
    SurfaceWidget view(&window);
    view.resize(200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (view.devicePixelRatioF() < 2)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    const QImage& surface = view.Surface();
    EXPECT_EQ(surface.devicePixelRatio(), 2.0);
    ASSERT_EQ(surface.size(), QSize(400, 240));
    Dc* dc = view.SurfaceDc();
    EXPECT_EQ(dc->getDeviceCaps(HORZRES), 200);
    dc->setViewportOrg(5, 7);
    IntPoint p{30, 40};
    dc->lpToDp(&p, 1);
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, 47);
    dc->dpToLp(&p, 1);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);

    // A line of one pixel is one screen pixel wide, where the window's
    // unit puts it.
    dc->moveTo(5, 3);
    dc->lineTo(5, 53);
    EXPECT_EQ(qGray(surface.pixel(20, 40)), 0);
    EXPECT_EQ(qGray(surface.pixel(21, 40)), 255);
    EXPECT_EQ(qGray(surface.pixel(19, 40)), 255);

    // Text is made at the screen's size: its edges fall inside the units.
    LogFont font;
    font.height = -28;
    std::strncpy(font.faceName, "Liberation Serif", sizeof(font.faceName) - 1);
    dc->selectFont(font);
    dc->setBkMode(TRANSPARENT);
    ASSERT_TRUE(dc->textOut(20, 10, "Sharp"));
    EXPECT_GT(SplitBlocks(surface, QRect(25, 17, 90, 30)), 50);

    // A clip is said in the window's units.
    dc->setViewportOrg(0, 0);
    const Region right = Region::FromRect(IntRect{150, 0, 200, 120});
    dc->selectClipRgn(&right);
    EXPECT_EQ(dc->clipRegion().bounds().left, 150);
    dc->fillRect(IntRect{0, 100, 200, 120}, Brush::Solid(kBlack));
    EXPECT_EQ(qGray(surface.pixel(299, 220)), 255);
    EXPECT_EQ(qGray(surface.pixel(300, 220)), 0);
}

}  // namespace
