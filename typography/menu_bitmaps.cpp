/*
 * Loads the menus' bitmaps and icons from resources and draws them with raster operations on a Dc.
 * An icon is split into an AND mask and an XOR image; DrawMenuIcon draws the mask with SRCAND,
 * then a copy recoloured to the ink with SRCINVERT, so the icon takes the menu's text colour.
 * DrawMarkPair draws the silhouette grown by one pixel with SRCPAINT, then the mark with SRCAND.
 */
#include "typography/menu_bitmaps.h"

#include <algorithm>

#include "platform/dc.h"
#include "resources/artwork_resources.h"

QImage LoadMenuBitmap(int32_t id)
{
    const QImage bitmap = LoadResourceBitmap(id);
    // Converted to RGB32 so the raster operations see one pixel layout; a null image is returned
    // as it is.
    return bitmap.isNull() ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
}

MenuIcon LoadMenuIcon(int32_t id)
{
    const QImage icon = LoadResourceIcon(id);
    if (icon.isNull())
        return MenuIcon{};
    // The icon's see-through part becomes the mask's white, which keeps
    // what is under it; its image is black there, which XOR leaves alone.
    QImage mask(icon.size(), QImage::Format_RGB32);
    QImage image(icon.size(), QImage::Format_RGB32);
    const QImage straight = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            // Alpha is cut at half: 128 and up counts as shown, below it as see-through.
            const bool shown = qAlpha(pixel) >= 128;
            mask.setPixel(x, y, shown ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            // Shown pixels get full alpha.
            image.setPixel(x, y, shown ? (pixel | 0xFF000000u) : qRgb(0, 0, 0));
        }
    }
    return MenuIcon{mask, image};
}

void DrawMenuIcon(Dc* dc, int32_t x, int32_t y, const MenuIcon& icon, ColorRef ink)
{
    if (icon.isNull())
        return;
    // Black where the mask lets the surface through, so XOR leaves it.
    QImage inked(icon.mask.size(), QImage::Format_RGB32);
    const QRgb shown = ToQColor(ink).rgb();
    for (int y = 0; y < inked.height(); ++y)
        for (int x = 0; x < inked.width(); ++x)
            inked.setPixel(x, y, qGray(icon.mask.pixel(x, y)) < 128 ? shown : qRgb(0, 0, 0));
    const QRect all(0, 0, inked.width(), inked.height());
    // SRCAND blacks out the shown pixels and keeps the rest; SRCINVERT then XORs the ink into that
    // black, leaving pure ink there.
    dc->stretchImage(IntRect{x, y, x + all.width(), y + all.height()}, icon.mask, all, SRCAND);
    dc->stretchImage(IntRect{x, y, x + all.width(), y + all.height()}, inked, all, SRCINVERT);
}

namespace {

// The shape (white on black) grown by a pixel each way.
QImage Grown(const QImage& shape)
{
    const QImage in = shape.convertToFormat(QImage::Format_RGB32);
    QImage out = in.copy();
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (in.valid(x + dx, y + dy) && qGray(in.pixel(x + dx, y + dy)) >= 128)
                        out.setPixel(x, y, qRgb(255, 255, 255));
    return out;
}

}  // namespace

void DrawMarkPair(Dc* dc, int32_t x, int32_t y, int32_t width, int32_t height, const QImage& first,
                  const QImage& second)
{
    if (first.isNull() || second.isNull())
        return;
    const int32_t w = std::min({width, int32_t(first.width()), int32_t(second.width())});
    const int32_t h = std::min({height, int32_t(first.height()), int32_t(second.height())});
    if (w <= 0 || h <= 0)
        return;
    const IntRect dest{x, y, x + w, y + h};
    // Order matters: SRCPAINT first whitens the grown silhouette, then SRCAND with the mark on
    // white darkens only the mark, leaving the white rim.
    dc->stretchImage(dest, Grown(second), QRect(0, 0, w, h), SRCPAINT);
    dc->stretchImage(dest, first, QRect(0, 0, w, h), SRCAND);
}
