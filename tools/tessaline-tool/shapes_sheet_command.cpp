// shapes-sheet OUT.png: one sheet of the styled drawing, for looking at:
// the nine line styles with every cap, every border style on a rectangle
// and every combination of border sides, rounded rectangles, ellipses,
// quarter arcs, polygons and stars, and the fill patterns.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "graphics/border_stripes.h"
#include "graphics/brush_state.h"
#include "graphics/ellipse_shape.h"
#include "graphics/fill_pattern_strip.h"
#include "graphics/fill_patterns.h"
#include "graphics/frame_border.h"
#include "graphics/placement.h"
#include "graphics/rect_shape.h"
#include "graphics/round_rect_shape.h"
#include "graphics/shape_helpers.h"
#include "graphics/styled_polygon.h"
#include "platform/dc.h"
#include "tools/stand_ins/sample_block.h"
#include "offscreen_application.h"
#include "tool_command.h"

namespace {

constexpr ColorRef kInk = MakeRgb(20, 50, 140);
constexpr ColorRef kGuide = MakeRgb(200, 200, 200);
constexpr int kSheetWidth = 1320;
constexpr int kSheetHeight = 1840;

// Sets the font, background mode and text colour for one piece of text and puts each back
// afterwards, so the state around the call is unchanged.
void Label(Dc& dc, int x, int y, const std::string& text, int size = -11)
{
    LogFont f;
    std::strncpy(f.faceName, "Arial", sizeof(f.faceName) - 1);
    f.height = size;
    const LogFont old = dc.selectFont(f);
    const int32_t mode = dc.setBkMode(TRANSPARENT);
    const ColorRef colour = dc.setTextColor(kBlack);
    dc.textOut(x, y, text);
    dc.setTextColor(colour);
    dc.setBkMode(mode);
    dc.selectFont(old);
}

void Heading(Dc& dc, int y, const char* text) { Label(dc, 10, y, text, -15); }

// Pen and brush both in kInk; Guide changes both and ends by calling this, and each line is drawn
// after a fresh call.
void Ink(Dc& dc)
{
    dc.selectPen(Pen{PS_SOLID, 1, kInk});
    dc.selectBrush(Brush::Solid(kInk));
}

// A faint box where a shape's placement lies, to see the rings sit inside.
void Guide(Dc& dc, const FramePlacement& p)
{
    // A turned shape would not fit an upright box, so it gets no guide.
    if (p.angle != 0)
        return;
    dc.selectPen(Pen{PS_DOT, 1, kGuide});
    dc.selectBrush(Brush::Hollow());
    // The box sits one pixel outside the placement on every side and is drawn dotted and hollow,
    // so the shape drawn over it stays visible.
    dc.rectangle(p.x - 1, p.y - 1, p.x + p.width + 1, p.y + p.height + 1);
    Ink(dc);
}

// Eight columns 150 apart from x 80. Columns 0-6 are caps 0-6 at both ends at width 8, and column
// 7 mixes caps 2 and 4 at width 3. The section takes 24 + 22 + 9 x 34 = 352 pixels.
int LinesWithCaps(Dc& dc, int y)
{
    Heading(dc, y, "Line styles 1-9 (rows) with caps 0-6 at both ends (columns), width 8; last column caps 2 and 4, width 3");
    y += 24;
    for (int cap = 0; cap <= 7; ++cap)
        Label(dc, 80 + cap * 150 + 50, y, cap == 7 ? "2 / 4, width 3" : "cap " + std::to_string(cap));
    y += 22;
    for (int style = 1; style <= 9; ++style) {
        Label(dc, 10, y + 8, "style " + std::to_string(style));
        for (int cap = 0; cap <= 7; ++cap) {
            LineRecord line;
            const int x = 80 + cap * 150;
            // Each line runs 118 pixels, from x + 14 to x + 132, 12 below the top of its 34-pixel
            // row.
            line.start = {x + 14, y + 12};
            line.end = {x + 132, y + 12};
            line.leftCap = uint8_t(cap == 7 ? 2 : cap);
            line.rightCap = uint8_t(cap == 7 ? 4 : cap);
            line.lineWidth = int16_t(cap == 7 ? 3 : 8);
            line.lineStyle = int16_t(style);
            Ink(dc);
            DrawFrameBorder(&dc, line, 0);
        }
        y += 34;
    }
    return y;
}

int WideAndTurnedLines(Dc& dc, int y)
{
    Heading(dc, y, "Styles 1-9 at width 24 (stripes); lines turned in steps of 30 degrees, round start cap, caps 2-5 at the end");
    y += 26;
    for (int style = 1; style <= 9; ++style) {
        LineRecord line;
        const int x = 10 + (style - 1) * 110;
        line.start = {x, y + 20};
        line.end = {x + 96, y + 20};
        line.lineWidth = 24;
        line.lineStyle = int16_t(style);
        Ink(dc);
        DrawFrameBorder(&dc, line, 0);
        Label(dc, x + 36, y + 40, std::to_string(style));
    }
    // The fan's centre is at x 1130, 120 below the row top. Seven lines of length 110 turn from 0
    // to 180 degrees in 30-degree steps, and sin is subtracted because image rows grow downward,
    // so i = 3 ends straight above at (1130, cy - 110).
    const int cx = 1130, cy = y + 120;
    for (int i = 0; i < 7; ++i) {
        LineRecord line;
        line.start = {cx, cy};
        const double a = i * 3.14159265358979 / 6;
        line.end = {cx + int(110 * std::cos(a)), cy - int(110 * std::sin(a))};
        line.lineWidth = 4;
        // Across the seven lines the styles cycle 1, 2, 7 and the right caps go 2, 3, 4, 5, 2, 3,
        // 4.
        line.lineStyle = int16_t(i % 3 == 0 ? 1 : i % 3 == 1 ? 2 : 7);
        line.rightCap = uint8_t(2 + i % 4);
        line.leftCap = 1;
        Ink(dc);
        DrawFrameBorder(&dc, line, 0);
    }
    return y + 130;
}

int RectBorders(Dc& dc, int y)
{
    Heading(dc, y, "Rectangle borders: styles 1-9, width 12, all sides; the last two turned by 30 and 90 degrees");
    y += 26;
    // Eleven columns 118 apart. Columns 10 and 11 are style 3 at 70 x 60, shifted 20 right and 30
    // or 80 down and turned 30 or 90 degrees.
    for (int style = 1; style <= 11; ++style) {
        const int x = 10 + (style - 1) * 118;
        const bool turned = style > 9;
        const PlacementBlock b = turned ? SampleBlock(x + 20, y + (style == 10 ? 30 : 80), 70, 60, 12, 3,
                                                style == 10 ? 30 : 90)
                                        : SampleBlock(x, y, 100, 80, 12, style);
        Guide(dc, b);
        DrawRectShape(&dc, b);
        Label(dc, x + 40, y + 86, turned ? (style == 10 ? "3 @30" : "3 @90") : std::to_string(style));
    }
    return y + 110;
}

int SideMasks(Dc& dc, int y, int style, int width)
{
    Heading(dc, y,
            ("Border sides 1-15 (8 top, 4 right, 2 bottom, 1 left), style " + std::to_string(style) + ", width " +
             std::to_string(width))
                .c_str());
    y += 24;
    // Masks 1-15 cover every non-empty combination of the four side bits, and the label spells
    // them out: mask 10 (8 + 2) reads "10 TB".
    for (int mask = 1; mask <= 15; ++mask) {
        const int x = 10 + (mask - 1) * 86;
        // The last box starts at 10 + 14 x 86 = 1214 and ends at 1284, inside the 1320-pixel
        // sheet.
        const PlacementBlock b = SampleBlock(x, y, 70, 56, width, style, 0, uint8_t(mask));
        Guide(dc, b);
        DrawRectShape(&dc, b);
        std::string sides;
        if (mask & 8)
            sides += "T";
        if (mask & 4)
            sides += "R";
        if (mask & 2)
            sides += "B";
        if (mask & 1)
            sides += "L";
        Label(dc, x + 4, y + 60, std::to_string(mask) + " " + sides);
    }
    return y + 80;
}

// The tenth shape of a row of border styles: where it sits in its column,
// its size, style and angle.
struct TurnedSample {
    int dx, dy, width, height, style;
    int angle;
};

// A row of the shape at border styles 1-9 and width 14, `width` wide, and a
// tenth turned, each named under it at `labelAt`.
int StyleRow(Dc& dc, int y, const char* heading, int width, int labelAt, const TurnedSample& turned,
             const std::function<void(const PlacementBlock&)>& draw)
{
    Heading(dc, y, heading);
    y += 26;
    for (int style = 1; style <= 10; ++style) {
        const int x = 10 + (style - 1) * 130;
        const PlacementBlock b = style == 10 ? SampleBlock(x + turned.dx, y + turned.dy, turned.width, turned.height,
                                                           14, turned.style, turned.angle)
                                             : SampleBlock(x, y, width, 90, 14, style);
        Guide(dc, b);
        draw(b);
        Label(dc, x + labelAt, y + 96,
              style == 10 ? std::to_string(turned.style) + " @" + std::to_string(turned.angle) : std::to_string(style));
    }
    return y + 120;
}

int RoundRects(Dc& dc, int y)
{
    return StyleRow(dc, y, "Rounded rectangles: styles 1-9, width 14 (dashes and dots draw solid); the last turned by 20",
                    110, 45, {10, 30, 100, 70, 2, 20}, [&dc](const PlacementBlock& b) { DrawRoundRectShape(&dc, b); });
}

int Ellipses(Dc& dc, int y)
{
    return StyleRow(dc, y, "Ellipses: styles 1-9, width 14; the last turned by 30", 116, 50, {5, 40, 110, 70, 5, 30},
                    [&dc](const PlacementBlock& b) { DrawEllipseShape(&dc, b, 1, kArcNone); });
}

int Arcs(Dc& dc, int y)
{
    Heading(dc, y, "Quarter arcs, centre at the corner marked: codes 1-4 (style 2, width 12); style 1 width 1; "
                   "width = the smaller side; style 5 width 20");
    y += 26;
    struct ArcCase {
        int code;
        int width;
        int style;
    };
    // Width 70 equals the smaller side of the 110 x 70 box.
    const ArcCase cases[] = {{1, 12, 2}, {2, 12, 2}, {3, 12, 2}, {4, 12, 2},
                             {2, 1, 1},  {2, 70, 1}, {3, 20, 5}};
    int x = 10;
    for (const ArcCase& c : cases) {
        const PlacementBlock b = SampleBlock(x, y, 110, 70, c.width, c.style);
        Guide(dc, b);
        DrawEllipseShape(&dc, b, 0, c.code);
        // The code chooses the corner for the mark: codes 1 and 4 on the right edge and 1 and 2 on
        // the top, so 1 is top right, 2 top left, 3 bottom left and 4 bottom right.
        const int cx = c.code == 1 || c.code == 4 ? x + 110 : x;
        const int cy = c.code <= 2 ? y : y + 70;
        // A red pen for the mark only; the next case's Guide selects its own pen.
        dc.selectPen(Pen{PS_SOLID, 1, MakeRgb(200, 30, 30)});
        DrawCenterMark(&dc, cx, cy, 10);
        Label(dc, x + 30, y + 76, "code " + std::to_string(c.code));
        x += 150;
    }
    return y + 100;
}

int Stars(Dc& dc, int y)
{
    Heading(dc, y, "Polygons and stars: 5-star, 6-gon, 8-star (ratio 0.5), 3-gon, 12-star, turned 5-star; "
                   "styles 1, 2, 5");
    y += 26;
    struct StarCase {
        StarDescription d;
        int style;
        int width;
        double angle;
    };
    const StarCase cases[] = {
        {{5, 0, 0.6}, 1, 1, 0},   {{6, 1, 0}, 2, 14, 0},    {{8, 0, 0.5}, 1, 8, 0},  {{3, 1, 0}, 5, 20, 0},
        {{12, 0, 0.3}, 1, 4, 0},  {{5, 0, 0.6}, 2, 12, 20}, {{5, 0, 0.6}, 5, 24, 0}, {{7, 1, 0}, 9, 10, 0},
    };
    // Eight cases 150 apart; the last box runs from x 1060 to 1180.
    int x = 10;
    for (const StarCase& c : cases) {
        const PlacementBlock b = SampleBlock(x, y, 120, 110, c.width, c.style, c.angle);
        Guide(dc, b);
        DrawStyledPolygon(&dc, b, c.d);
        x += 150;
    }
    return y + 130;
}

int Patterns(Dc& dc, int y)
{
    Heading(dc, y, "Fill patterns 0-7 (solid, hollow, six hatches, black on white), the two built-in bitmaps, "
                   "and the pattern sample strip");
    y += 26;
    // Patterns 0-7 are chosen by index. Boxes 8 and 9 use index 0 with the checkerboard or the
    // sparse flag added.
    for (int n = 0; n < 10; ++n) {
        const int x = 10 + n * 90;
        BrushState brush(&dc);
        if (n < 8)
            brush.Set(kBlack, kWhite, n, BrushState::kSetText | BrushState::kSetBackground);
        else
            brush.Set(kBlack, kWhite, 0,
                      BrushState::kSetText | BrushState::kSetBackground |
                          (n == 8 ? BrushState::kCheckerboardPattern : BrushState::kSparsePattern));
        dc.selectPen(Pen{PS_SOLID, 1, kBlack});
        // The rectangle is filled with the brush BrushState has just set and outlined in a solid
        // black pen.
        dc.rectangle(x, y, x + 72, y + 60);
        Label(dc, x + 4, y + 64, n < 8 ? "pattern " + std::to_string(n) : n == 8 ? "26073" : "26074");
    }
    const QImage strip = MakeFillPatternStrip(60, 20);
    // The strip starts at x 920, 28 pixels past the tenth box, which ends at 10 + 9 x 90 + 72 =
    // 892.
    dc.stretchImage(IntRect{920, y, 920 + strip.width(), y + strip.height()}, strip, QRect(), SRCCOPY);
    return y + strip.height() + 10;
}

void DrawSheet(Dc& dc)
{
    // Each section returns the y below itself, and 6 to 10 pixels are added as a gap before the
    // next section.
    int y = 10;
    y = LinesWithCaps(dc, y) + 10;
    y = WideAndTurnedLines(dc, y) + 10;
    y = RectBorders(dc, y) + 8;
    y = SideMasks(dc, y, 3, 10) + 6;
    y = SideMasks(dc, y, 7, 6) + 6;
    y = SideMasks(dc, y, 9, 6) + 8;
    y = RoundRects(dc, y) + 8;
    y = Ellipses(dc, y) + 8;
    y = Arcs(dc, y) + 8;
    y = Stars(dc, y) + 8;
    Patterns(dc, y);
}

int RunShapesSheet(const ToolArgs& args)
{
    if (args.size() != 1)
        return ToolFail("usage: shapes-sheet OUT.png");
    // The GUI application has to exist before any text is drawn into the image.
    const std::unique_ptr<QGuiApplication> app = StartOffscreenGuiApplication();
    // Hatch brushes are switched on so that the fill patterns are numbered as the program numbers
    // them.
    SetUseHatchBrushes(true);
    QImage image(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        auto dc = Dc::ForImage(&image);
        DrawSheet(*dc);
    }
    if (!image.save(QString::fromLocal8Bit(args[0].c_str())))
        return ToolFail("cannot write " + args[0]);
    return 0;
}

}  // namespace

TESSALINE_TOOL_COMMAND("shapes-sheet", "shapes-sheet OUT.png", RunShapesSheet);
