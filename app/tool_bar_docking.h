// Keeps the main window's tool bars in the window where a bar pulled out
// of it could never be docked again (see platform/compositor.h).
#pragma once

#include <Qt>
#include <vector>

class QMainWindow;
class QToolBar;

struct HomeDock {
    QToolBar* bar;
    Qt::ToolBarArea area;  // the side the bar is made on
};

// No bar can be pulled out any more, and one that floats (a state saved
// where it could) comes back to its side, on a row of its own, shown or
// hidden as it was.
void KeepToolBarsDocked(QMainWindow* window, const std::vector<HomeDock>& bars);
