/*
 * Settles the folders of a run, taking an explicit choice over its default. Data is resolved
 * first, because the default cloud file lies inside it, and the folder is created when absent. All
 * three paths come out absolute, so they hold if the working directory changes later.
 */
#include "app/Launch.h"

#include "engine/base/Error.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace Verelta {
namespace {

// When the link cannot be read, the working directory stands in for the program's folder.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

std::filesystem::path DefaultDataFolder() {
    // An empty variable counts as unset: with XDG_DATA_HOME empty and HOME at /home/a, this gives
    // /home/a/.local/share/verelta.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "verelta";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "verelta";
    throw Engine::Error("No data folder: set XDG_DATA_HOME or HOME, or pass --data DIR");
}

void RequireWritable(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder) || ::access(folder.c_str(), W_OK) != 0)
        throw Engine::Error(fmt::format("The data folder {} is not writable", folder.string()));
}

} // namespace

Folders ResolveFolders(const std::optional<std::filesystem::path>& data,
                       const std::optional<std::filesystem::path>& content,
                       const std::optional<std::filesystem::path>& cloud) {
    Folders folders;
    folders.data = std::filesystem::absolute(data.value_or(DefaultDataFolder()));
    RequireWritable(folders.data);
    folders.content = std::filesystem::absolute(content.value_or(ExecutableFolder() / "content"));
    if (!std::filesystem::is_directory(folders.content))
        throw Engine::Error(
            fmt::format("Missing content: {} (build it, or pass --content DIR)", folders.content.string()));
    folders.cloud = std::filesystem::absolute(cloud.value_or(folders.data / "cloud.sqlite"));
    return folders;
}

} // namespace Verelta
