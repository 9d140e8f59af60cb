// The images windows paint from, made at the pixels of the screen they show
// on: at a scale of 2 each unit of the window is 2 x 2 pixels of its image
// (at 1.5, three pixels span two units),
// so text, lines and barcodes are drawn at the screen's own pixels, while
// whoever draws through the image's Dc still counts in the window's units.
// At a ratio of 1 the image and the drawing are what they were without one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QColor>
#include <QImage>

#include "foundation/int_geometry.h"

class Dc;
class QPaintDevice;
class QPainter;
class QRect;

// Screen pixels a unit of the device (a window, or what a painter is on),
// as the screen has it, fraction and all (1.25, 1.5), at least 1: an image
// made at a rounded ratio would be stretched or shrunk on the screen.
double SurfacePixelRatio(const QPaintDevice* device);

// Makes *surface a white image of that many window units at that ratio,
// unless it is one already; says whether it made it. A window keeps such an
// image and calls this as its size or its screen changes.
bool FitWindowSurface(QImage* surface, const QSize& units, double ratio);

// A Dc on an image made at a ratio, counting in the window's units.
std::unique_ptr<Dc> WindowSurfaceDc(QImage* surface);

// Draws through a Dc over an image of the rectangle's size (the rectangle
// at 0,0), made at the ratio of the painter's device and filled first, and
// shows it at the rectangle.
using DcDrawing = std::function<void(Dc* dc, const IntRect& rect)>;
void PaintWithDc(QPainter* painter, const QRect& rect, const DcDrawing& draw, const QColor& fill = Qt::white);
