// The card view on a screen at a scale that is not whole (these groups run
// with QT_SCALE_FACTOR=1.25 and 1.5): its surface is made at the screen's
// own pixels and shown pixel on pixel, not drawn at 1 or 2 and stretched
// or shrunk, while whoever draws still counts in the window's units.
#include <QGuiApplication>
#include <QTest>
#include <cmath>

#include "card_in_view_fixture.h"
#include "shown_surface.h"

namespace {

int Pixel(int unit, double ratio) { return int(std::floor(unit * ratio + 0.5)); }

// Each run of dark pixels along the row, as its width.
std::vector<int> DarkRuns(const QImage& image, int y)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run)
        runs.push_back(run);
    return runs;
}

// A window's own surface, drawn through its context in the window's units.
void ExpectDrawnAtTheScreensPixels(double ratio)
{
    ShownSurface window;
    ASSERT_TRUE(window.Show());
    SurfaceWidget& view = window.view;
    if (view.devicePixelRatioF() != ratio)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=" << ratio;
    Dc* dc = view.SurfaceDc();
    // Lines of one pixel three units apart (so that they fall on every
    // phase of the scale's pixels) are one pixel wide on the screen, every
    // one of them: none doubled, none lost.
    for (int x = 10; x < 160; x += 3) {
        dc->moveTo(x, 2);
        dc->lineTo(x, 38);
    }
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(DarkRuns(shown, Pixel(20, ratio)), std::vector<int>(50, 1));

    // Made at the screen's ratio, and shown pixel on pixel.
    const QImage& surface = view.Surface();
    EXPECT_EQ(surface.devicePixelRatio(), ratio);
    ASSERT_EQ(surface.size(), QSize(int(std::ceil(200 * ratio)), int(std::ceil(120 * ratio))));
    EXPECT_EQ(shown, surface);
    EXPECT_EQ(dc->getDeviceCaps(HORZRES), 200);
    EXPECT_EQ(dc->getDeviceCaps(VERTRES), 120);

    ExpectPointRoundTrip(dc);
    dc->setViewportOrg(0, 0);


    // A clip said in units cuts where those units' pixels begin, and reads
    // back as said.
    const Region right = Region::FromRect(IntRect{151, 0, 200, 120});
    dc->selectClipRgn(&right);
    EXPECT_EQ(dc->clipRegion().bounds().left, 151);
    EXPECT_EQ(dc->clipRegion().bounds().right, 200);
    dc->fillRect(IntRect{0, 100, 200, 120}, Brush::Solid(kBlack));
    const int y = Pixel(110, ratio);
    EXPECT_EQ(qGray(surface.pixel(Pixel(151, ratio) - 1, y)), 255);
    EXPECT_EQ(qGray(surface.pixel(Pixel(151, ratio), y)), 0);
    EXPECT_EQ(qGray(surface.pixel(surface.width() - 1, y)), 0);
}

class FractionalScaleTest : public SampleCardViewTest {
protected:
    explicit FractionalScaleTest(double ratio) : ratio_(ratio) {}
    void SetUp() override
    {
        if (qGuiApp->devicePixelRatio() != ratio_)
            GTEST_SKIP() << "runs at QT_SCALE_FACTOR=" << ratio_;
        SampleCardViewTest::SetUp();
    }

    // The card is shown as drawn, pixel on pixel.
    void ExpectShownAsDrawn()
    {
        const QImage card = Repainted();
        EXPECT_EQ(card.devicePixelRatio(), ratio_);
        EXPECT_EQ(View()->grab().toImage().convertToFormat(QImage::Format_RGB32), card);
    }

    // A scroll, whether the picture is moved (8 units: 10 or 12 pixels, an
    // even number, which keeps the dotted edges' phase) or drawn afresh (a
    // unit is no whole number of pixels), leaves what a full repaint draws.
    void ExpectScrolledAsRedrawn()
    {
        View()->resize(200, 140);
        QApplication::processEvents();
        for (const IntPoint step : {IntPoint{8, 0}, IntPoint{0, 8}, IntPoint{-1, -3}}) {
            ASSERT_TRUE(View()->ScrollBy(step.x, step.y)) << step.x << "," << step.y;
            View()->UpdateNow();
            const QImage scrolled = View()->Surface().copy();
            EXPECT_EQ(scrolled, Repainted()) << step.x << "," << step.y;
        }
    }

    const double ratio_;
};

class CardViewAtScaleOneAndAQuarter : public FractionalScaleTest {
protected:
    CardViewAtScaleOneAndAQuarter() : FractionalScaleTest(1.25) {}
};

class CardViewAtScaleOneAndAHalf : public FractionalScaleTest {
protected:
    CardViewAtScaleOneAndAHalf() : FractionalScaleTest(1.5) {}
};

TEST(SurfaceAtScaleOneAndAQuarter, TheViewDrawsAtTheScreensPixels) { ExpectDrawnAtTheScreensPixels(1.25); }
TEST(SurfaceAtScaleOneAndAHalf, TheViewDrawsAtTheScreensPixels) { ExpectDrawnAtTheScreensPixels(1.5); }

TEST_F(CardViewAtScaleOneAndAQuarter, TheCardIsShownAsDrawnAndScrollsAsRedrawn)
{
    ExpectShownAsDrawn();
    ExpectScrolledAsRedrawn();
}

TEST_F(CardViewAtScaleOneAndAHalf, TheCardIsShownAsDrawnAndScrollsAsRedrawn)
{
    ExpectShownAsDrawn();
    ExpectScrolledAsRedrawn();
}

}  // namespace
