// The images windows paint from, on a screen at a scale of 2 (this group runs
// with QT_SCALE_FACTOR=2): made at the screen's pixels, drawn in the
// window's units; at a ratio of 1 they draw exactly what they drew before.
#include <QPainter>
#include <QTest>
#include <QWidget>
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

    EXPECT_EQ(WholePixelRatio(nullptr), 1);
    QImage half(4, 4, QImage::Format_RGB32);
    half.setDevicePixelRatio(1.5);
    EXPECT_EQ(WholePixelRatio(&half), 2);
}

TEST(WindowSurfaceAtScaleTwo, APaneOnTheScreenDrawsAtItsPixels)
{
    SamplePane pane;
    pane.resize(120, 60);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    if (pane.devicePixelRatioF() < 2)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    EXPECT_EQ(WholePixelRatio(&pane), 2);
    const QImage shown = pane.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(240, 120));
    // The line of one pixel at x = 5 of the picture at (4, 6) is one screen
    // pixel wide, inside the picture's fill.
    EXPECT_EQ(qGray(shown.pixel(18, 40)), 0);
    EXPECT_EQ(qGray(shown.pixel(19, 40)), 0xC0);
    EXPECT_EQ(qGray(shown.pixel(17, 40)), 0xC0);
    EXPECT_GT(SplitBlocks(shown.copy(8, 12, 224, 96)), 50);
}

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

}  // namespace
