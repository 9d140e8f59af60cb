#include "platform/window_surface.h"

#include <algorithm>
#include <cmath>

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include "platform/dc.h"

namespace {

QSize SurfacePixels(const QSize& units, double ratio)
{
    // A unit partly on the screen still has its pixel.
    const QSize whole = units.expandedTo(QSize(1, 1));
    return QSize(int(std::ceil(whole.width() * ratio - 1e-9)), int(std::ceil(whole.height() * ratio - 1e-9)));
}

}  // namespace

double SurfacePixelRatio(const QPaintDevice* device)
{
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    return ratio == ratio ? std::clamp(ratio, 1.0, 8.0) : 1.0;
}

bool FitWindowSurface(QImage* surface, const QSize& units, double ratio)
{
    const QSize pixels = SurfacePixels(units, ratio);
    if (surface->size() == pixels && surface->devicePixelRatio() == ratio)
        return false;
    *surface = QImage(pixels, QImage::Format_RGB32);
    surface->setDevicePixelRatio(ratio);
    surface->fill(Qt::white);
    return true;
}

std::unique_ptr<Dc> WindowSurfaceDc(QImage* surface)
{
    std::unique_ptr<Dc> dc = Dc::ForImage(surface);
    if (dc)
        dc->setPixelRatio(surface->devicePixelRatio());
    return dc;
}

void PaintWithDc(QPainter* painter, const QRect& rect, const DcDrawing& draw, const QColor& fill)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QImage surface;
    FitWindowSurface(&surface, rect.size(), SurfacePixelRatio(painter->device()));
    if (fill != Qt::white)
        surface.fill(fill);
    {
        std::unique_ptr<Dc> dc = WindowSurfaceDc(&surface);
        draw(dc.get(), IntRect{0, 0, rect.width(), rect.height()});
    }
    // The image's ratio makes it cover the rectangle's units; at a ratio
    // that is not whole its last pixels reach a little past them.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->drawImage(rect.topLeft(), surface);
    painter->restore();
}
