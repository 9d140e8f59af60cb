#include "support/shared_folder.h"

#include <filesystem>
#include <sstream>
#include <vector>
#include <sys/stat.h>

#include "support/shell.h"

SharedFolder::SharedFolder()
{
    std::string pattern = "/tmp/tessaline-shared-XXXXXX";
    if (::mkdtemp(pattern.data()) && ::chmod(pattern.c_str(), 0755) == 0)
        path_ = pattern;
}

SharedFolder::~SharedFolder()
{
    if (path_.empty())
        return;
    std::error_code error;
    // Tests close folders to their other user; the owner opens them again.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            ::chmod(it->path().c_str(), 0755);
    std::filesystem::remove_all(path_, error);
}

namespace {

// The shared libraries the program loads from outside the system's own
// folders (a sanitizer build's layers), as the loader finds them now.
std::vector<std::string> OwnLibraries(const std::string& program)
{
    bool ok = false;
    std::istringstream lines(CommandOutput("ldd " + ShellQuoted(program) + " 2>/dev/null", &ok));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);) {
        const size_t arrow = line.find(" => /");
        if (arrow == std::string::npos)
            continue;
        std::string path = line.substr(arrow + 4);
        path = path.substr(0, path.find(" ("));
        if (path.rfind("/usr/", 0) != 0 && path.rfind("/lib", 0) != 0)
            found.push_back(path);
    }
    return found;
}

// A copy any user may run. A library may be a link instead where the
// folders allow it (a sanitizer build's are large): a test may change its
// copy of the program, never a library.
bool PlaceFile(const std::string& from, const std::string& to, bool mayLink)
{
    std::error_code error;
    std::filesystem::remove(to, error);
    error.clear();
    if (mayLink)
        std::filesystem::create_hard_link(from, to, error);
    if ((!mayLink || error) &&
        !std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error))
        return false;
    return ::chmod(to.c_str(), 0755) == 0;
}

}  // namespace

std::string SharedFolder::CopyProgram(const std::string& program) const
{
    const std::string name = std::filesystem::path(program).filename().string();
    const std::vector<std::string> libraries = OwnLibraries(program);
    if (libraries.empty())
        return PlaceFile(program, file(name), false) ? file(name) : std::string();
    // The program names its own libraries by where they lie in the build,
    // which may be a folder the other user cannot enter: they go beside the
    // copy, and the name returned starts it with them.
    const std::string libs = file("libs");
    std::error_code error;
    if (!std::filesystem::create_directory(libs, error) || ::chmod(libs.c_str(), 0755) != 0)
        return {};
    for (const std::string& library : libraries)
        if (!PlaceFile(library, libs + "/" + std::filesystem::path(library).filename().string(), true))
            return {};
    if (!PlaceFile(program, libs + "/" + name, false))
        return {};
    WriteFileBytes(file(name), "#!/bin/sh\nLD_LIBRARY_PATH=" + ShellQuoted(libs) + " exec " +
                                   ShellQuoted(libs + "/" + name) + " \"$@\"\n");
    return ::chmod(file(name).c_str(), 0755) == 0 ? file(name) : std::string();
}
