// The card view moved between a screen at a scale of 1 and one at 2 (this
// group runs on the offscreen platform with both, tests/data/two_screens.json):
// no resize tells the view of the move, yet its surface is made again at the
// new screen's pixels and the card is drawn sharp there.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "card_in_view_fixture.h"
#include "platform/dc.h"
#include "support/pixel_match.h"

namespace {

class CardViewOnTwoScreens : public SampleCardViewTest {
protected:
    void SetUp() override
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        if (screens.size() < 2 || screens[0]->devicePixelRatio() != 1 || screens[1]->devicePixelRatio() != 2)
            GTEST_SKIP() << "runs on a screen at a scale of 1 beside one at 2 (tests/data/two_screens.json)";
        SampleCardViewTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Moves the window onto the screen and waits, within a bound, for the
    // view's surface to take that screen's ratio.
    bool MoveTo(int screen)
    {
        window.windowHandle()->setScreen(QGuiApplication::screens()[screen]);
        const qreal ratio = QGuiApplication::screens()[screen]->devicePixelRatio();
        return QTest::qWaitFor([&] { return View()->Surface().devicePixelRatio() == ratio; }, 5000);
    }
};

TEST_F(CardViewOnTwoScreens, TheSurfaceFollowsTheScreensRatio)
{
    const QSize units = View()->size();
    const QImage plain = Repainted();
    ASSERT_EQ(plain.size(), units);
    ASSERT_EQ(View()->SurfaceDc()->pixelRatio(), 1);

    ASSERT_TRUE(MoveTo(1)) << "the surface stayed at " << View()->Surface().devicePixelRatio();
    EXPECT_EQ(View()->size(), units);
    EXPECT_EQ(View()->SurfaceDc()->pixelRatio(), 2);
    EXPECT_EQ(View()->SurfaceDc()->getDeviceCaps(HORZRES), units.width());
    const QImage sharp = Repainted();
    ASSERT_EQ(sharp.size(), units * 2);
    // The card's text and lines have edges inside a window unit, and the
    // same picture shrunk back is the one drawn at 1 within a little.
    EXPECT_GT(SplitBlocks(sharp), 500);
    const QImage shrunk = sharp.scaled(units, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(UnmatchedPixels(shrunk, plain, 96), units.width() * units.height() / 20);

    // Back on the first screen it is the plain picture again.
    ASSERT_TRUE(MoveTo(0));
    EXPECT_EQ(Repainted(), plain);
}

}  // namespace
