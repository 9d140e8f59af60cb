// The trackers of particular drags: the line band and its Shift
// constraint, the barcode click, and the grab of the page; each leaves the
// view's picture as it found it.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <vector>

#include "carddoc/trackers.h"
#include "drag_steps.h"
#include "foundation/keys.h"
#include "surface_view.h"

namespace {

// Installs itself as the key-state source for as long as it lives and puts the earlier source back
// when destroyed. It reports Shift alone, and only while `held` is set.
class ShiftKey : public KeyStateSource {
public:
    ShiftKey() : previous_(SetKeyStateSource(this)) {}
    ~ShiftKey() override { SetKeyStateSource(previous_); }
    // Every other key reads as up, even while `held` is true.
    bool KeyDown(int32_t key) override { return held && key == kVkShift; }
    // There is no queued input to deliver, so this does nothing.
    void DeliverPendingInput() override {}
    bool held = false;

private:
    KeyStateSource* previous_;
};

class TrackersTest : public ::testing::Test {
protected:
    // The view is shown before any test sends it simulated mouse events.
    TrackersTest() { view.show(); }

    // Runs the tracker from `from`; the steps run one after another inside
    // the drag.
    void Drag(CTracker* tracker, const IntPoint& from, std::vector<std::function<void()>> steps)
    {
        // The press handler enters the tracker's own drag loop. The queued steps then run from
        // inside that loop.
        view.onPress = [tracker](const IntPoint& p) { tracker->Track(p); };
        // The steps are queued before the press, so they are in place before `Track` starts.
        QueueDragSteps(&view, std::move(steps));
        QTest::mousePress(&view, Qt::LeftButton, {}, view.Pixel(from));
    }
    void MoveTo(const IntPoint& p) { QTest::mouseMove(&view, view.Pixel(p)); }
    void ReleaseAt(const IntPoint& p) { QTest::mouseRelease(&view, Qt::LeftButton, {}, view.Pixel(p)); }
    // Drags from `from` to `to`; gives the view's picture as it stood just
    // before the release.
    QImage DragSeeingTheLastStep(CTracker* tracker, const IntPoint& from, const IntPoint& to)
    {
        QImage during;
        Drag(tracker, from, {[&] { MoveTo(to); },
                             [&] {
                                 // The copy is taken before the release because the release makes
                                 // the tracker erase its band.
                                 during = view.surface.copy();
                                 ReleaseAt(to);
                             }});
        return during;
    }

    // `keys` is declared before `view`, so it is built first and destroyed after the view and any
    // tracker use of it.
    ShiftKey keys;
    SurfaceView view{300, 200, 20};
};

TEST_F(TrackersTest, TheLineBandIsDrawnAndTakenAway)
{
    const QImage before = view.surface.copy();
    CLineTracker tracker(&view, nullptr, 1, 1);
    const QImage during = DragSeeingTheLastStep(&tracker, IntPoint{10, 10}, IntPoint{110, 10});
    // (60, 10) is halfway along the band from x 10 to x 110, so it is black. Two units off the
    // line the picture stays white.
    EXPECT_EQ(during.pixelColor(view.Pixel(IntPoint{60, 10})), QColor(Qt::black));
    EXPECT_EQ(during.pixelColor(view.Pixel(IntPoint{60, 12})), QColor(Qt::white));
    // After the release the picture matches the one taken before the drag.
    EXPECT_EQ(view.surface, before);
    // The result's right and bottom hold the release point.
    EXPECT_EQ(tracker.Result().right, 110);
    EXPECT_EQ(tracker.Result().bottom, 10);
}

TEST_F(TrackersTest, ShiftKeepsALineToRightAnglesAndDiagonals)
{
    CLineTracker tracker(&view, nullptr, 1, 1);
    keys.held = true;
    // The tracker reads Shift at this call and not inside `ConstrainLine`, so `held` must be set
    // first.
    tracker.ReadModifiers();
    IntPoint end{20, 45};
    // From (10, 20) to (20, 45) the offset is (10, 25). That is steeper than a diagonal, so x
    // snaps back to 10.
    tracker.ConstrainLine(IntPoint{10, 20}, &end);
    EXPECT_EQ(end.x, 10) << "(10, 25) becomes vertical";
    EXPECT_EQ(end.y, 45);
    end = IntPoint{20, 35};
    // The offset (10, 15) is closer to a diagonal, so x becomes 10 + 15 = 25.
    tracker.ConstrainLine(IntPoint{10, 20}, &end);
    EXPECT_EQ(end.x, 25) << "(10, 15) becomes a diagonal of 15";
    EXPECT_EQ(end.y, 35);
    end = IntPoint{-30, 22};
    // The offset (-40, 2) is nearly flat, so y becomes 20 and x is clamped to the page's left
    // edge.
    tracker.ConstrainLine(IntPoint{10, 20}, &end);
    EXPECT_EQ(end.x, view.pageRect.left) << "horizontal, and kept on the page";
    EXPECT_EQ(end.y, 20);

    keys.held = false;
    // Once Shift reads as up again, the end point passes through unchanged.
    tracker.ReadModifiers();
    end = IntPoint{20, 35};
    tracker.ConstrainLine(IntPoint{10, 20}, &end);
    EXPECT_EQ(end.x, 20);
    EXPECT_EQ(end.y, 35);
}

TEST_F(TrackersTest, ABarcodeClickGivesASmallSquareAndDrawsNothing)
{
    const QImage before = view.surface.copy();
    CBarcodeTracker tracker(&view, nullptr, 1, 1);
    const QImage during = DragSeeingTheLastStep(&tracker, IntPoint{40, 40}, IntPoint{70, 60});
    // The barcode drag leaves the picture exactly as it was.
    EXPECT_EQ(during, before);
    const IntRect r = tracker.Result();
    // The square is anchored at the release point (70, 60), not at the press point (40, 40).
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 5);
    EXPECT_EQ(r.bottom - r.top, 5);
}

TEST_F(TrackersTest, TheGrabAlwaysReportsAScroll)
{
    CDragTracker tracker(&view, nullptr, 0, 1);
    // The grab is pressed and released at the same point without any move.
    Drag(&tracker, IntPoint{40, 40}, {[&] { ReleaseAt(IntPoint{40, 40}); }});
    // The scroll flag is reported even though `Moved()` is false.
    EXPECT_EQ(tracker.ChangeFlags(), kTrackScrolled);
    EXPECT_FALSE(tracker.Moved());
}

}  // namespace
