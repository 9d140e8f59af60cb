/*
 * Shows a backdrop picture with an optional template overlay on it, each either a DIB or an
 * enhanced metafile, in a child window that takes a placeholder's place. Each setter frees the
 * layer it replaces, takes ownership of what it is given, records the picture's nominal size and
 * draws at once into the off-screen canvas_ through PaintNow. Draw fits the nominal size into the
 * window, centred, with an optional frame and shadow depending on mode_, and paintEvent copies
 * canvas_ onto the window. The background is drawn first and the overlay over it, through its mask
 * when one could be made.
 */
#include "wizard/wizard_preview_wnd.h"

#include <algorithm>
#include <memory>

#include <QPainter>

#include "dialogs/object_dialog_kit.h"
#include "graphics/dib_derived.h"
#include "graphics/dib_draw.h"
#include "graphics/metafile.h"
#include "platform/dc.h"
#include "platform/gdi_types.h"
#include "platform/window_surface.h"

CWizardPreviewWnd::CWizardPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Wizard Preview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CWizardPreviewWnd::~CWizardPreviewWnd()
{
    FreeBackground();
    FreeOverlay();
}

int32_t CWizardPreviewWnd::CreateOver(QWidget* placeholder, int32_t childId)
{
    // Returns 1 when the placeholder's place can't be taken, and the placeholder then stays shown.
    if (!TakePlaceholderPlace(this, placeholder))
        return 1;
    childId_ = childId;
    setObjectName(QStringLiteral("wizardPreview%1").arg(childId));
    placeholder->hide();
    return 0;
}

bool CWizardPreviewWnd::HasBackground() const
{
    // Only the kind last set counts: a DIB left over is not looked at while the background is a
    // metafile.
    return backgroundIsMetafile_ ? backgroundMetafile_ != nullptr : (background_ && !DibHandleIsEmpty(background_));
}

bool CWizardPreviewWnd::HasOverlay() const
{
    return overlayIsMetafile_ ? overlayMetafile_ != nullptr : (overlay_ && !DibHandleIsEmpty(overlay_));
}

void CWizardPreviewWnd::FreeBackground()
{
    DibHandleFree(&background_);
    if (backgroundMetafile_)
        DeleteEnhMetaFile(backgroundMetafile_);
    backgroundMetafile_ = nullptr;
}

void CWizardPreviewWnd::FreeOverlay()
{
    DibHandleFree(&overlay_);
    DibHandleFree(&overlayMask_);
    if (overlayMetafile_)
        DeleteEnhMetaFile(overlayMetafile_);
    overlayMetafile_ = nullptr;
}

bool CWizardPreviewWnd::TakeSize(bool empty, int32_t width, int32_t height)
{
    // An empty picture or a size below 1 keeps the earlier nominal size; the return tells whether
    // the aspect changed, e.g. 200 by 100 after 100 by 100 changes it from 1.0 to 2.0.
    if (empty || width < 1 || height < 1)
        return false;
    const double aspect = double(width) / double(height);
    const bool changed = aspect != aspect_;
    nominalWidth_ = width;
    nominalHeight_ = height;
    aspect_ = aspect;
    return changed;
}

int32_t CWizardPreviewWnd::SetBackground(DibHandle dib, int32_t width, int32_t height)
{
    const bool empty = !dib || DibHandleIsEmpty(dib);
    // Clearing a background that is already empty frees the handle and draws nothing.
    if (empty && !HasBackground()) {
        DibHandleFree(&dib);
        return 0;
    }
    FreeBackground();
    if (empty)
        DibHandleFree(&dib);
    background_ = dib;
    backgroundIsMetafile_ = false;
    const bool reshaped = TakeSize(empty, width, height);
    // A changed aspect or a removed picture needs the whole window erased, since the new picture
    // won't cover the old one's area.
    PaintNow(reshaped || empty);
    return 0;
}

int32_t CWizardPreviewWnd::SetBackgroundMetafile(EnhMetafile metafile, int32_t width, int32_t height)
{
    const bool empty = metafile == nullptr;
    if (empty && !HasBackground())
        return 0;
    FreeBackground();
    backgroundMetafile_ = metafile;
    backgroundIsMetafile_ = true;
    const bool reshaped = TakeSize(empty, width, height);
    PaintNow(reshaped || empty);
    return 0;
}

int32_t CWizardPreviewWnd::SetBackdrop(Handle data, bool isMetafile, int32_t width, int32_t height)
{
    if (isMetafile) {
        EnhMetafile metafile = nullptr;
        // A conversion that fails is treated as no metafile, which clears the background.
        if (data && MetafileFromHandle(&metafile, data) != 0)
            metafile = nullptr;
        // A negative width or height means the size is taken from the picture itself: the
        // metafile's frame size, or the DIB's width and height.
        if ((width < 0 || height < 0) && metafile)
            MetafileGetFrameSize(metafile, &width, &height, 0);
        // The handle is freed once converted; the metafile is what is kept.
        HandleFree(data);
        return SetBackgroundMetafile(metafile, width, height);
    }
    DibHandle dib = data;
    if (width < 0 || height < 0) {
        const bool empty = !dib || DibHandleIsEmpty(dib);
        width = empty ? -1 : DibHandleWidth(dib);
        height = empty ? -1 : DibHandleHeight(dib);
    }
    return SetBackground(dib, width, height);
}

int32_t CWizardPreviewWnd::SetOverlay(DibHandle dib, int32_t width, int32_t height)
{
    const bool empty = !dib || DibHandleIsEmpty(dib);
    if (empty && !HasOverlay()) {
        DibHandleFree(&dib);
        return 0;
    }
    FreeOverlay();
    if (empty) {
        DibHandleFree(&dib);
    } else {
        overlay_ = dib;
        // The mask is made against white; if it can't be made the overlay is drawn without one.
        overlayMask_ = DibHandleNew();
        // Without a mask the overlay would hide the backdrop whole.
        if (overlayMask_ && DibHandleMakeMask(overlay_, overlayMask_, kWhite) != 0)
            DibHandleFree(&overlayMask_);
    }
    overlayIsMetafile_ = false;
    const bool reshaped = TakeSize(empty, width, height);
    PaintNow(reshaped || empty);
    return 0;
}

int32_t CWizardPreviewWnd::SetOverlayMetafile(EnhMetafile metafile, int32_t width, int32_t height)
{
    const bool empty = metafile == nullptr;
    if (empty && !HasOverlay())
        return 0;
    FreeOverlay();
    overlayMetafile_ = metafile;
    overlayIsMetafile_ = true;
    const bool reshaped = TakeSize(empty, width, height);
    PaintNow(reshaped || empty);
    return 0;
}

int32_t CWizardPreviewWnd::SetOverlayFromHandle(Handle bits, int32_t width, int32_t height)
{
    if (!bits)
        return SetOverlayMetafile(nullptr, width, height);
    EnhMetafile metafile = nullptr;
    const int32_t err = MetafileFromHandle(&metafile, bits);
    HandleFree(bits);
    // A handle that can't be converted is freed and 1 returned, leaving the current overlay as it
    // is.
    if (err != 0 || !metafile)
        return 1;
    return SetOverlayMetafile(metafile, width, height);
}

IntRect CWizardPreviewWnd::FittedRect(int32_t clientWidth, int32_t clientHeight) const
{
    // A picture that fits the window is shown at its nominal size, centred: 100 by 50 in a 300 by
    // 200 window gives (100, 75, 200, 125).
    if (nominalWidth_ > 1 && nominalHeight_ > 1 && nominalWidth_ <= clientWidth && nominalHeight_ <= clientHeight) {
        const int32_t w = int32_t(nominalWidth_);
        const int32_t h = int32_t(nominalHeight_);
        const int32_t x = (clientWidth - w) / 2;
        const int32_t y = (clientHeight - h) / 2;
        return IntRect{x, y, x + w, y + h};
    }
    // Otherwise it is scaled to the window at its aspect: 400 by 100 in 300 by 200 gives aspect 4,
    // 300 by 75, placed at (0, 62, 300, 137).
    const double aspect = (nominalWidth_ > 0 && nominalHeight_ > 0) ? nominalWidth_ / nominalHeight_ : 1.0;
    int32_t w = clientWidth;
    int32_t h = int32_t(double(clientWidth) / aspect);
    if (h > clientHeight) {
        h = clientHeight;
        w = int32_t(double(clientHeight) * aspect);
    }
    const int32_t x = (clientWidth - w) / 2;
    const int32_t y = (clientHeight - h) / 2;
    return IntRect{x, y, x + w, y + h};
}

IntRect CWizardPreviewWnd::PictureRect(int32_t clientWidth, int32_t clientHeight) const
{
    if (mode_ == kWizPreviewPlain)
        return IntRect{0, 0, clientWidth, clientHeight};
    IntRect r = FittedRect(clientWidth, clientHeight);
    if (mode_ == kWizPreviewShadowed) {
        // The shadowed mode leaves 4 pixels on the right and bottom for the shadow and keeps the
        // top-left corner.
        r.left += 2 - 2;
        r.top += 2 - 2;
        r.right -= 2 + 2;
        r.bottom -= 2 + 2;
    }
    // A picture as wide (or as tall) as the window keeps its frame line
    // inside it, where it is seen.
    r.left = std::max(r.left, 1);
    r.top = std::max(r.top, 1);
    r.right = std::min(r.right, clientWidth - 1);
    r.bottom = std::min(r.bottom, clientHeight - 1);
    return r;
}

void CWizardPreviewWnd::Draw(Dc* dc, const IntRect& client, bool erase)
{
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    if (erase) {
        // The erase colour follows the mode: the button colour when shadowed, the base colour
        // otherwise.
        const QPalette::ColorRole role = mode_ == kWizPreviewShadowed ? QPalette::Button : QPalette::Base;
        dc->fillRect(client, Brush::Solid(PaletteColour(this, role)));
    }
    const bool showing = HasBackground() || HasOverlay();
    IntRect picture = PictureRect(width, height);
    IntRect frame = picture;
    if (mode_ == kWizPreviewShadowed && showing) {
        const IntRect shadow{picture.left + 4, picture.top + 4, picture.right + 4, picture.bottom + 4};
        const Brush black = Brush::Solid(kBlack);
        // The part of the shifted rectangle that the picture leaves: a
        // strip down the right and one along the bottom.
        dc->fillRect(IntRect{picture.right, shadow.top, shadow.right, shadow.bottom}, black);
        dc->fillRect(IntRect{shadow.left, picture.bottom, picture.right, shadow.bottom}, black);
        // With a shadow the frame is drawn one pixel further to the right and bottom.
        frame.right += 1;
        frame.bottom += 1;
    }
    if (!showing)
        return;
    // Metafiles, and overlays with no background, are drawn on white, since they don't cover their
    // whole rectangle.
    if (backgroundIsMetafile_ || (!HasBackground() && HasOverlay()))
        dc->fillRect(picture, Brush::Solid(kWhite));
    if (mode_ != kWizPreviewPlain)
        dc->frameRect(IntRect{frame.left - 1, frame.top - 1, frame.right + 1, frame.bottom + 1}, Brush::Solid(kBlack));
    // DIB drawing takes the rectangle with its right and bottom included.
    const IntRect inclusive{picture.left, picture.top, picture.right - 1, picture.bottom - 1};
    if (!backgroundIsMetafile_ && HasBackground())
        DibHandleDraw(dc, background_, inclusive, SRCCOPY);
    else if (backgroundIsMetafile_ && backgroundMetafile_)
        PlayMetafile(dc, backgroundMetafile_, picture);
    if (!overlayIsMetafile_ && HasOverlay())
        DibHandleDrawTransparent(dc, overlay_, overlayMask_, inclusive, overlayMask_ != nullptr);
    else if (overlayIsMetafile_ && overlayMetafile_)
        PlayMetafile(dc, overlayMetafile_, picture);
}

void CWizardPreviewWnd::PaintNow(bool erase)
{
    // A new size, or a screen of another scale, needs a new canvas.
    if (FitWindowSurface(&canvas_, size(), SurfacePixelRatio(this)))
        erase = true;
    // eraseCount_ counts the paints that erased the window.
    if (erase)
        ++eraseCount_;
    {
        std::unique_ptr<Dc> dc = WindowSurfaceDc(&canvas_);
        // The drawing surface is kept at least 1 by 1 for a window of zero size.
        Draw(dc.get(), IntRect{0, 0, std::max(1, width()), std::max(1, height())}, erase);
    }
    // The canvas is ready; update() schedules the paintEvent that copies it to the window.
    update();
}

void CWizardPreviewWnd::paintEvent(QPaintEvent*)
{
    // A canvas whose size no longer fits the window is redrawn whole before it is copied.
    if (FitWindowSurface(&canvas_, size(), SurfacePixelRatio(this)))
        PaintNow(true);
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void CWizardPreviewWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize changes the fitted rectangle, so the canvas is erased and redrawn.
    PaintNow(true);
}
