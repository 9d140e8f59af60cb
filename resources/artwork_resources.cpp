/*
 * Loads the program's compiled-in pictures from the Qt resource system by numeric id, building
 * each path from the id and reading it with a fixed format. It also derives variants from them: a
 * one-bit bitmap, a button picture with its face made transparent, a picture outlined for dark
 * grounds, and a cursor with its hot spot. Every loader goes through ReadArtwork, which first
 * makes sure the resources are registered.
 */
#include "resources/artwork_resources.h"

#include <QImageReader>
#include <QString>

// Outside any namespace: the macro declares the generated initialiser.
static void InitArtwork() { Q_INIT_RESOURCE(tessaline_artwork); }

void InitArtworkResources()
{
    // A function-local static is initialised once, even with first calls from several threads, so
    // the resources are registered only on the first call.
    static const bool done = (InitArtwork(), true);
    (void)done;
}

namespace {

// The format is known. Left to detect it, the reader would load every
// installed image plugin to ask whether it reads the format too, which
// took longer than a short print job's drawing.
QImage ReadArtwork(const QString& path, const char* format)
{
    InitArtworkResources();
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage LoadResourceBitmap(int32_t id)
{
    return ReadArtwork(QStringLiteral(":/bitmaps/%1.bmp").arg(id), "BMP");
}

QImage LoadResourceMono(int32_t id)
{
    const QImage bitmap = LoadResourceBitmap(id);
    if (bitmap.isNull())
        return bitmap;
    QImage mono(bitmap.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            mono.setPixel(x, y, qGray(bitmap.pixel(x, y)) < 128 ? 0 : 1);
    return mono;
}

QImage KeyOutButtonFace(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb face = qRgb(192, 192, 192);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] | 0xFF000000u) == face)
                row[x] = 0;
    }
    return out;
}

QImage OutlinedForGround(const QImage& picture, const QColor& ground)
{
    if (ground.lightness() >= 128)
        return picture;
    const QImage in = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out = in.copy();
    const auto darkMark = [&in](int x, int y) {
        if (!in.valid(x, y))
            return false;
        const QRgb p = in.pixel(x, y);
        return qAlpha(p) >= 128 && qGray(p) < 128;
    };
    for (int y = 0; y < in.height(); ++y) {
        for (int x = 0; x < in.width(); ++x) {
            // Only fully transparent pixels can become rim, and darkMark reads the unmodified
            // copy, so white rim pixels never grow further rims.
            if (qAlpha(in.pixel(x, y)) != 0)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (darkMark(x + dx, y + dy))
                        out.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    return out;
}

QImage LoadResourceButtonImage(int32_t id)
{
    const QImage bitmap = LoadResourceBitmap(id);
    return bitmap.isNull() ? bitmap : KeyOutButtonFace(bitmap);
}

QImage LoadResourceIcon(int32_t id)
{
    const QImage icon = ReadArtwork(QStringLiteral(":/icons/%1.png").arg(id), "PNG");
    return icon.isNull() ? icon : icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool LoadResourceCursor(int32_t id, QImage* picture, QPoint* hotSpot)
{
    const QImage image = ReadArtwork(QStringLiteral(":/cursors/%1.png").arg(id), "PNG");
    if (image.isNull())
        return false;
    // A missing HotSpot text splits to one empty entry whose conversion fails, so the cursor is
    // refused; picture and hotSpot stay untouched on any refusal.
    const QStringList xy = image.text(QStringLiteral("HotSpot")).split(',');
    bool xOk = false;
    bool yOk = false;
    const QPoint spot(xy.value(0).toInt(&xOk), xy.value(1).toInt(&yOk));
    // A cursor without a hot spot inside it would point somewhere else.
    if (!xOk || !yOk || !image.rect().contains(spot))
        return false;
    *picture = image;
    *hotSpot = spot;
    return true;
}
