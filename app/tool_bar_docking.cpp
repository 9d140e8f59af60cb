/*
 * Stops each listed bar from floating, and docks any bar that is floating now on a new row at its
 * home area. Its shown or hidden state is read first and set again afterwards.
 */
#include "app/tool_bar_docking.h"

#include <QMainWindow>
#include <QToolBar>

void KeepToolBarsDocked(QMainWindow* window, const std::vector<HomeDock>& bars)
{
    for (const HomeDock& home : bars) {
        if (!home.bar)
            continue;
        home.bar->setFloatable(false);
        if (!home.bar->isFloating())
            continue;
        const bool hidden = home.bar->isHidden();
        window->addToolBarBreak(home.area);
        window->addToolBar(home.area, home.bar);
        home.bar->setHidden(hidden);
    }
}
