/*
 * Drawing support for the barcode suites. A global gtest environment keeps a QGuiApplication alive
 * on the offscreen platform for the whole run. RenderBarcode measures a copy of the record first,
 * sizes a white canvas to the turned box plus a quiet zone, centres the record on it and draws.
 * Pixel readers then reduce a row or column to lengths of alternating ink and gap runs, which the
 * module and span helpers work from.
 */
#include "support/needed_tools.h"
#include "support/run_program.h"
#include "render_support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "barcode/barcode_draw.h"
#include "barcode/barcode_measure.h"

namespace {

// The engine measures and draws text, which needs the font machinery of a
// gui application; the offscreen platform needs no display.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The last argument 0 leaves a platform that is already set in the environment in place.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // A process may hold only one QGuiApplication, so an existing one is reused.
        if (!QGuiApplication::instance())
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so they are members that live as long as
    // the application.
    int argc_ = 1;
    char name_[16] = "test_barcode";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

::testing::Environment* const gGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

LogFont CaptionFace()
{
    LogFont f;
    std::strncpy(f.faceName, "Arial", sizeof(f.faceName) - 1);
    return f;
}

// Trims blank pixels at both ends, then counts alternating runs starting with ink. For ".##.#.."
// the result is {2, 1, 1}; an all-blank line gives no runs.
template <typename InkAt>
std::vector<int> Runs(int n, InkAt inkAt)
{
    std::vector<int> runs;
    int i = 0;
    while (i < n && !inkAt(i))
        ++i;
    int last = n - 1;
    while (last >= i && !inkAt(last))
        --last;
    while (i <= last) {
        int j = i;
        while (j <= last && inkAt(j) == inkAt(i))
            ++j;
        runs.push_back(j - i);
        i = j;
    }
    return runs;
}

}  // namespace

BarcodeCanvas::BarcodeCanvas(int width, int height) : image(width, height, QImage::Format_RGB32)
{
    // A white fill means any dark pixel came from drawing.
    image.fill(Qt::white);
    dc = Dc::ForImage(&image);
    dc->selectFont(CaptionFace());
    dc->selectBrush(Brush::Solid(kBlack));
    dc->selectPen(Pen{PS_SOLID, 0, kBlack});
    dc->setTextColor(kBlack);
}

std::unique_ptr<Dc> BarcodeMeasuringDc()
{
    auto dc = Dc::ForMeasuring();
    dc->selectFont(CaptionFace());
    return dc;
}

QImage RenderBarcode(BarcodeRecord rec, int16_t num, int16_t den, bool* encoded, int quiet)
{
    IntRect box;
    // Measuring works on a copy, so the record drawn keeps its own fields.
    BarcodeRecord measured = rec;
    MeasureBarcode(BarcodeMeasuringDc().get(), &measured, &box, num, den);
    const double w = box.right - box.left, h = box.bottom - box.top;
    const double a = rec.angle * std::numbers::pi / 180.0;
    // The box turned by the angle spans |w cos a| + |h sin a| by |w sin a| + |h cos a|. At 90
    // degrees the width becomes h, plus the quiet zone on each side.
    BarcodeCanvas canvas(int(std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a))) + 2 * quiet,
                         int(std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a))) + 2 * quiet);
    rec.centreX = canvas.image.width() / 2;
    rec.centreY = canvas.image.height() / 2;
    // The origin sits half the unturned box up and left of the canvas centre, so the turn about
    // the centre stays on the canvas.
    rec.originX = int32_t(rec.centreX - w / 2);
    rec.originY = int32_t(rec.centreY - h / 2);
    *encoded = DrawBarcode(canvas.dc.get(), &rec, num, den);
    // Flushed before the image is returned, so the pixels hold the drawing.
    canvas.dc->flush();
    return canvas.image;
}

// Ink is any pixel whose grey level is below the midpoint 128.
bool IsInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

std::vector<int> RowRuns(const QImage& image, int y)
{
    return Runs(image.width(), [&](int x) { return IsInk(image, x, y); });
}

std::vector<int> ColumnRunsUpward(const QImage& image, int x)
{
    // i counts up from the bottom row.
    return Runs(image.height(), [&](int i) { return IsInk(image, x, image.height() - 1 - i); });
}

namespace {

// The first and last of `count` lines that hold ink; blank(i) tells an
// empty line. On a blank image both stand at the last line.
template <class Blank>
std::pair<int, int> InkSpan(int count, Blank blank)
{
    int first = 0, last = count - 1;
    while (first < last && blank(first))
        ++first;
    while (last > first && blank(last))
        --last;
    return {first, last};
}

}  // namespace

std::pair<int, int> InkRows(const QImage& image)
{
    return InkSpan(image.height(), [&](int y) { return RowRuns(image, y).empty(); });
}

std::pair<int, int> InkColumns(const QImage& image)
{
    return InkSpan(image.width(), [&](int x) { return ColumnRunsUpward(image, x).empty(); });
}

int MiddleInkRow(const QImage& image)
{
    const auto [top, bottom] = InkRows(image);
    // Integer midpoint: ink from row 10 to row 15 gives 12.
    return (top + bottom) / 2;
}

int MiddleInkColumn(const QImage& image)
{
    const auto [left, right] = InkColumns(image);
    return (left + right) / 2;
}

// Runs {4, 2, 6} at 2 pixels a module give {2, 1, 3}. A single uneven run, as in {4, 3}, gives an
// empty result.
std::vector<int> RunsInModules(const std::vector<int>& runs, int pixelsPerModule)
{
    std::vector<int> modules;
    for (int r : runs) {
        if (r % pixelsPerModule != 0)
            return {};
        modules.push_back(r / pixelsPerModule);
    }
    return modules;
}

bool HaveProgram(const std::string& program)
{
    return HaveTool(program);
}

bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* out)
{
    // An exit code is the program's answer (zbarimg's 4: no symbol found);
    // a program that did not start, crashed or hung fails the test.
    const ProgramRun run = RunProgramFor(program, args);
    if (run.exitCode < 0) {
        // ADD_FAILURE records the reason but lets the test go on, and the false return lets the
        // caller stop.
        ADD_FAILURE() << run.failure;
        return false;
    }
    *out = run.out;
    return true;
}
