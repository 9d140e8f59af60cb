// A window the program would put along the bottom of the screen, where the
// compositor places the windows itself (see platform/compositor.h): it goes
// along the bottom of the main window instead, docked there the full width
// of it, where the compositor cannot put it over the card.
#pragma once

class QDockWidget;
class QWidget;

// Puts the window into a dock at the bottom of its owner, a main window,
// the given height, hidden; its title is the dock's. Null (and the window
// left as it is) when the owner is no main window.
QDockWidget* DockAtBottom(QWidget* window, int height);
