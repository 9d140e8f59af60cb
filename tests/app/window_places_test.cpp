#include "app/window_places.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "app/splash_wnd.h"

namespace {

// A screen of 1600 x 900 whose panel takes the top 30 pixels, and a frame
// with a title bar.
const QRect kFree(0, 30, 1600, 870);
const QMargins kFrame(5, 25, 5, 5);

TEST(WindowPlaces, ACentredWindowStaysOnTheScreen)
{
    EXPECT_EQ(CentredOver(QSize(400, 300), QRect(100, 100, 800, 600), kFree), QRect(300, 250, 400, 300));
    EXPECT_EQ(CentredOver(QSize(400, 300), QRect(), kFree).center(), kFree.center());
    // Over a window at the screen's corner it moves back onto the screen.
    EXPECT_EQ(CentredOver(QSize(400, 300), QRect(1400, 0, 300, 200), kFree), QRect(1200, 30, 400, 300));
}

TEST(WindowPlaces, AWindowAlongTheBottomKeepsItsFrameOnTheScreen)
{
    const QRect client = AlongTheBottom(kFree, kFrame, 100);
    EXPECT_EQ(client.height(), 100);
    const QRect framed = client.marginsAdded(kFrame);
    EXPECT_EQ(framed.left(), kFree.left());
    EXPECT_EQ(framed.right(), kFree.right());
    EXPECT_EQ(framed.bottom(), kFree.bottom());
}

TEST(WindowPlaces, TiledWindowsShareTheAreaAndStayWithinIt)
{
    for (int count = 1; count <= 7; ++count) {
        const std::vector<QRect> cells = TileCells(kFree, count);
        ASSERT_EQ(cells.size(), size_t(count));
        int covered = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_TRUE(kFree.contains(cells[i])) << count << " " << i;
            covered += cells[i].width() * cells[i].height();
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(cells[i].intersects(cells[j])) << count << " " << i << " " << j;
        }
        EXPECT_EQ(covered, kFree.width() * kFree.height()) << count;
    }
    // A window that can't be as small as its cell grows back into the
    // area, never past its edge; one larger than the area is cut to it.
    const QRect corner = TileCells(kFree, 4).back();
    EXPECT_EQ(FitTile(corner, QSize(700, 600), kFree), QRect(800, 300, 800, 600));
    EXPECT_EQ(FitTile(corner, QSize(2000, 2000), kFree), kFree);
}

// The splash shows where the main window comes up: at the centre of the
// screen while that window is not yet shown, then over the window.
TEST(WindowPlaces, TheSplashFollowsTheMainWindowToItsPlace)
{
    QMainWindow window;
    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::ShowSplashScreen(&window, 60000);
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_NE(splash, nullptr);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(splash->frameGeometry().center(), free.center());

    window.setGeometry(free.left() + 20, free.top() + 10, free.width() * 3 / 4, free.height() * 3 / 4);
    window.show();
    EXPECT_LE((splash->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 1);
    window.move(window.pos() + QPoint(30, 40));
    EXPECT_LE((splash->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 1);
    CSplashWnd::HideSplashScreen();
    CSplashWnd::EnableSplashScreen(false);
}

}  // namespace
