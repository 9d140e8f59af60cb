#include "platform/window_surface.h"

#include <algorithm>

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include "platform/dc.h"

int32_t WholePixelRatio(const QPaintDevice* device)
{
    return device ? std::max(1, qRound(device->devicePixelRatioF())) : 1;
}

bool FitWindowSurface(QImage* surface, const QSize& units, int32_t ratio)
{
    const QSize pixels = units.expandedTo(QSize(1, 1)) * ratio;
    if (surface->size() == pixels && qRound(surface->devicePixelRatio()) == ratio)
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
        dc->setPixelRatio(qRound(surface->devicePixelRatio()));
    return dc;
}

void PaintWithDc(QPainter* painter, const QRect& rect, const DcDrawing& draw, const QColor& fill)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QImage surface;
    FitWindowSurface(&surface, rect.size(), WholePixelRatio(painter->device()));
    if (fill != Qt::white)
        surface.fill(fill);
    {
        std::unique_ptr<Dc> dc = WindowSurfaceDc(&surface);
        draw(dc.get(), IntRect{0, 0, rect.width(), rect.height()});
    }
    // The image's ratio makes it cover the rectangle's units.
    painter->drawImage(rect.topLeft(), surface);
}
