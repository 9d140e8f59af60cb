/*
 * Checks DisplayMissing, which decides from the environment and the command line whether the
 * chosen Qt platform needs a display server that is not there. Each case builds an Environment
 * whose map is the whole environment, so only the variables it names exist. The second test binds
 * a real Unix socket in a temporary runtime directory, showing that a Wayland platform counts the
 * compositor's default socket there as its display.
 */
#include "app/window_system.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

#include "support/temp_dir.h"

namespace {

// The environment of one case: only the variables it names are set.
struct Environment {
    std::map<std::string, std::string> values;
    bool Missing(const std::vector<std::string>& arguments = {}) const
    {
        return DisplayMissing(
            [this](const char* name) -> const char* {
                const auto it = values.find(name);
                // Names absent from the map give nullptr, as getenv does for unset variables; the
                // pointer stays valid while the map entry lives.
                return it == values.end() ? nullptr : it->second.c_str();
            },
            arguments);
    }
};

TEST(WindowSystem, AnX11OrWaylandPlatformNeedsItsDisplayAndTheOthersNone)
{
    EXPECT_TRUE(Environment{}.Missing());
    // Variables that are set but empty count as no display.
    EXPECT_TRUE((Environment{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}}.Missing()));
    EXPECT_FALSE((Environment{{{"DISPLAY", ":0"}}}.Missing()));
    EXPECT_FALSE((Environment{{{"WAYLAND_DISPLAY", "wayland-1"}}}.Missing()));
    EXPECT_FALSE((Environment{{{"WAYLAND_SOCKET", "5"}}}.Missing()));

    // Platforms that draw without a server never miss one, also as the fallback after "wayland".
    for (const char* own : {"offscreen", "minimal", "vnc:size=800x600", "eglfs", "wayland;offscreen"})
        EXPECT_FALSE((Environment{{{"QT_QPA_PLATFORM", own}}}.Missing())) << own;
    for (const char* server : {"xcb", "wayland", "wayland-egl", "wayland;xcb", ";xcb", ""})
        EXPECT_TRUE((Environment{{{"QT_QPA_PLATFORM", server}}}.Missing())) << server;

    // Qt takes the command line's platform over the environment's.
    EXPECT_FALSE((Environment{{{"QT_QPA_PLATFORM", "xcb"}}}.Missing({"-platform", "offscreen"})));
    // The first argument is the program's name, so "-platform" is still read as the option.
    EXPECT_TRUE((Environment{{{"QT_QPA_PLATFORM", "offscreen"}}}.Missing({"a.lqx", "-platform", "xcb"})));
    // A "-platform" with no value leaves the environment's choice, here none, which needs a
    // display.
    EXPECT_TRUE(Environment{}.Missing({"-platform"}));
}

TEST(WindowSystem, AWaylandPlatformFindsTheCompositorsDefaultSocket)
{
    TempDir runtime;
    Environment wayland{{{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", runtime.path()}}};
    Environment session{{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", runtime.path()}}};
    Environment x11{{{"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime.path()}}};
    EXPECT_TRUE(wayland.Missing());

    // A plain file by that name is no compositor.
    FILE* plain = std::fopen(runtime.file("wayland-0").c_str(), "w");
    ASSERT_TRUE(plain);
    std::fclose(plain);
    EXPECT_TRUE(wayland.Missing());
    std::remove(runtime.file("wayland-0").c_str());

    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = runtime.file("wayland-0");
    // sun_path must hold the path and its terminating NUL, or bind would see a cut path.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_FALSE(wayland.Missing());
    EXPECT_FALSE(session.Missing());
    // X11 does not look there.
    EXPECT_TRUE(x11.Missing());
    close(listener);
}

}  // namespace
