#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Application;
}

namespace Verelta {

/// Where a run keeps and finds its files.
struct Folders {
    std::filesystem::path data;
    std::filesystem::path content;
    std::filesystem::path cloud;
};

/// The folders from the command line's choices and the environment: the data folder is the user's
/// XDG data folder unless given, the content folder lies beside the executable unless given.
/// Raises an Error that names the path when content is missing or data is not writable.
Folders ResolveFolders(const std::optional<std::filesystem::path>& data,
                       const std::optional<std::filesystem::path>& content,
                       const std::optional<std::filesystem::path>& cloud);

/// Assembles the game on an application: its services (the cloud in `folders.cloud`), its scenes,
/// and opens the first one.
void Assemble(Engine::Application& application, const Folders& folders);

/// The pictures of the scene that a run opens in: a program decodes them ahead, while its window
/// opens (`Engine::PicturesAhead`).
std::vector<std::string> FirstScenePictures();

/// The name of the scene a run opens in.
inline constexpr const char* FirstScene = "Loading Screen";

} // namespace Verelta
