// The card view's surface and the panes that show a picture (Print
// Preview, a dialog's sample, a colour) on a screen at a scale of 2 (this
// group runs with QT_SCALE_FACTOR=2): drawn at the screen's own pixels, not
// at half of them and doubled, while whoever draws still counts in the
// window's units.
#include <QGuiApplication>
#include <QTest>
#include <cstring>

#include "carddoc/labels_doc.h"
#include "carddoc/labels_doc_registry.h"
#include "carddoc/print_preview_dialog.h"
#include "carddoc/surface_widget.h"
#include "dialogs/star_info_dialog.h"
#include "foundation/program_folder.h"
#include "platform/dc.h"
#include "records/preferences.h"
#include "shown_surface.h"
#include "support/pixel_match.h"
#include "support/shell.h"
#include "support/temp_dir.h"
#include "typography/color_pane.h"

namespace {

TEST(SurfaceAtScaleTwo, TheViewDrawsAtTheScreensPixels)
{
    ShownSurface window;
    ASSERT_TRUE(window.Show());
    SurfaceWidget& view = window.view;
    if (view.devicePixelRatioF() < 2)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    const QImage& surface = view.Surface();
    EXPECT_EQ(surface.devicePixelRatio(), 2.0);
    ASSERT_EQ(surface.size(), QSize(400, 240));
    Dc* dc = view.SurfaceDc();
    EXPECT_EQ(dc->getDeviceCaps(HORZRES), 200);
    ExpectPointRoundTrip(dc);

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
    EXPECT_GT(SplitBlocks(surface.copy(50, 34, 180, 60)), 50);

    // A clip is said in the window's units.
    dc->setViewportOrg(0, 0);
    const Region right = Region::FromRect(IntRect{150, 0, 200, 120});
    dc->selectClipRgn(&right);
    EXPECT_EQ(dc->clipRegion().bounds().left, 150);
    dc->fillRect(IntRect{0, 100, 200, 120}, Brush::Solid(kBlack));
    EXPECT_EQ(qGray(surface.pixel(299, 220)), 255);
    EXPECT_EQ(qGray(surface.pixel(300, 220)), 0);
}

TEST(SurfaceAtScaleTwo, PanesThatShowAPictureDrawAtTheScreensPixels)
{
    if (qGuiApp->devicePixelRatio() < 2)
        GTEST_SKIP() << "runs at QT_SCALE_FACTOR=2";
    TempDir program;
    SetProgramFolderForTesting(program.path());
    const std::string sample = std::string(TESSALINE_TEST_DATA_DIR) + "/../../data/Samples/Business Card.lqx";
    WriteFileBytes(program.file("card.lqx"), ReadFileBytes(sample));
    PathRecord path{};
    ASSERT_EQ(PathRecordFromPosix(program.file("card.lqx"), &path), 0);
    std::unique_ptr<CLabelsDoc> doc = OpenCardDocument(path);
    ASSERT_NE(doc, nullptr);
    doc->InitialUpdate();
    {
        CDlgPrintPreview preview;
        preview.resize(700, 520);
        preview.show();
        preview.Init(false, doc.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        const QImage pane = preview.Pane()->grab().toImage();
        EXPECT_EQ(pane.size(), preview.Pane()->size() * 2);
        EXPECT_GT(SplitBlocks(pane), 200) << "Print Preview";
    }
    doc.reset();
    ReleaseGlobalDefPrefs();
    SetProgramFolderForTesting("");

    CDlgStarInfo star;
    FrameGeometry geometry;
    geometry.width = 90;
    geometry.height = 60;
    StarParams points;
    points.points = 5;
    points.shape = 1;
    points.acuteness = 0.5;
    star.SetStar(points, geometry);
    star.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&star));
    EXPECT_GT(SplitBlocks(star.Sample()->grab().toImage()), 20) << "a dialog's sample";

    // A colour chosen has a frame three pixels wide, whose middle is half
    // a unit in.
    ColorPane colour;
    colour.resize(40, 30);
    colour.SetColor(MakeRgb(200, 40, 40));
    colour.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&colour));
    colour.setFocus();
    EXPECT_GT(SplitBlocks(colour.grab().toImage()), 20) << "a colour";
}

}  // namespace
