#include "frames/frame_obj_power_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <QImage>

#include "foundation/byte_order.h"
#include "foundation/keys.h"
#include "frames/content_frame_host.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_document.h"
#include "frames/frame_font.h"
#include "frames/glyph_effect_renderer.h"
#include "frames/own_record_io.h"
#include "graphics/placement.h"
#include "platform/dc.h"
#include "typography/glyph_layout.h"

namespace {

// Each pixel the mean of its k x k block of fine: a block of one colour
// keeps that colour exactly, so what the effect leaves alone is unchanged.
QImage BroughtDown(const QImage& fine, int32_t k, const QSize& size)
{
    const QImage from = fine.convertToFormat(QImage::Format_RGB32);
    QImage out(size, QImage::Format_RGB32);
    const int32_t n = k * k;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int32_t r = 0, g = 0, b = 0;
            for (int32_t j = 0; j < k; ++j) {
                const auto* block = reinterpret_cast<const QRgb*>(from.constScanLine(y * k + j)) + x * k;
                for (int32_t i = 0; i < k; ++i) {
                    r += qRed(block[i]);
                    g += qGreen(block[i]);
                    b += qBlue(block[i]);
                }
            }
            row[x] = qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

FrameObjPowerText::FrameObjPowerText()
{
    // The record's values at creation; every other byte is 0.
    static const struct {
        size_t offset;
        uint16_t value;
    } kInitial[] = {
        {130, 1},   {132, 0},   {142, 1}, {144, 16}, {146, 100}, {148, 1}, {150, 16},
        {152, 100}, {154, 1},   {156, 100}, {158, 1}, {160, 1},  {162, 1}, {164, 13},
        {166, 100}, {168, 1},   {170, 100},
    };
    for (const auto& v : kInitial)
        PutU16LE(effect_ + v.offset, v.value);
}

uint32_t FrameObjPowerText::DataSize() const { return FrameObjRect::DataSize() + kGlyphRecordSize; }

int32_t FrameObjPowerText::ReadBody(FileHandle file, BlockTarget target)
{
    return ReadOwnRecord(FrameObjRect::ReadBody(file, target), file, effect_, sizeof effect_);
}

int32_t FrameObjPowerText::WriteBody(FileHandle file, BlockTarget target)
{
    return WriteOwnRecord(FrameObjRect::WriteBody(file, target), file, effect_, sizeof effect_);
}

int32_t FrameObjPowerText::CopyTo(FrameObj* destination)
{
    FrameObjRect::CopyTo(destination);
    if (destination->GetType() == kFramePowerText)
        static_cast<FrameObjPowerText*>(destination)->SetEffect(effect_);
    return 0;
}

void FrameObjPowerText::SetEffect(const uint8_t* record)
{
    MarkChanged(1, 0);
    std::memcpy(effect_, record, kGlyphRecordSize);
    Recompute(0);
}

bool FrameObjPowerText::HasContent() const
{
    return effect_[kGlyphLine1Offset] != 0 || GetI32LE(effect_ + kGlyphLine2Offset) != 0;
}

void FrameObjPowerText::DrawContent(Dc* dc)
{
    FramePlacement inner = block_.attr.geometry;
    PlacementInsetSides(&inner, block_.attr.geometry.lineWidth, block_.attr.geometry.sides);
    inner.angle = 0;
    IntRect rect;
    PlacementToRect(inner, &rect);
    DocToViewRect(&rect);
    if (!HasContent())
        return;
    const IntRect inPlace = rect;
    rect = IntRect{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    const FontSpec font = FrameFontSpec(this, int16_t(GetU16LE(effect_ + kGlyphFontIdOffset)));
    const bool postScript = outputShift_ && outputMode_ == kOutputPostScript;
    const double angle = postScript ? 0.0 : double(block_.attr.geometry.angle);
    // The margin round the text is part of the design: it grows with the
    // zoom and the printer's resolution as the frame does, so that the text
    // keeps its size and place on every device.
    const int32_t inset = DocToViewLength(kGlyphTextInset);
    int16_t numerator = 1;
    int16_t denominator = 1;
    GetZoom(&numerator, &denominator);
    const int32_t thickness = denominator != 0 ? int32_t(numerator * kOutlinePerUnit / denominator) : 0;
    if (postScript) {
        if (!BuildEffectPath(dc, font, rect, inset, angle))
            return;
        dc->abortPath();
        // The PostScript is written in device pixels where it is to print,
        // so the effect is laid out in the frame's own place (at the origin
        // it would print in the page's corner), and turned there. The
        // outline is as thick as on the other devices at this scale.
        InstalledGlyphEffectRenderer()->Output(dc, effect_, inPlace, double(block_.attr.geometry.angle), document_,
                                               thickness);
        return;
    }
    if (!ghost_ && PaintFiner(dc, font, rect, inset, angle, numerator, denominator))
        return;
    PaintEffect(dc, font, rect, inset, angle, thickness, viewRect_);
}

bool FrameObjPowerText::BuildEffectPath(Dc* dc, const FontSpec& font, const IntRect& rect, int32_t inset,
                                        double angle)
{
    if (!dc->beginPath())
        return false;
    if (InstalledGlyphEffectRenderer()->BuildPath(dc, effect_, font, rect, inset, angle) != 0 || !dc->endPath()) {
        dc->abortPath();
        return false;
    }
    return true;
}

void FrameObjPowerText::PaintEffect(Dc* dc, const FontSpec& font, const IntRect& rect, int32_t inset, double angle,
                                    int32_t thickness, const IntRect& centreOn)
{
    if (!BuildEffectPath(dc, font, rect, inset, angle))
        return;
    Region region = dc->pathToRegion();
    if (region.isEmpty())
        return;
    RegionToLogical(dc, &region);
    const IntRect placed = region.bounds();
    region.offset(int32_t((int64_t(centreOn.left) + centreOn.right - placed.left - placed.right) / 2),
                  int32_t((int64_t(centreOn.top) + centreOn.bottom - placed.top - placed.bottom) / 2));
    if (ghost_) {
        dc->frameRgn(region, dc->brush(), 1, 1);
        return;
    }
    InstalledGlyphEffectRenderer()->Paint(dc, region, effect_ + kGlyphStyleOffset, rect, angle, document_, thickness);
}

bool FrameObjPowerText::PaintFiner(Dc* dc, const FontSpec& font, const IntRect& rect, int32_t inset, double angle,
                                   int16_t numerator, int16_t denominator)
{
    // Below this zoom the outline is narrower than a pixel and a half,
    // and whole pixels of it would eat thin letters that paper shows.
    constexpr double kLeastOutlinePixels = 1.5;
    constexpr int32_t kMostFiner = 8;
    constexpr int64_t kMostFinePixels = int64_t(1) << 24;
    // A surface of pixels: the window, Print Preview's pane, a picture of
    // the page; paper keeps the shapes.
    QImage* surface = dc->image();
    if (!surface || dc->keepsShapes() || dc->pixelRatio() != 1 || numerator <= 0 || denominator <= 0)
        return false;
    const double outline = kOutlinePerUnit * numerator / denominator;
    if (outline >= kLeastOutlinePixels)
        return false;
    // Only where logical units are the surface's pixels, moved.
    IntPoint probe[2] = {{0, 0}, {1000, 1000}};
    dc->lpToDp(probe, 2);
    if (probe[1].x - probe[0].x != 1000 || probe[1].y - probe[0].y != 1000)
        return false;
    const IntPoint origin = probe[0];
    // The frame's place, with room for the shadow the effect drops.
    const int32_t reach = std::min(rect.right - rect.left, rect.bottom - rect.top) / 50 + 2;
    const QRect area = QRect(QPoint(viewRect_.left + origin.x - reach, viewRect_.top + origin.y - reach),
                             QPoint(viewRect_.right + origin.x + reach, viewRect_.bottom + origin.y + reach)) &
                       surface->rect();
    if (area.isEmpty())
        return true;
    const int32_t k = std::clamp(int32_t(std::ceil(3.0 / outline)), 2, kMostFiner);
    if (int64_t(area.width()) * area.height() * k * k > kMostFinePixels)
        return false;
    // The effect is drawn k times finer over what lies beneath it and
    // brought down by averaging, as paper's finer dots show it.
    QImage fine = surface->copy(area)
                      .convertToFormat(QImage::Format_RGB32)
                      .scaled(area.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    {
        std::unique_ptr<Dc> fineDc = Dc::ForImage(&fine);
        if (!fineDc)
            return false;
        const auto x = [&](int32_t v) { return (v + origin.x - area.left()) * k; };
        const auto y = [&](int32_t v) { return (v + origin.y - area.top()) * k; };
        const IntRect fineRect{0, 0, (rect.right - rect.left) * k, (rect.bottom - rect.top) * k};
        const IntRect centre{x(viewRect_.left), y(viewRect_.top), x(viewRect_.right), y(viewRect_.bottom)};
        const int32_t thickness = int32_t(kOutlinePerUnit * numerator * k / denominator);
        PaintEffect(fineDc.get(), font, fineRect, inset * k, angle, thickness, centre);
    }
    const QImage shown = BroughtDown(fine, k, area.size());
    return dc->stretchImage(IntRect{area.left() - origin.x, area.top() - origin.y, area.right() + 1 - origin.x,
                                    area.bottom() + 1 - origin.y},
                            shown, QRect(), SRCCOPY);
}

void FrameObjPowerText::EditInfo(int32_t arg)
{
    if (IsKeyDown(kVkShift)) {
        FrameObjRect::EditInfo(arg);
        return;
    }
    uint8_t edited[kGlyphRecordSize];
    std::memcpy(edited, effect_, sizeof edited);
    HandleOwner styles(HandleNew(0));
    if (!InstalledGlyphEffectRenderer()->RunStylesDialog(edited, styles.get(), document_))
        return;
    SetEffect(edited);
    if (CurrPageMng* manager = document_ ? document_->PageManager() : nullptr) {
        manager->ResetFrameStates(kDrawNeeded);
        manager->RedrawCurrentPage(1, 0, 0);
    }
}
