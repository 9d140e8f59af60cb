/*
 * Tests the display-text (power text) frame and the picture frame against a test document.
 * RecordingEffects installs itself as the glyph effect renderer for its lifetime, so the frame's
 * path, paint, output and dialog calls reach its counters and fields. The tests then check the
 * rectangle, font, angle and paint data the frame handed on. The picture tests point the program
 * folder at a temporary folder for each test, supply record text through field 16 of fields_, and
 * check placeholder sizing, printing of missing pictures, reuse of an already loaded file and path
 * lookup.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cstring>
#include <string>

#include "foundation/byte_order.h"
#include "foundation/program_folder.h"
#include "frames/frame_obj_picture.h"
#include "frames/frame_obj_power_text.h"
#include "frames/glyph_effect_renderer.h"
#include "graphics/dib_pixels.h"
#include "content_test_document.h"

namespace {

// Adds a box the size of the rectangle to the path and records what the
// frame hands on.
class RecordingEffects : public GlyphEffectRenderer {
public:
    // The constructor swaps this object in and keeps the renderer it replaced, and the destructor
    // puts that one back, so nested recorders restore correctly only when destroyed in reverse
    // order of construction.
    RecordingEffects() : previous_(SetGlyphEffectRenderer(this)) {}
    ~RecordingEffects() override { SetGlyphEffectRenderer(previous_); }

    // Records the face, rectangle and angle, and adds a 20 x 10 box at the rectangle's top-left to
    // the dc's path. Returning 1 when failPath is set reports a failed build, which must keep the
    // frame from painting.
    int32_t BuildPath(Dc* dc, const uint8_t*, const FontSpec& font, const IntRect& rect, int32_t, double angle) override
    {
        ++paths;
        face = font.faceName;
        builtRect = rect;
        builtAngle = angle;
        dc->rectangle(rect.left, rect.top, rect.left + 20, rect.top + 10);
        return failPath ? 1 : 0;
    }
    // Keeps the region's bounds, so the test sees where the frame moved the 20 x 10 box, and the
    // first little-endian 16-bit word of the paint record.
    void Paint(Dc*, const Region& region, const uint8_t* paint, const IntRect&, double, FrameDocument*,
               int32_t thick) override
    {
        ++paints;
        painted = region.bounds();
        firstPaintWord = GetU16LE(paint);
        thickness = thick;
    }
    void Output(Dc*, const uint8_t*, const IntRect&, double angle, FrameDocument*, int32_t) override
    {
        ++outputs;
        builtAngle = angle;
    }
    // With ok false the record is left as it was and false is returned. With ok true the record
    // gets "Edited" and its terminator, 7 bytes.
    bool RunStylesDialog(uint8_t* record, Handle styles, FrameDocument*) override
    {
        EXPECT_NE(styles, nullptr);
        if (!ok)
            return false;
        std::memcpy(record, "Edited", 7);
        return true;
    }

    int paths = 0, paints = 0, outputs = 0;
    bool failPath = false;
    bool ok = false;
    std::string face;
    IntRect builtRect, painted;
    // Starts at -1 so that an angle of 0 shows the frame really passed one.
    double builtAngle = -1;
    uint16_t firstPaintWord = 0;
    int32_t thickness = 0;

private:
    GlyphEffectRenderer* previous_;
};

class PowerTextAndPicture : public SwapTest {
protected:
    // Base members are built before this one, so dir_ already exists when the document is created
    // in its folder.
    ContentTestDocument doc_{dir_.path()};
};

TEST_F(PowerTextAndPicture, TheEffectIsPlacedInTheMiddleOfTheFrame)
{
    RecordingEffects effects;
    FrameObjPowerText frame;
    frame.SetDocument(&doc_);
    frame.SetFromRect(IntRect{100, 50, 300, 150});
    Dc* dc = doc_.view.dc.get();
    frame.DrawContent(dc);
    EXPECT_EQ(effects.paths, 0);  // no text yet

    uint8_t record[kGlyphRecordSize];
    // Starting from the frame's own record keeps every default but the text; "Hello" and its
    // terminator overwrite only the first 6 bytes.
    std::memcpy(record, frame.Effect(), sizeof record);
    std::memcpy(record, "Hello", 6);
    frame.SetEffect(record);
    // Recompute after the 2:1 zoom so the view rectangle is doubled before drawing.
    doc_.Zoom(2, 1);
    frame.Recompute(0);
    frame.DrawContent(dc);
    ASSERT_EQ(effects.paints, 1);
    EXPECT_EQ(effects.face, "Arial");
    // The path is built at the origin, in a box 4 units smaller each way than the 200 x 100 frame,
    // and doubled by the zoom.
    EXPECT_EQ(effects.builtRect, (IntRect{0, 0, 2 * 196, 2 * 96}));
    EXPECT_EQ(effects.firstPaintWord, 1);
    EXPECT_EQ(effects.thickness, 1);
    // The 20 x 10 outline, centred on the frame's view rectangle.
    EXPECT_EQ(effects.painted, (IntRect{390, 195, 410, 205}));

    // For PostScript output the frame calls Output instead of Paint, and geometry field 4, set to
    // 20, arrives as the angle.
    frame.ShiftForOutput(1, kOutputPostScript, 0, 0);
    frame.SetGeometryField(4, 20);
    frame.DrawContent(dc);
    EXPECT_EQ(effects.outputs, 1);
    // Laid out straight, and turned by the PostScript it writes.
    EXPECT_EQ(effects.builtAngle, 20.0);
    EXPECT_EQ(effects.paints, 1);
    // Back to screen output, so the next draw goes through BuildPath and Paint again.
    frame.ShiftForOutput(0, 0, 0, 0);

    effects.failPath = true;
    frame.DrawContent(dc);
    EXPECT_EQ(effects.paints, 1);
}

TEST_F(PowerTextAndPicture, TheStylesDialogChangesTheFrameOnlyAfterOk)
{
    RecordingEffects effects;
    FrameObjPowerText frame;
    frame.SetDocument(&doc_);
    // The first edit runs with ok false, so the effect's text stays empty.
    frame.EditInfo(0);
    EXPECT_EQ(frame.Effect()[0], 0);
    effects.ok = true;
    frame.EditInfo(0);
    EXPECT_STREQ(reinterpret_cast<const char*>(frame.Effect()), "Edited");

    FrameObjPowerText copy;
    // The copy must match across the whole glyph record, not only its text.
    frame.CopyTo(&copy);
    EXPECT_EQ(std::memcmp(copy.Effect(), frame.Effect(), kGlyphRecordSize), 0);
}

// ---- picture frames ----

class PictureFrames : public PowerTextAndPicture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first. The program folder is cleared in TearDown so that later tests
        // do not resolve paths under a removed folder.
        PowerTextAndPicture::SetUp();
        SetProgramFolderForTesting(program_.path());
    }
    void TearDown() override
    {
        SetProgramFolderForTesting("");
        PowerTextAndPicture::TearDown();
    }
    FrameObjPicture* NewPicture(const IntRect& rect)
    {
        return doc_.FrameOver<FrameObjPicture>(kFramePicture, rect);
    }
    std::string SavePng(const std::string& path, Qt::GlobalColor colour)
    {
        // An 8 x 6 image of one colour; returning the path lets a test store it in a field text in
        // one step.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }

    TempDir program_;
    FakeFieldTexts fields_;
};

TEST_F(PictureFrames, PlaceholdersSayWhatIsMissing)
{
    FrameObjPicture* picture = NewPicture(IntRect{0, 0, 120, 12});
    DibHandleOwner shown(picture->PictureMakePlaceholder());
    ASSERT_TRUE(shown.get());
    // 12 / 3 = 4 is raised to 6: three lines of 6.
    EXPECT_EQ(DibHandleHeight(shown.get()), 18);

    // Off a record the middle line names the field.
    EXPECT_EQ(picture->PictureFieldText().front(), '[');
    // Without a fed record no file is read, so fromFile stays 0.
    ASSERT_EQ(picture->PrepareImage(0), 0);
    EXPECT_EQ(picture->BlockA().fromFile, 0);

    fields_.texts[16] = dir_.file("absent.png");
    picture->SetRecordFed(1);
    EXPECT_EQ(picture->PictureFieldText(), dir_.file("absent.png"));
    ASSERT_EQ(picture->PrepareImage(0), 0);
    // On screen a missing file still prepares successfully, and the placeholder flag stays clear.
    EXPECT_FALSE(picture->PlaceholderShown());

    // Printing a missing picture prints nothing, unless asked to.
    picture->ShiftForOutput(1, 0, 0, 0);
    // At output a missing picture returns 1. Either printPlaceholders or placeholderText turns
    // that into 0.
    EXPECT_EQ(picture->PrepareImage(0), 1);
    EXPECT_TRUE(picture->PlaceholderShown());
    doc_.printPlaceholders = true;
    EXPECT_EQ(picture->PrepareImage(0), 0);
    doc_.printPlaceholders = false;
    doc_.placeholderText = true;
    EXPECT_EQ(picture->PrepareImage(0), 0);
    picture->ShiftForOutput(0, 0, 0, 0);
}

TEST_F(PictureFrames, TheSameFileIsNotLoadedAgain)
{
    FrameObjPicture* picture = NewPicture(IntRect{0, 0, 100, 100});
    fields_.texts[16] = SavePng(dir_.file("a.png"), Qt::red);
    picture->SetRecordFed(1);
    ASSERT_EQ(picture->PrepareImage(0), 0);
    EXPECT_EQ(picture->BlockA().fromFile, 1);
    EXPECT_EQ(picture->BlockA().keepInDocument, 0);
    // Pixels read with red in the low byte, so red is 0x0000FF and blue 0xFF0000.
    EXPECT_EQ(DibHandleGetPixel(picture->CurrentImage(), 0, 0), 0x0000FFu);
    // The file changes under the same name: the next card keeps what was
    // loaded.
    SavePng(dir_.file("a.png"), Qt::green);
    // The name is unchanged, so the cached red image is kept although the file on disk is now
    // green.
    ASSERT_EQ(picture->PrepareImage(0), 0);
    EXPECT_EQ(DibHandleGetPixel(picture->CurrentImage(), 0, 0), 0x0000FFu);

    fields_.texts[16] = SavePng(dir_.file("b.png"), Qt::blue);
    // A new name loads the new file.
    ASSERT_EQ(picture->PrepareImage(0), 0);
    EXPECT_EQ(DibHandleGetPixel(picture->CurrentImage(), 0, 0), 0xFF0000u);
}

TEST_F(PictureFrames, AFolderWithoutADriveIsLookedForUnderTheProgramsFolder)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(program_.file("pics"))));
    SavePng(program_.file("pics/logo.png"), Qt::green);
    SavePng(program_.file("top.png"), Qt::green);
    PathRecord found{};
    // A path without a drive is looked up under the program folder as given.
    EXPECT_EQ(FrameObjPicture::PictureResolvePath("pics\\logo.png", &found), 0);
    EXPECT_EQ(PathRecordToPosix(found), program_.file("pics/logo.png"));
    // A path with a drive falls back to its bare file name in the program folder itself. That is
    // why C:\pics\logo.png fails although pics/logo.png exists, and why an empty path fails.
    EXPECT_EQ(FrameObjPicture::PictureResolvePath("C:\\pics\\top.png", &found), 0);
    EXPECT_EQ(PathRecordToPosix(found), program_.file("top.png"));
    EXPECT_EQ(FrameObjPicture::PictureResolvePath("C:\\pics\\logo.png", &found), 1);
    EXPECT_EQ(FrameObjPicture::PictureResolvePath("", &found), 1);
}

}  // namespace
