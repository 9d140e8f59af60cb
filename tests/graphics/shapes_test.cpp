/*
 * Tests of the shape drawing helpers: rectangle borders and the side bits they read, ellipse rings
 * and quarter arcs, round-rectangle radii, styled polygons, XOR lines, polygon regions, Bezier
 * flattening and the 2x2 matrix with its rotated box. Most tests draw into a ShapeCanvas and probe
 * its image with ink, row or column; the flattening test records the dc's line calls instead. Each
 * case builds its own canvas, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/ellipse_shape.h"
#include "graphics/matrix2.h"
#include "graphics/rect_shape.h"
#include "graphics/rotated_box.h"
#include "graphics/round_rect_shape.h"
#include "graphics/shape_helpers.h"
#include "graphics/styled_polygon.h"
#include "platform/dc_recorder.h"
#include "shapes_test_support.h"
#include "tools/stand_ins/sample_block.h"

namespace {

TEST(DrawRectShape, TopAndBottomAloneAreTwoStyledLinesWithoutCorners)
{
    ShapeCanvas c;
    // Double, width 6: stripes 1 and 1 with a gap of 4, inside the frame.
    DrawRectShape(c.dc.get(), SampleBlock(10, 10, 60, 40, 6, 2, 0, kSideTop | kSideBottom));
    // Top stripes land at y 10 and 15 and bottom ones at 45 and 50, each one unit thick, with four
    // clear rows between.
    EXPECT_EQ(c.column(40, 8, 53), "..#....#.............................#....#..");
    // Columns at and around the left and right edges stay clear over the middle rows, so no side
    // strokes or corner joins are drawn.
    for (int x : {9, 10, 11, 69, 70, 71})
        EXPECT_EQ(c.column(x, 17, 44), std::string(27, '.')) << x;

    ShapeCanvas ring;
    DrawRectShape(ring.dc.get(), SampleBlock(10, 10, 60, 40, 6, 2));
    // With no side bits given, all four sides are drawn, so the left edge carries ink.
    EXPECT_TRUE(ring.ink(10, 30) && ring.ink(15, 30));
}

TEST(DrawRectShape, EveryPathReadsTheSideBitsAlike)
{
    // 8 top, 4 right, 2 bottom, 1 left, for stripes and dashes, one side
    // or several.
    struct Case {
        int style;
        uint8_t sides;
        IntPoint inked[2];
        IntPoint clear[2];
    };
    // Each case inks points on its chosen sides and leaves points on the others clear.
    const Case cases[] = {
        {7, kSideLeft, {{11, 46}, {11, 26}}, {{40, 11}, {68, 30}}},
        {9, kSideLeft, {{12, 13}, {12, 27}}, {{40, 12}, {68, 30}}},
        {7, kSideTop, {{14, 11}, {40, 11}}, {{11, 30}, {40, 48}}},
        {1, kSideRight, {{68, 30}, {66, 12}}, {{12, 30}, {40, 12}}},
        {1, kSideTop | kSideRight, {{40, 12}, {68, 30}}, {{12, 30}, {40, 48}}},
        {1, kSideRight | kSideBottom, {{68, 30}, {40, 48}}, {{40, 12}, {12, 30}}},
        {1, kSideBottom | kSideLeft | kSideTop, {{12, 30}, {40, 48}}, {{68, 30}, {40, 30}}},
    };
    for (const Case& k : cases) {
        ShapeCanvas c;
        DrawRectShape(c.dc.get(), SampleBlock(10, 10, 60, 40, 4, k.style, 0, k.sides));
        for (const IntPoint& p : k.inked)
            EXPECT_TRUE(c.ink(p.x, p.y)) << "style " << k.style << " sides " << int(k.sides) << " at " << p.x << ","
                                         << p.y;
        for (const IntPoint& p : k.clear)
            EXPECT_FALSE(c.ink(p.x, p.y)) << "style " << k.style << " sides " << int(k.sides) << " at " << p.x
                                          << "," << p.y;
    }
}

TEST(DrawRectShape, NothingWithoutWidth)
{
    ShapeCanvas c;
    DrawRectShape(c.dc.get(), SampleBlock(10, 10, 60, 40, 0, 1));
    EXPECT_EQ(c.inkCount(), 0);
}

TEST(DrawEllipseShape, DashedStylesDrawASolidRing)
{
    ShapeCanvas dashed, solid;
    DrawEllipseShape(dashed.dc.get(), SampleBlock(10, 10, 90, 70, 6, 8), 1, kArcNone);
    DrawEllipseShape(solid.dc.get(), SampleBlock(10, 10, 90, 70, 6, 1), 1, kArcNone);
    EXPECT_EQ(dashed.image, solid.image);
    // The ring's left wall covers x 10 to 15, exactly the width of 6, and the inside stays empty.
    EXPECT_EQ(solid.row(45, 8, 20), "..######....");
    EXPECT_FALSE(solid.ink(55, 45));
}

TEST(DrawEllipseShape, QuarterArcRingsAroundTheCornerOfTheirCode)
{
    ShapeCanvas c;
    // Centre at the box's top-left: the lower-right quarter, 10 thick.
    DrawEllipseShape(c.dc.get(), SampleBlock(20, 20, 60, 60, 10, 1), 0, kArcCentreTopLeft);
    // Centre (20,20), outer radius 60 and thickness 10 make a ring from 50 to 60; (58,58) is about
    // 54 away.
    EXPECT_TRUE(c.ink(58, 58));   // radius 54 on the diagonal
    EXPECT_FALSE(c.ink(50, 50));  // radius 42, inside the ring
    EXPECT_FALSE(c.ink(22, 22));
    // On the top row the ring spans x 70 to 80, so 77 is inked and 68, only 48 from the centre, is
    // not.
    EXPECT_TRUE(c.ink(77, 22));   // the ring's straight end on the top side
    EXPECT_FALSE(c.ink(68, 22));
}

TEST(DrawEllipseShape, AQuarterArcAsThickAsItsRadiusFillsTheQuarter)
{
    ShapeCanvas c;
    // Thickness 60 equals the radius, so the ring closes to a filled quarter.
    DrawEllipseShape(c.dc.get(), SampleBlock(20, 20, 60, 60, 60, 1), 0, kArcCentreTopLeft);
    EXPECT_TRUE(c.ink(22, 22));
    EXPECT_TRUE(c.ink(50, 50));
    // (76,76) is about 79 from the centre, beyond the radius of 60.
    EXPECT_FALSE(c.ink(76, 76));  // outside the ellipse, inside the box
}

TEST(RoundRect, CornerRadiusIsAQuarterOfTheShorterSide)
{
    EXPECT_EQ(RoundRectRadius(SampleBlock(0, 0, 40, 100, 1, 1), 0), 10);
    EXPECT_EQ(RoundRectRadius(SampleBlock(0, 0, 40, 100, 1, 1), 1), 10);
    EXPECT_EQ(RoundRectRadius(SampleBlock(0, 0, 40, 100, 1, 1), 4), 7);
    // 43 / 4 truncates to the same 10 as 40 / 4.
    EXPECT_EQ(RoundRectRadius(SampleBlock(0, 0, 43, 100, 1, 1), 0), 10);
}

TEST(RoundRect, RingsHaveRoundCornersAndNothingDrawsWhenNoRoomIsLeft)
{
    ShapeCanvas c;
    DrawRoundRectShape(c.dc.get(), SampleBlock(10, 10, 40, 60, 4, 1));
    EXPECT_TRUE(c.ink(11, 40));
    // The rounded corner leaves the box's own corner pixel clear while the curve just inside it is
    // inked.
    EXPECT_FALSE(c.ink(10, 10));
    EXPECT_TRUE(c.ink(13, 13));

    ShapeCanvas none;
    // A box only 4 wide leaves no room for the path, so nothing is drawn.
    RoundRectPath(none.dc.get(), SampleBlock(10, 10, 4, 60, 1, 1), 2, true);
    EXPECT_EQ(none.inkCount(), 0);
}

TEST(StyledPolygon, PointsTurnLeftFromTheTop)
{
    const std::vector<FloatPoint> square = StyledPolygonPoints(SampleBlock(0, 0, 100, 100, 1, 1), {4, 1, 0});
    ASSERT_EQ(square.size(), 4u);
    // The first point sits at the top middle and the next at the left middle, so points run
    // anticlockwise on screen.
    EXPECT_NEAR(square[0].x, 50, 1e-4);
    EXPECT_NEAR(square[0].y, 0, 1e-4);
    EXPECT_NEAR(square[1].x, 0, 1e-4);
    EXPECT_NEAR(square[1].y, 50, 1e-4);

    const std::vector<FloatPoint> star = StyledPolygonPoints(SampleBlock(0, 0, 100, 100, 1, 1), {4, 0, 0.5});
    ASSERT_EQ(star.size(), 8u);
    // The inner point lies 25 from the centre, half of the 50 radius, at 45 degrees toward the top
    // left.
    EXPECT_NEAR(star[1].x, 50 - 25 * std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(star[1].y, 50 - 25 * std::sqrt(0.5), 1e-3);
}

TEST(StyledPolygon, MovingInwardFollowsTheBisectorAndStopsAtTheCentre)
{
    std::vector<FloatPoint> diamond = StyledPolygonPoints(SampleBlock(0, 0, 100, 100, 1, 1), {4, 1, 0});
    PolygonMoveInward(&diamond, {50, 50}, 10);
    // The sides move 10 inward, so the corner moves 10 / sin 45.
    EXPECT_NEAR(diamond[0].x, 50, 1e-4);
    EXPECT_NEAR(diamond[0].y, 10 * std::sqrt(2.0), 1e-3);
    // A distance larger than the corner's reach stops every point at the centre instead of
    // crossing it.
    PolygonMoveInward(&diamond, {50, 50}, 1000);
    for (const FloatPoint& p : diamond) {
        EXPECT_NEAR(p.x, 50, 1e-3);
        EXPECT_NEAR(p.y, 50, 1e-3);
    }
    // Coincident neighbours give no direction, not a NaN.
    std::vector<FloatPoint> same(3, FloatPoint{5, 5});
    PolygonMoveInward(&same, {50, 50}, 3);
    EXPECT_FALSE(std::isnan(same[0].x));
}

TEST(StyledPolygon, ThickRingsLeaveTheMiddleEmpty)
{
    ShapeCanvas c;
    DrawStyledPolygon(c.dc.get(), SampleBlock(10, 0, 100, 100, 8, 1), {6, 1, 0});
    EXPECT_TRUE(c.ink(60, 4));
    EXPECT_FALSE(c.ink(60, 50));
    // After the thick ring is drawn, the dc's pen width reads 1, not the border's 8.
    EXPECT_EQ(c.dc->pen().width, 1);
}

TEST(DrawXorLine, DrawnTwiceLeavesThePixelsAsTheyWere)
{
    ShapeCanvas c;
    c.dc->fillRect(IntRect{0, 0, 60, 100}, Brush::Solid(MakeRgb(200, 30, 90)));
    const QImage before = c.image;
    DrawXorLine(c.dc.get(), 10, 20, 100, 20);
    DrawXorLine(c.dc.get(), 30, 5, 50, 90);
    EXPECT_NE(c.image, before);
    // The canvas outside the filled area is white, so XOR turns it black.
    EXPECT_EQ(FromQColor(c.image.pixelColor(80, 20)), kBlack);
    // Inside the fill, XOR with white inverts each channel: 255 minus 200, 30 and 90.
    EXPECT_EQ(FromQColor(c.image.pixelColor(20, 20)), MakeRgb(55, 225, 165));
    // The row just below the line is untouched.
    EXPECT_EQ(FromQColor(c.image.pixelColor(80, 21)), kWhite);
    DrawXorLine(c.dc.get(), 30, 5, 50, 90);
    DrawXorLine(c.dc.get(), 10, 20, 100, 20);
    // Drawing both lines again, in reverse order, restores every pixel.
    EXPECT_EQ(c.image, before);
    // The raster operation goes back to plain copying once the XOR lines are done.
    EXPECT_EQ(c.dc->rop2(), R2_COPYPEN);
}

TEST(FillPolygonRegion, FramesACollapsedStripeAndPaintsTheRest)
{
    // The last point repeats the first, so the shape encloses a triangle plus a stripe of no area.
    const IntPoint collapsed[4] = {{10, 10}, {60, 10}, {60, 40}, {10, 10}};
    ShapeCanvas framed, painted;
    EXPECT_TRUE(FillPolygonRegion(framed.dc.get(), collapsed, 4, true));
    EXPECT_TRUE(FillPolygonRegion(painted.dc.get(), collapsed, 4, false));
    EXPECT_TRUE(framed.ink(58, 10) && painted.ink(50, 15));
    EXPECT_FALSE(framed.ink(50, 15));
    // A count of 2 points encloses nothing, and the call reports false.
    EXPECT_FALSE(FillPolygonRegion(painted.dc.get(), collapsed, 2, false));
}

TEST(ShapeHelpers, HalfShorterSide)
{
    EXPECT_EQ(HalfShorterSide(IntRect{0, 0, 41, 100}), 20);
    EXPECT_EQ(HalfShorterSide(IntRect{0, 0, 100, 7}), 3);
    // A reversed rect gives a width of -41, and the half rounds down to -21 rather than toward
    // zero.
    EXPECT_EQ(HalfShorterSide(IntRect{41, 0, 0, 100}), -21);
}

// Collects where the line calls end.
class LineRecorder : public DcRecorder {
public:
    // Only the end points are kept; the start of each piece is the previous end.
    void lineTo(int32_t x, int32_t y) override { ends.push_back({x, y}); }
    std::vector<IntPoint> ends;
};

TEST(ShapeHelpers, BezierFlatteningHalvesToShortPiecesOnTheCurve)
{
    LineRecorder rec;
    const auto dc = Dc::ForRecording(&rec);
    const IntPoint curve[4] = {{0, 0}, {0, 80}, {80, 80}, {80, 0}};
    dc->moveTo(0, 0);
    DrawFlattenedBezier(dc.get(), curve);
    ASSERT_GE(rec.ends.size(), 16u);
    IntPoint prev{0, 0};
    for (const IntPoint& p : rec.ends) {
        // Under 5 apart before the ends are cut to whole units.
        EXPECT_LE(std::abs(p.x - prev.x) + std::abs(p.y - prev.y), 6);
        prev = p;
    }
    EXPECT_EQ(rec.ends.back().x, 80);
    EXPECT_EQ(rec.ends.back().y, 0);
    // The curve's highest point, at its middle, is 60.
    int deepest = 0;
    for (const IntPoint& p : rec.ends)
        deepest = std::max(deepest, p.y);
    // At t = 0.5 the cubic's y is 0.375 times 80 twice, which is 60.
    EXPECT_EQ(deepest, 60);
}

TEST(Matrix2, RotatesPointsAndBoxes)
{
    Matrix2 m;
    Matrix2Rotate(&m, 45);
    // Two 45-degree turns make a quarter turn; the determinant of 1 shows that areas are kept.
    Matrix2Rotate(&m, 45);
    EXPECT_NEAR(Matrix2Determinant(m), 1.0, 1e-9);
    const IntPoint p = Matrix2Apply(m, IntPoint{10, 0});
    // (10,0) goes to (0,-10): with y pointing down, the turn is anticlockwise on screen.
    EXPECT_TRUE(p.x == 0 && p.y == -10);

    const Matrix2 quarter{0.25, 0, 0, 0.25};
    // 0.25 times 2 is 0.5; an IntPoint rounds it away from zero to 1 or -1, while a Point16 gives
    // 0.
    EXPECT_EQ(Matrix2Apply(quarter, IntPoint{2, 0}).x, 1);
    EXPECT_EQ(Matrix2Apply(quarter, IntPoint{-2, 0}).x, -1);
    EXPECT_EQ(Matrix2Apply(quarter, Point16{2, 0}).x, 0);

    RotatedBox box;
    box.set(IntRect{0, 0, 10, 20}, 90);
    // The unturned rect keeps its own coordinates, and the bounds hold the box turned about its
    // top-left corner.
    EXPECT_TRUE(box.rect.right == 10 && box.rect.bottom == 20);
    EXPECT_TRUE(box.bounds.left == 0 && box.bounds.top == -10 && box.bounds.right == 20 && box.bounds.bottom == 0);
    EXPECT_TRUE(box.corners[2].x == 20 && box.corners[2].y == -10);
    box.reset();
    // Reset returns the identity matrix, a zero angle and empty bounds.
    EXPECT_TRUE(Matrix2IsIdentity(box.matrix) && box.angle == 0 && box.bounds.right == 0);
}

}  // namespace
