/*
 * Moves a window into a closable, bottom-only dock of its parent main window at the given height,
 * leaving the dock hidden for the caller to show.
 */
#include "app/bottom_dock.h"

#include <QDockWidget>
#include <QMainWindow>

QDockWidget* DockAtBottom(QWidget* window, int height)
{
    auto* main = qobject_cast<QMainWindow*>(window->parentWidget());
    if (!main)
        return nullptr;
    auto* dock = new QDockWidget(window->windowTitle(), main);
    dock->setObjectName(window->windowTitle());
    // It could no more be docked again than a tool bar could.
    dock->setFeatures(QDockWidget::DockWidgetClosable);
    dock->setAllowedAreas(Qt::BottomDockWidgetArea);
    // Drops the top-level flag so the window lives inside the dock.
    window->setWindowFlags(Qt::Widget);
    dock->setWidget(window);
    window->show();
    main->addDockWidget(Qt::BottomDockWidgetArea, dock);
    main->resizeDocks({dock}, {height}, Qt::Vertical);
    dock->hide();
    return dock;
}
