// What the window system lets the program decide about its windows. A
// Wayland compositor places and stacks every window itself: a position
// asked for is not taken, a window cannot keep itself above the others,
// and a tool bar pulled out of its window floats where the program cannot
// tell where it is dropped, so it can never be docked again.
#pragma once

// True where the compositor, not the program, places the windows.
bool CompositorPlacesWindows();

// Tests play such a compositor on any platform.
void PretendCompositorPlacesWindows(bool pretend);
