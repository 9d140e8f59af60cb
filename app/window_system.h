// Whether the program has a window system to show itself on. Without one
// (a login over SSH, a console) Qt would end the program with an abort and
// a message about reinstalling it; the program says what it needs instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Reads an environment variable: null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// True when the platform Qt would choose needs a display server (X11 or
// Wayland) and none is named: DISPLAY, WAYLAND_DISPLAY, WAYLAND_SOCKET, or
// the compositor's default socket for a Wayland platform. A platform of
// its own (offscreen, minimal, vnc, eglfs, linuxfb...) chosen through
// QT_QPA_PLATFORM or "-platform" needs none. The arguments are the
// program's, without its name.
bool DisplayMissing(const EnvironmentLookup& environment, const std::vector<std::string>& arguments);

// The one line said on standard error when the display is missing.
extern const char* const kNoDisplayMessage;
