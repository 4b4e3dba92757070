#pragma once

// Content for a driven run: the built content with some configuration fields and scripts replaced,
// so that a test or a figure can play short chapters or a changed wallet on the real game.

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Verelta::Drive {

/// Chapter scripts by name ("Story0"), in place of the content's own.
using Scripts = std::map<std::string, std::string>;

/// The content built in `built`, in `folder`, with fields of its configuration files replaced:
/// {"WalletConfig": {"timeToAddTicketSec": 60}}, and with `scripts` (when given) as its only
/// scripts. Everything else is linked, not copied.
inline std::filesystem::path ContentWith(const std::filesystem::path& built,
                                         const std::filesystem::path& folder, const nlohmann::json& overrides,
                                         const Scripts& scripts = {}) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "config");
    for (auto& entry : std::filesystem::directory_iterator(built)) {
        auto name = entry.path().filename();
        if (name != "config" && (scripts.empty() || name != "scripts"))
            std::filesystem::create_symlink(entry.path(), folder / name);
    }
    if (!scripts.empty()) std::filesystem::create_directories(folder / "scripts");
    for (auto& [name, text] : scripts)
        std::ofstream(folder / "scripts" / (name + ".story")) << text;
    for (auto& entry : std::filesystem::directory_iterator(built / "config")) {
        auto config = nlohmann::json::parse(std::ifstream(entry.path()));
        if (auto found = overrides.find(entry.path().stem().string()); found != overrides.end())
            config.merge_patch(*found);
        std::ofstream(folder / "config" / entry.path().filename()) << config.dump(2);
    }
    return folder;
}

} // namespace Verelta::Drive
