#include "app/window_system.h"

#include <sys/stat.h>

const char* const kNoDisplayMessage =
    "tessaline: needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set)\n";

namespace {

bool IsSet(const EnvironmentLookup& environment, const char* name)
{
    const char* value = environment(name);
    return value && *value;
}

// The platform named on the command line ("-platform NAME", as Qt reads
// it), else by QT_QPA_PLATFORM; empty when neither names one.
std::string ChosenPlatform(const EnvironmentLookup& environment, const std::vector<std::string>& arguments)
{
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return arguments[i + 1];
    const char* value = environment("QT_QPA_PLATFORM");
    return value ? value : "";
}

bool IsWayland(const std::string& name) { return name.rfind("wayland", 0) == 0; }

// Only X11 and Wayland want a display server; a list ("wayland;xcb") wants
// one when each of its platforms does.
bool WantsDisplayServer(const std::string& platforms, bool* triesWayland)
{
    bool wants = true;
    size_t start = 0;
    while (start <= platforms.size()) {
        size_t end = platforms.find(';', start);
        if (end == std::string::npos)
            end = platforms.size();
        // What follows a colon are the platform's options.
        const std::string entry = platforms.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty()) {
            *triesWayland = *triesWayland || IsWayland(name);
            wants = wants && (name == "xcb" || IsWayland(name));
        }
        start = end + 1;
    }
    return wants;
}

bool IsSocket(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

bool DisplayMissing(const EnvironmentLookup& environment, const std::vector<std::string>& arguments)
{
    std::string platform = ChosenPlatform(environment, arguments);
    bool triesWayland = false;
    if (!WantsDisplayServer(platform, &triesWayland))
        return false;
    if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY") || IsSet(environment, "WAYLAND_SOCKET"))
        return false;
    // A Wayland session's platform connects to the default socket
    // (wayland-0) when WAYLAND_DISPLAY does not name another.
    const char* session = environment("XDG_SESSION_TYPE");
    triesWayland = triesWayland || (platform.empty() && session && std::string(session) == "wayland");
    const char* runtime = environment("XDG_RUNTIME_DIR");
    return !(triesWayland && runtime && *runtime && IsSocket(std::string(runtime) + "/wayland-0"));
}
