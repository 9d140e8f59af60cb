// A metafile's share of a printed page: the points its records draw, and a
// page that takes them until its share is spent.

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include "graphics/metafile_page_share.h"
#include "platform/dc.h"
#include "support/runaway_metafile.h"
#include "metafile_build_support.h"

namespace {

void Text(TestEmf& e, const char* text)
{
    const std::string_view chars(text);
    e.b.extTextOutA(IntRect{0, 0, 50, 20}, IntPoint{5, 5}, 0, nullptr, chars, nullptr);
}

uint64_t Points(std::vector<uint8_t> bytes, uint64_t cap = kMetafilePagePoints)
{
    EnhMetafile mf = EnhMetafileFromBytes(std::move(bytes));
    EXPECT_TRUE(mf);
    const uint64_t n = mf ? MetafileShapePoints(*mf, cap) : 0;
    DeleteEnhMetaFile(mf);
    return n;
}

}  // namespace

// Lines, polygons, boxes, text and regions count their points; inside a
// path a character counts as its outline, and a flattened path its points
// again for its lines. A count a record does not hold is not believed, and
// counting stops just past the cap.
TEST(MetafilePageShare, CountsThePointsItsRecordsDrawAndStopsPastTheCap)
{
    TestEmf e;
    e.b.begin(EMR_POLYLINE16);
    e.b.rect(IntRect{0, 0, 50, 50});
    e.b.u32(5);
    for (int16_t i = 0; i < 5; ++i) {
        e.b.i16(int16_t(10 * i));
        e.b.i16(int16_t(i % 2 * 40));
    }
    e.b.end();
    e.b.begin(EMR_POLYPOLYGON);
    e.b.rect(IntRect{0, 0, 50, 50});
    e.b.u32(2);
    e.b.u32(7);
    e.b.u32(3);
    e.b.u32(4);
    for (int32_t i = 0; i < 7; ++i)
        e.b.point(IntPoint{i * 7, 50 - i * 7});
    e.b.end();
    e.rec(EMR_ELLIPSE, {10, 10, 90, 60});
    Text(e, "abc");
    e.b.begin(EMR_FILLRGN);
    e.b.rect(IntRect{0, 0, 50, 50});
    e.b.u32(kRgnDataHeaderSize + 32);
    e.b.u32(0x80000000u | WHITE_BRUSH);
    e.b.u32(kRgnDataHeaderSize);
    e.b.u32(kRdhRectangles);
    e.b.u32(2);
    e.b.u32(32);
    e.b.rect(IntRect{});
    e.b.rect(IntRect{0, 0, 10, 10});
    e.b.rect(IntRect{20, 0, 30, 10});
    e.b.end();
    const uint64_t outside = 5 + 7 + kMetafileShapePoints + 3 + 2 * kMetafileShapePoints;
    EXPECT_EQ(Points(e.bytes()), outside);

    TestEmf p;
    p.b.record(EMR_BEGINPATH);
    p.rec(EMR_MOVETOEX, {10, 10});
    p.b.begin(EMR_POLYBEZIERTO16);
    p.b.rect(IntRect{0, 0, 50, 50});
    p.b.u32(3);
    for (int16_t v : {20, 40, 60, 0, 80, 40})
        p.b.i16(v);
    p.b.end();
    Text(p, "ab");
    p.b.record(EMR_ENDPATH);
    p.b.record(EMR_FLATTENPATH);
    p.b.record(EMR_FLATTENPATH);
    p.b.begin(EMR_STROKEPATH);
    p.b.rect(IntRect{0, 0, 50, 50});
    p.b.end();
    // Used up, the path is flattened no more.
    p.b.record(EMR_FLATTENPATH);
    const uint64_t inPath = 1 + 3 + 2 * kMetafileShapePoints;
    EXPECT_EQ(Points(p.bytes()), inPath * (1 + kMetafileFlattenedPoints));

    // Text after an abandoned path is letters again, not outlines.
    TestEmf a;
    a.b.record(EMR_BEGINPATH);
    Text(a, "ab");
    a.b.record(EMR_ABORTPATH);
    Text(a, "abc");
    EXPECT_EQ(Points(a.bytes()), 2 * kMetafileShapePoints + 3);

    TestEmf forged;
    forged.b.begin(EMR_POLYLINE16);
    forged.b.rect(IntRect{0, 0, 50, 50});
    forged.b.u32(0xFFFFFFFFu);
    forged.b.u32(0);
    forged.b.end();
    EXPECT_LE(Points(forged.bytes()), 64u);

    // A long path is judged by its first thousand points.
    const uint64_t judged = Points(RunawayMetafile(true, 20000), 1000);
    EXPECT_GT(judged, 1000u);
    EXPECT_LE(judged, 1000u + 3);
}

// A page takes metafiles while their points fit beside those it holds, up
// to the last point; a refused one leaves the page's count as it was, a new
// page takes them again, and one of more points than a page takes fits on
// none.
TEST(MetafilePageShare, APageTakesMetafilesUntilItsShareIsSpentAndANewPageTakesThemAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPdfWriter writer(dir.filePath("pages.pdf"));
    std::unique_ptr<Dc> dc = Dc::ForDevice(&writer);
    ASSERT_TRUE(dc);
    // A move and three points a curve, filled and outlined: two fit on a
    // page, a third does not.
    constexpr uint32_t kCurves = uint32_t(kMetafilePagePoints / 5 / 3);
    EnhMetafile part = EnhMetafileFromBytes(RunawayMetafile(true, kCurves));
    EnhMetafile whole = EnhMetafileFromBytes(RunawayMetafile(true, uint32_t(kMetafilePagePoints / 6 + 1)));
    // Ellipses of exactly the page's points.
    EnhMetafile exact = EnhMetafileFromBytes(RunawayMetafile(false, uint32_t(kMetafilePagePoints / kMetafileShapePoints)));
    ASSERT_TRUE(part && whole && exact);
    const uint64_t points = 2 * (1 + 3 * uint64_t(kCurves));
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(dc->pageShapePoints(), 0u);
        EXPECT_TRUE(MetafileTakePageShare(*dc, *part));
        EXPECT_TRUE(MetafileTakePageShare(*dc, *part));
        EXPECT_FALSE(MetafileTakePageShare(*dc, *part));
        EXPECT_EQ(dc->pageShapePoints(), 2 * points);
        ASSERT_TRUE(dc->newPage());
        EXPECT_FALSE(MetafileTakePageShare(*dc, *whole));
        EXPECT_TRUE(MetafileTakePageShare(*dc, *exact));
        EXPECT_EQ(dc->pageShapePoints(), kMetafilePagePoints);
        EXPECT_FALSE(MetafileTakePageShare(*dc, *part));
        ASSERT_TRUE(dc->newPage());
    }
    DeleteEnhMetaFile(part);
    DeleteEnhMetaFile(whole);
    DeleteEnhMetaFile(exact);
    EXPECT_TRUE(dc->flush());
}
