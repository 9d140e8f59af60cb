// The images windows paint from, on a screen at a scale of 2 (this group runs
// with QT_SCALE_FACTOR=2): made at the screen's pixels, drawn in the
// window's units; at a ratio of 1 they draw exactly what they drew before.
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstring>

#include "platform/dc.h"
#include "platform/window_surface.h"
#include "support/pixel_match.h"

namespace {

// A line of one pixel down x = 5, a thick frame and a word.
void DrawSample(Dc* dc, const IntRect& r)
{
    dc->moveTo(5, 2);
    dc->lineTo(5, r.bottom - 2);
    const Pen old = dc->selectPen(Pen{PS_SOLID, 3, kBlack});
    const Brush hollow = dc->selectBrush(Brush::Hollow());
    dc->rectangle(10, 3, r.right - 4, r.bottom - 4);
    dc->selectBrush(hollow);
    dc->selectPen(old);
    LogFont font;
    font.height = -20;
    std::strncpy(font.faceName, "Liberation Serif", sizeof(font.faceName) - 1);
    dc->selectFont(font);
    dc->setBkMode(TRANSPARENT);
    dc->textOut(16, 8, "Sharp");
}

class SamplePane : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWithDc(&painter, QRect(4, 6, width() - 8, height() - 12), DrawSample, QColor(0xC0, 0xC0, 0xC0));
    }
};

TEST(WindowSurfaceAtScaleTwo, AKeptSurfaceIsMadeAtTheRatioAndCountsInUnits)
{
    QImage surface;
    ASSERT_TRUE(FitWindowSurface(&surface, QSize(30, 20), 2));
    EXPECT_EQ(surface.size(), QSize(60, 40));
    EXPECT_EQ(surface.devicePixelRatio(), 2.0);
    EXPECT_EQ(qGray(surface.pixel(59, 39)), 255);
    EXPECT_FALSE(FitWindowSurface(&surface, QSize(30, 20), 2));
    // Another screen's scale makes it afresh, as does another size.
    ASSERT_TRUE(FitWindowSurface(&surface, QSize(30, 20), 1));
    EXPECT_EQ(surface.size(), QSize(30, 20));
    EXPECT_EQ(surface.devicePixelRatio(), 1.0);
    EXPECT_TRUE(FitWindowSurface(&surface, QSize(30, 21), 1));
    EXPECT_TRUE(FitWindowSurface(&surface, QSize(0, 0), 2));
    EXPECT_EQ(surface.size(), QSize(2, 2));

    ASSERT_TRUE(FitWindowSurface(&surface, QSize(30, 20), 2));
    std::unique_ptr<Dc> dc = WindowSurfaceDc(&surface);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->getDeviceCaps(HORZRES), 30);
    dc->moveTo(5, 0);
    dc->lineTo(5, 20);
    EXPECT_EQ(qGray(surface.pixel(10, 20)), 0);
    EXPECT_EQ(qGray(surface.pixel(11, 20)), 255);
    EXPECT_EQ(qGray(surface.pixel(9, 20)), 255);

    EXPECT_EQ(SurfacePixelRatio(nullptr), 1.0);
    QImage half(4, 4, QImage::Format_RGB32);
    half.setDevicePixelRatio(1.5);
    EXPECT_EQ(SurfacePixelRatio(&half), 1.5);
}

TEST(WindowSurfaceAtScaleTwo, APaneOnTheScreenDrawsAtItsPixels)
{
    SamplePane pane;
    pane.resize(120, 60);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    if (pane.devicePixelRatioF() < 2)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    EXPECT_EQ(SurfacePixelRatio(&pane), 2.0);
    const QImage shown = pane.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(240, 120));
    // The line of one pixel at x = 5 of the picture at (4, 6) is one screen
    // pixel wide, inside the picture's fill.
    EXPECT_EQ(qGray(shown.pixel(18, 40)), 0);
    EXPECT_EQ(qGray(shown.pixel(19, 40)), 0xC0);
    EXPECT_EQ(qGray(shown.pixel(17, 40)), 0xC0);
    EXPECT_GT(SplitBlocks(shown.copy(8, 12, 224, 96)), 50);
}

// At a scale that is not whole the pane shows its picture as it was drawn
// at that scale, pixel on pixel: not drawn at a whole scale and stretched
// (columns doubled) or shrunk (strokes lost).
void ExpectPaneAtItsPixels(double ratio)
{
    SamplePane pane;
    pane.resize(120, 60);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    if (pane.devicePixelRatioF() != ratio)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=" << ratio;
    QImage straight;
    ASSERT_TRUE(FitWindowSurface(&straight, QSize(112, 48), ratio));
    EXPECT_EQ(straight.size(), QSize(int(std::ceil(112 * ratio)), int(std::ceil(48 * ratio))));
    straight.fill(QColor(0xC0, 0xC0, 0xC0));
    DrawSample(WindowSurfaceDc(&straight).get(), IntRect{0, 0, 112, 48});
    const QImage shown = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture's left edge is at a whole pixel at these scales; its top
    // may fall between two.
    const int left = int(4 * ratio);
    const int top = int(std::lround(6 * ratio));
    int mismatched = 0;
    for (int y = 2; y < straight.height() - 2; ++y)
        for (int x = 0; x < straight.width() - 1; ++x)
            mismatched += shown.pixel(left + x, top + y) != straight.pixel(x, y);
    EXPECT_EQ(mismatched, 0);
}

TEST(WindowSurfaceAtScaleOneAndAQuarter, APaneOnTheScreenDrawsAtItsPixels) { ExpectPaneAtItsPixels(1.25); }

TEST(WindowSurfaceAtScaleOneAndAHalf, APaneOnTheScreenDrawsAtItsPixels) { ExpectPaneAtItsPixels(1.5); }

TEST(WindowSurfaceAtScaleTwo, AtARatioOfOneThePictureIsThePlainImagesPicture)
{
    QImage target(100, 60, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        PaintWithDc(&painter, QRect(10, 5, 80, 50), DrawSample);
        // Nothing is drawn for an empty rectangle.
        PaintWithDc(&painter, QRect(0, 0, 0, 60), [](Dc*, const IntRect&) { ADD_FAILURE(); });
        PaintWithDc(&painter, QRect(0, 0, 60, 0), [](Dc*, const IntRect&) { ADD_FAILURE(); });
    }
    QImage plain(80, 50, QImage::Format_RGB32);
    plain.fill(Qt::white);
    DrawSample(Dc::ForImage(&plain).get(), IntRect{0, 0, 80, 50});
    EXPECT_EQ(target.copy(10, 5, 80, 50), plain);
    EXPECT_EQ(target.pixel(9, 5) & 0xFFFFFF, 0u);
}

// At a ratio that is not whole the picture's last pixels reach past its
// rectangle: they are left out, and the painter is handed back as it was.
TEST(WindowSurfaceAtScaleTwo, APictureAtAPartScaleStaysInItsRectangle)
{
    QImage target(25, 25, QImage::Format_RGB32);
    target.setDevicePixelRatio(1.25);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        PaintWithDc(&painter, QRect(0, 0, 5, 5), [](Dc*, const IntRect&) {});
        painter.fillRect(QRect(10, 10, 5, 5), Qt::red);
    }
    // Five units are six pixels and a quarter: the seventh stays black.
    EXPECT_EQ(qGray(target.pixel(5, 5)), 255);
    EXPECT_EQ(target.pixel(6, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(target.pixel(3, 6) & 0xFFFFFF, 0u);
    EXPECT_EQ(target.pixel(15, 15) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
