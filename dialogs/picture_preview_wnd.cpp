/*
 * Loads the file under the open dialog's cursor into one DIB for preview and paints it scaled to
 * fit. LoadPicture picks the loader by extension. Windows and Enhanced Metafiles are rendered once
 * to a bitmap. JPEG, PNG, ICO and TIFF go first to the program's own decoder, and other files,
 * plus JPEG, PNG or ICO the decoder rejects, go to the imaging library. kind_ records what was
 * loaded, and picture_ holds the single handle until the next load, FreePicture or destruction.
 */
#include "dialogs/picture_preview_wnd.h"

#include <algorithm>

#include <QFileInfo>
#include <QPainter>

#include "foundation/int_math.h"
#include "foundation/scoped_wait_cursor.h"
#include "graphics/dib_draw.h"
#include "graphics/dib_image.h"
#include "graphics/dib_imaging.h"
#include "graphics/imaging_bitmap.h"
#include "graphics/metafile.h"
#include "platform/dc.h"
#include "platform/window_surface.h"

namespace {

QString UpperExtension(const std::string& path)
{
    return QFileInfo(QString::fromLocal8Bit(path.c_str())).suffix().toUpper();
}

}  // namespace

CPicturePreviewWnd::CPicturePreviewWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picturePreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CPicturePreviewWnd::~CPicturePreviewWnd() { FreePicture(); }

void CPicturePreviewWnd::FreePicture()
{
    if (kind_ == kPreviewBitmap || kind_ == kPreviewMetafile || picture_)
        DibHandleFree(&picture_);
    // kind_ returns to nothing in every case, so Draw shows the blank panel until the next load.
    kind_ = kPreviewNothing;
}

void CPicturePreviewWnd::SetPicture(DibHandle picture)
{
    // An empty picture is released, and the current one is kept.
    if (DibHandleIsEmpty(picture)) {
        DibHandleFree(&picture);
        return;
    }
    FreePicture();
    picture_ = picture;
    kind_ = kPreviewBitmap;
}

void CPicturePreviewWnd::LoadPicture(const std::string& path)
{
    // The previous picture goes first, so a file that fails to load leaves the panel blank rather
    // than showing the last file.
    FreePicture();
    ScopedWaitCursor wait;
    const QString extension = UpperExtension(path);
    // With the picture-mode switch off, as for card documents, nothing is read.
    if (!Switch(kPreviewPictureModeOffset))
        return;
    if (extension == QLatin1String("WMF") || extension == QLatin1String("EMF")) {
        LoadMetafile(path);
        return;
    }
    // Stays -1 for any other extension, which goes straight to the imaging library.
    int32_t type = -1;
    if (extension == QLatin1String("JPEG") || extension == QLatin1String("JPG"))
        type = kPictureJpeg;
    else if (extension == QLatin1String("PNG"))
        type = kPicturePng;
    else if (extension == QLatin1String("ICO"))
        type = kPictureIco;
    else if (extension == QLatin1String("TIF") || extension == QLatin1String("TIFF"))
        type = kPictureTiff;
    if (type >= 0 && LoadOwnDecoder(path, type))
        return;
    // A picture too large to show is not handed to a reader that would
    // hold it whole.
    if (type == kPictureTiff)
        return;
    LoadThroughImaging(path);
}

void CPicturePreviewWnd::LoadMetafile(const std::string& path)
{
    EnhMetafile metafile = MetafileLoadByExtension(path.c_str());
    if (!metafile)
        return;
    picture_ = DibHandleNew();
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    MetafileGetFrameSize(metafile, &frameWidth, &frameHeight, 0);
    // The bitmap is made once, at the size that fits the window now;
    // painting only stretches it.
    if (picture_ && frameWidth > 0 && frameHeight > 0) {
        // For a 200x150 window and a 1000x500 frame the scale is min(0.2, 0.3) = 0.2, so a 200x100
        // bitmap is made.
        const double scale = std::min(double(width()) / frameWidth, double(height()) / frameHeight);
        std::unique_ptr<Dc> reference = Dc::ForMeasuring();
        MetafileToDib(metafile, reference.get(), TruncToInt32(frameWidth * scale), TruncToInt32(frameHeight * scale),
                      picture_);
    }
    // kind_ is set even when no bitmap was rendered, the case that Draw's emptiness test handles.
    kind_ = kPreviewMetafile;
    DeleteEnhMetaFile(metafile);
}

bool CPicturePreviewWnd::LoadOwnDecoder(const std::string& path, int32_t type)
{
    CDibImage image(path.c_str(), type);
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    DibHandle h = DibHandleNew();
    if (!h)
        return false;
    const uint32_t size = image.GetPackedSize();
    // Detach hands the decoded block to the handle. If adoption fails, the handle is freed and
    // false sends the caller on to the imaging library, except for TIFF.
    if (DibHandleAdoptBlock(h, image.Detach(), size) != 0) {
        DibHandleFree(&h);
        return false;
    }
    picture_ = h;
    kind_ = kPreviewBitmap;
    return true;
}

void CPicturePreviewWnd::LoadThroughImaging(const std::string& path)
{
    ImagingFileInfo info;
    if (!ImagingBitmap::ReadFileInfo(path, &info))
        return;
    // kind_ marks a bitmap as soon as the file is recognised, but Draw also needs picture_ set, so
    // a failed load still paints blank.
    kind_ = kPreviewBitmap;
    ImagingBitmap bitmap;
    if (!bitmap.LoadFile(path, info))
        return;
    picture_ = DibHandleNew();
    // On a failed allocation or conversion, the library bitmap is released and the handle freed,
    // so nothing half-converted is shown.
    if (!picture_ || DibHandleFromSdkBitmap(picture_, &bitmap, true) != 0) {
        bitmap.Release();
        DibHandleFree(&picture_);
    }
}

void CPicturePreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintWithDc(&painter, rect(), [this](Dc* dc, const IntRect&) { Draw(dc); });
}

void CPicturePreviewWnd::Draw(Dc* dc)
{
    const IntRect client{0, 0, width(), height()};
    const bool drawable = (picture_ && kind_ == kPreviewBitmap) || kind_ == kPreviewMetafile;
    // A metafile that could not be rendered leaves an empty picture.
    if (!drawable || !Switch(kPreviewShowOffset) || DibHandleIsEmpty(picture_)) {
        // With nothing to show, or the "Show preview" box off, the panel shows only the button
        // colour; a picture gets the base colour around it.
        dc->fillRect(client, Brush::Solid(FromQColor(palette().color(QPalette::Button))));
        return;
    }
    dc->fillRect(client, Brush::Solid(FromQColor(palette().color(QPalette::Base))));
    const int32_t bitmapWidth = DibHandleWidth(picture_);
    const int32_t bitmapHeight = DibHandleHeight(picture_);
    if (bitmapWidth <= 0 || bitmapHeight <= 0)
        return;
    // For a 180x160 window and a 360x240 bitmap the scale is min(0.5, 0.667) = 0.5. That gives
    // 180x120 at (0, 20) and the target {2, 22, 177, 137}.
    const double scale = std::min(double(client.right) / bitmapWidth, double(client.bottom) / bitmapHeight);
    const int32_t targetWidth = TruncToInt32(bitmapWidth * scale);
    const int32_t targetHeight = TruncToInt32(bitmapHeight * scale);
    const int32_t left = (client.right - targetWidth) / 2;
    const int32_t top = (client.bottom - targetHeight) / 2;
    // 2 pixels in on every side; the drawing takes right and bottom as the
    // last pixels covered.
    const IntRect target{left + 2, top + 2, left + targetWidth - 2 - 1, top + targetHeight - 2 - 1};
    DibHandleDraw(dc, picture_, target, SRCCOPY);
}
