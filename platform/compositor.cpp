/*
 * Answers whether the compositor places windows: true on any platform whose Qt name starts with
 * wayland, or while a test pretends.
 */
#include "platform/compositor.h"

#include <QGuiApplication>

namespace {

bool g_pretend = false;

}  // namespace

bool CompositorPlacesWindows()
{
    return g_pretend || QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void PretendCompositorPlacesWindows(bool pretend) { g_pretend = pretend; }
