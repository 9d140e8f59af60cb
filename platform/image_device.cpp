// The image target: every call becomes Coverage and is combined with the
// surface pixel by pixel, so raster operations are exact.
//
// Surfaces are 32-bit: Format_RGB32, Format_ARGB32 or
// Format_ARGB32_Premultiplied (ForImage converts any other format to
// Format_RGB32, or Format_ARGB32 when it has alpha). The raster operations
// work on the 24 colour bits only and every pixel drawn is written opaque
// (alpha 0xFF), so XOR drawing never makes a surface transparent.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/coverage.h"
#include "platform/drawing_stop.h"
#include "platform/dc_device.h"
#include "platform/glyph_gaps.h"
#include "platform/raster_ops.h"

namespace {

// ColorRef keeps red in the low byte, the surfaces keep blue there.
inline uint32_t ToSurface(ColorRef c) { return (c & 0x00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu); }
// The inverse swap of ToSurface: exchanging the low and high bytes twice gives the value back, so
// ColorRef 0x0000FF becomes surface 0xFF0000 and returns as 0x0000FF.
inline ColorRef FromSurface(uint32_t v) { return (v & 0x00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu); }

// Draws into the QImage it is given, converting that image in place when needed; each drawing call
// builds a Coverage over the smallest box it can touch and hands it to paint(), while blit works
// on the surface rows directly.
class ImageDevice final : public DcDevice {
public:
    explicit ImageDevice(QImage* image) : image_(image)
    {
        const QImage::Format f = image_->format();
        // The conversion happens before any drawing, because every later access reads each scan
        // line as an array of 32-bit words.
        if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
            image_->convertTo(image_->hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // Decides once whether read() must undo premultiplication before a raster operation sees
        // the destination colour.
        premultiplied_ = image_->format() == QImage::Format_ARGB32_Premultiplied;
    }

    int32_t technology() const override { return DT_RASDISPLAY; }
    QSize pixelSize() const override { return image_->size(); }
    double dpiX() const override { return Dpi(image_->dotsPerMeterX()); }
    double dpiY() const override { return Dpi(image_->dotsPerMeterY()); }
    QImage* image() override { return image_; }
    bool isRaster() const override { return true; }

    bool drawShape(const DeviceShape& shape, const DeviceClip* clip) override;
    bool drawText(const DeviceText& text, const DeviceClip* clip) override;
    bool blit(const BlitRect& dest, const QImage& source, uint32_t rop, const DevicePaint& pattern,
              const DeviceClip* clip) override;

    ColorRef pixel(int x, int y) const override
    {
        // A point outside the surface gives 0xFFFFFFFF, which no point inside can give because
        // FromSurface only yields 24 bits.
        if (!image_->rect().contains(x, y))
            return 0xFFFFFFFFu;
        return FromSurface(read(reinterpret_cast<const uint32_t*>(image_->constScanLine(y))[x]));
    }

    bool setPixel(int x, int y, ColorRef c, const DeviceClip* clip) override
    {
        // Outside the surface or outside the clip, nothing is written and false tells the caller
        // so.
        if (!image_->rect().contains(x, y) || (clip && !clip->contains(QPoint(x, y))))
            return false;
        // The alpha is forced to 0xFF, and an opaque pixel has the same bytes whether or not the
        // surface is premultiplied.
        reinterpret_cast<uint32_t*>(image_->scanLine(y))[x] = 0xFF000000u | ToSurface(c);
        return true;
    }
    // Every call has already reached the image.
    bool flush() override { return true; }
    // A graded mask lays its picture over the surface as a PDF file does,
    // so that a picture's soft edge shows on the screen as on paper.
    bool takesSoftMasks() const override { return true; }
    // Switching mode in either direction drops a mask still waiting, so a MERGEPAINT from before
    // the switch never grades a later SRCAND.
    void setSoftMasks(bool soft) override
    {
        soft_ = soft;
        pendingMask_ = QImage();
    }

private:
    // Converts dots a metre to rounded dots an inch, for example 3780 * 0.0254 = 96.012, which
    // rounds to 96. A zero or negative value also gives 96.
    static double Dpi(int dotsPerMeter)
    {
        // QImage's default of 3780 dots a metre is 96 dpi.
        return dotsPerMeter > 0 ? std::round(dotsPerMeter * 0.0254) : 96.0;
    }

    // Gives the 24 colour bits that raster operations combine. Alphas 0 and 255 are taken as
    // stored, and only partly transparent pixels are unpremultiplied.
    uint32_t read(uint32_t v) const
    {
        if (premultiplied_) {
            const uint32_t a = v >> 24;
            if (a != 0 && a != 255)
                v = qUnpremultiply(v);
        }
        return v & 0xFFFFFFu;
    }

    // The area a call may touch: its bounds cut to the surface and to the clip's bounding
    // rectangle, which is empty when these do not overlap.
    QRect boxFor(const QRect& bounds, const QRegion* clip) const
    {
        QRect box = bounds & image_->rect();
        if (clip)
            box &= clip->boundingRect();
        return box;
    }

    void paint(const Coverage& cov, const DevicePaint& p, int32_t rop2);

    QImage* image_;
    bool premultiplied_ = false;
    bool soft_ = false;
    // The graded mask waiting for its picture, and its place.
    QImage pendingMask_;
    BlitRect pendingDest_;
};

// Applies the paint through rop2 to each covered pixel of the surface inside the coverage box,
// using a tile lookup for patterns and a plain fill for solid copies.
void ImageDevice::paint(const Coverage& cov, const DevicePaint& p, int32_t rop2)
{
    if (p.kind == DevicePaint::kNone || cov.isNull() || rop2 == R2_NOP)
        return;
    // The coverage rows still start at cov.box().left(), so each row pointer is offset by how far
    // the clipped box moved right.
    const QRect box = cov.box() & image_->rect();
    const bool solid = p.kind == DevicePaint::kSolid;
    const uint32_t solidColor = ToSurface(p.color);
    const int tw = solid ? 1 : p.tile.width();
    const int th = solid ? 1 : p.tile.height();
    // A tile with no width or height has nothing to repeat, so nothing is drawn.
    if (!solid && (tw <= 0 || th <= 0))
        return;
    // A solid colour under an operation that ignores the destination gives the same pixel
    // everywhere, so it is worked out once with a zero destination.
    const bool direct = solid && !Rop2UsesDest(rop2);
    const uint32_t directValue = 0xFF000000u | Rop2Apply(rop2, solidColor, 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uint8_t* c = cov.row(y) + (box.left() - cov.box().left());
        uint32_t* line = reinterpret_cast<uint32_t*>(image_->scanLine(y));
        const uint32_t* tileRow = nullptr;
        if (!solid) {
            // The double modulo keeps the tile row in range above the origin: for y = -3, an
            // origin of 0 and th = 8, -3 % 8 is -3, plus 8 gives 5, and 5 % 8 is 5.
            const int ty = ((y - p.origin.y()) % th + th) % th;
            tileRow = reinterpret_cast<const uint32_t*>(p.tile.constScanLine(ty));
        }
        // Covered runs are found with memchr, so the empty parts of a box
        // (around a slanted line, say) cost next to nothing.
        const int width = box.width();
        for (int i = 0; i < width; ++i) {
            if (!c[i]) {
                // Skips to the next byte equal to 1 in the row. If there is none, the rest of the
                // row is uncovered and the row ends.
                const void* next = std::memchr(c + i, 1, size_t(width - i));
                if (!next)
                    break;
                // Turns the found pointer back into an index from the row start.
                i = int(static_cast<const uint8_t*>(next) - c);
            }
            const int x = box.left() + i;
            if (direct) {
                // The whole covered run at once.
                const void* end = std::memchr(c + i, 0, size_t(width - i));
                const int stop = end ? int(static_cast<const uint8_t*>(end) - c) : width;
                std::fill(line + x, line + box.left() + stop, directValue);
                i = stop - 1;
                continue;
            }
            uint32_t src = solidColor;
            if (!solid) {
                const uint32_t t = tileRow[((x - p.origin.x()) % tw + tw) % tw];
                // Tile pixels with zero alpha leave the surface unchanged.
                if ((t >> 24) == 0)
                    continue;
                src = t & 0xFFFFFFu;
            }
            // The operation sees the unpremultiplied destination colour, and the result is written
            // opaque.
            line[x] = 0xFF000000u | Rop2Apply(rop2, src, read(line[x]));
        }
    }
}

namespace {

// Points of an outline's pixel line the image holds at once.
constexpr size_t kOutlineRun = 4096;

}  // namespace

// Works in two passes over the same geometry: the first only gathers pixel bounds, and the second
// fills Coverage masks for fill, pen and gaps within that box. The masks are then painted fill
// first, gaps next and pen last.
bool ImageDevice::drawShape(const DeviceShape& shape, const DeviceClip* clip)
{
    const bool hasPen = shape.pen.kind != DevicePaint::kNone && !shape.stroke.isEmpty();
    const bool hasFill = shape.brush.kind != DevicePaint::kNone && !shape.fill.isEmpty();
    // A shape with neither a drawable pen nor a drawable brush succeeds without touching the
    // surface.
    if (!hasPen && !hasFill)
        return true;
    QRect bounds;
    if (hasFill)
        bounds |= AreaPixelBounds(shape.fill);
    if (hasPen) {
        // Stroke bounds are limited to the surface and clip, so a very long line off the surface
        // does not make the box huge.
        const QRect within = boxFor(image_->rect(), clip);
        for (const PixelPolyline& line : shape.stroke.lines)
            bounds |= PolylinePixelBounds(line, within);
        // The pixel outline is walked here only for bounds and walked again below to draw,
        // kOutlineRun points at a time.
        if (!shape.stroke.pixelOutline.isEmpty())
            OutlinePixelLines(shape.stroke.pixelOutline, shape.stroke.keep, shape.stroke.style != PS_SOLID,
                              kOutlineRun, [&](PixelPolyline&& line) { bounds |= PolylinePixelBounds(line, within); });
        if (!shape.stroke.area.isEmpty())
            bounds |= AreaPixelBounds(shape.stroke.area);
    }
    // The box shared by every coverage of this shape; when it is empty, nothing can show.
    const QRect box = boxFor(bounds, clip);
    if (box.isEmpty())
        return true;

    Coverage pen;
    Coverage gaps;
    if (hasPen) {
        pen = Coverage(box);
        // Gap coverage exists only for a patterned pen whose gaps have their own paint.
        const bool wantGaps = shape.stroke.gaps.kind != DevicePaint::kNone && shape.stroke.style != PS_SOLID;
        if (wantGaps)
            gaps = Coverage(box);
        for (const PixelPolyline& line : shape.stroke.lines)
            DrawPixelLine(line, shape.stroke.style, pen, wantGaps ? &gaps : nullptr);
        if (!shape.stroke.pixelOutline.isEmpty())
            OutlinePixelLines(shape.stroke.pixelOutline, shape.stroke.keep, shape.stroke.style != PS_SOLID,
                              kOutlineRun, [&](PixelPolyline&& line) {
                                  // A long outline may take long: a drawing
                                  // told to stop draws no more of it.
                                  if (!DrawingShouldStop())
                                      DrawPixelLine(line, shape.stroke.style, pen, wantGaps ? &gaps : nullptr);
                              });
        FillArea(pen, shape.stroke.area);
        if (clip) {
            pen.intersect(*clip);
            if (!gaps.isNull())
                gaps.intersect(*clip);
        }
    }
    // The fill loses the pixels of the pen and the gaps, so no pixel gets the raster operation
    // twice; under XOR, a second pass would undo the first.
    if (hasFill) {
        Coverage fill(box);
        FillArea(fill, shape.fill);
        if (hasPen) {
            fill.subtract(pen);
            if (!gaps.isNull())
                fill.subtract(gaps);
        }
        if (clip)
            fill.intersect(*clip);
        paint(fill, shape.brush, shape.rop2);
    }
    if (hasPen) {
        if (!gaps.isNull())
            paint(gaps, shape.stroke.gaps, shape.rop2);
        paint(pen, shape.pen, shape.rop2);
    }
    // True is returned even when a stop request cut the outline short.
    return true;
}

// Glyph coverages are placed at their origins and joined with the filled outline into one mask, so
// overlapping glyphs paint each pixel only once.
bool ImageDevice::drawText(const DeviceText& text, const DeviceClip* clip)
{
    // The bounds join the outline's pixel bounds with each glyph coverage box moved to its glyph
    // origin.
    QRect bounds = AreaPixelBounds(text.outline);
    if (text.face) {
        for (const DeviceText::Glyph& g : text.glyphs)
            bounds |= text.face->glyphCoverage(g.ch).box().translated(g.origin);
    }
    const QRect box = boxFor(bounds, clip);
    if (box.isEmpty())
        return true;
    Coverage cov(box);
    if (text.face) {
        for (const DeviceText::Glyph& g : text.glyphs)
            cov.add(text.face->glyphCoverage(g.ch), g.origin);
        if (text.keepApart)
            KeepGlyphsApart(text, &cov);
    }
    FillArea(cov, text.outline, true);
    if (clip)
        cov.intersect(*clip);
    // Text ignores the binary raster operation: it always copies.
    paint(cov, DevicePaint::Solid(text.color), R2_COPYPEN);
    return true;
}

bool ImageDevice::blit(const BlitRect& dest, const QImage& source, uint32_t rop, const DevicePaint& pattern,
                       const DeviceClip* clip)
{
    // dest may have negative sizes (mirroring); normalise into a box and
    // remember the direction.
    const int64_t dw = dest.width;
    const int64_t dh = dest.height;
    // A zero width or height covers no pixels.
    if (dw == 0 || dh == 0)
        return true;
    // For a negative size the box starts at the far end: x = 10 with width -4 covers columns 6 to
    // 9.
    const int64_t x0 = dw > 0 ? dest.x : dest.x + dw;
    const int64_t y0 = dh > 0 ? dest.y : dest.y + dh;
    const QRect surface = image_->rect();
    const int64_t left = std::max<int64_t>(x0, surface.left());
    const int64_t top = std::max<int64_t>(y0, surface.top());
    // The 64-bit arithmetic keeps position plus size from overflowing before the box is cut to the
    // surface.
    const int64_t right = std::min<int64_t>(x0 + std::abs(dw) - 1, surface.right());
    const int64_t bottom = std::min<int64_t>(y0 + std::abs(dh) - 1, surface.bottom());
    if (left > right || top > bottom)
        return true;
    const QRect area(QPoint(static_cast<int>(left), static_cast<int>(top)),
                     QPoint(static_cast<int>(right), static_cast<int>(bottom)));

    const uint8_t table = Rop3Table(rop);
    const bool useSource = Rop3UsesSource(table);
    const bool usePattern = Rop3UsesPattern(table);
    QImage src;
    if (useSource) {
        // An operation that needs a source fails when none is given.
        if (source.isNull())
            return false;
        // The source is brought to RGB32 so its rows can be read as 32-bit words as well.
        src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    }
    const int sw = src.width();
    const int sh = src.height();
    // The transparent pair under a graded mask: the mask (its grey how much
    // of the picture it leaves out) waits for its picture, laid over white,
    // which is then taken back off the white by as much over the surface.
    if (soft_ && rop == MERGEPAINT && !src.isNull()) {
        pendingMask_ = src;
        pendingDest_ = dest;
        return true;
    }
    QImage grade;
    // Only a SRCAND into exactly the stored rectangle takes the mask, scaled to the source size if
    // they differ.
    if (rop == SRCAND && !pendingMask_.isNull() && pendingDest_.x == dest.x && pendingDest_.y == dest.y &&
        pendingDest_.width == dest.width && pendingDest_.height == dest.height)
        grade = pendingMask_.size() == src.size() ? pendingMask_ : pendingMask_.scaled(src.size());
    // Any blit drops the stored mask, so only the very next blit can use it.
    pendingMask_ = QImage();
    // Nearest source pixel for each destination pixel, sampled at its
    // centre: floor((d + 1/2) * sourceSize / destSize), exact in 128 bits.
    auto nearest = [](int64_t d, int size, int64_t destSize) {
        // Example: a 100-pixel source over 50 destination pixels maps d = 0 to (1 * 100) / 100 = 1
        // and d = 49 to 99. The clamp keeps the index within [0, size - 1], and an empty source
        // gives 0.
        const __int128 s = (__int128(2) * d + 1) * size / (__int128(2) * destSize);
        return int(std::clamp<__int128>(s, 0, std::max(size - 1, 0)));
    };
    // Source columns are worked out once for the whole area. A mirrored width reads them from the
    // right, so sx becomes sw - 1 - sx.
    std::vector<int> mapX(size_t(area.width()));
    for (int i = 0; i < area.width(); ++i) {
        const int sx = useSource ? nearest(area.left() + i - x0, sw, std::abs(dw)) : 0;
        mapX[size_t(i)] = dw > 0 ? sx : sw - 1 - sx;
    }
    // Only the parts of the area inside the clip are visited, one rectangle of the region at a
    // time.
    const QRegion allowed = clip ? (*clip & QRegion(area)) : QRegion(area);
    const bool solidPattern = pattern.kind == DevicePaint::kSolid;
    const uint32_t patternSolid = ToSurface(pattern.color);
    for (const QRect& r : allowed) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            int sy = useSource ? nearest(y - y0, sh, std::abs(dh)) : 0;
            // A negative height mirrors rows the same way columns are mirrored.
            if (dh < 0)
                sy = sh - 1 - sy;
            const uint32_t* srow = useSource ? reinterpret_cast<const uint32_t*>(src.constScanLine(sy)) : nullptr;
            const uint32_t* grow = grade.isNull() ? nullptr : reinterpret_cast<const uint32_t*>(grade.constScanLine(sy));
            uint32_t* line = reinterpret_cast<uint32_t*>(image_->scanLine(y));
            const uint32_t* tileRow = nullptr;
            if (usePattern && pattern.kind == DevicePaint::kTiled && !pattern.tile.isNull()) {
                const int th = pattern.tile.height();
                tileRow = reinterpret_cast<const uint32_t*>(
                    pattern.tile.constScanLine(((y - pattern.origin.y()) % th + th) % th));
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                const uint32_t s = srow ? (srow[mapX[size_t(x - area.left())]] & 0xFFFFFFu) : 0;
                // A plain copy writes the source pixel, opaque, without reading the destination.
                if (rop == SRCCOPY) {
                    line[x] = 0xFF000000u | s;
                    continue;
                }
                // Per channel, the mask grey takes back round(m * (255 - d) / 255) from the
                // source. Example: m = 255, d = 200 and s = 255 take back 55, which leaves 200,
                // the surface itself. With m = 0 the source shows whole.
                if (grow) {
                    const uint32_t m = grow[mapX[size_t(x - area.left())]] & 0xFFu;
                    const uint32_t d = read(line[x]);
                    uint32_t out = 0xFF000000u;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const int32_t left = int32_t((m * (255u - ((d >> shift) & 0xFFu)) + 127u) / 255u);
                        out |= uint32_t(std::max<int32_t>(int32_t((s >> shift) & 0xFFu) - left, 0)) << shift;
                    }
                    line[x] = out;
                    continue;
                }
                // The pattern value is the solid colour, the tile pixel at this position, or 0
                // when no tile can be read.
                uint32_t p = 0;
                if (usePattern) {
                    if (solidPattern) {
                        p = patternSolid;
                    } else if (tileRow) {
                        const int tw = pattern.tile.width();
                        p = tileRow[((x - pattern.origin.x()) % tw + tw) % tw] & 0xFFFFFFu;
                    }
                }
                line[x] = 0xFF000000u | Rop3Apply(table, p, s, read(line[x]));
            }
        }
    }
    return true;
}

}  // namespace

// Wraps the caller's image in a new device. Any format conversion happens here, in the
// constructor.
std::unique_ptr<DcDevice> MakeImageDevice(QImage* image) { return std::make_unique<ImageDevice>(image); }
