#pragma once

#include "engine/storage/Disk.h"

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Game data, one file per identifier in a folder, each holding a JSON value encrypted and
/// authenticated with a key derived from a password. A save replaces its file atomically and keeps
/// the copy it replaced, when that one was good, as a backup; a damaged one is kept aside.
class SaveFiles {
public:
    /// The longest identifier, in UTF-8 bytes, that still makes a file name on every file system.
    static constexpr std::size_t MaxIdBytes = 100;

    SaveFiles(std::filesystem::path folder, std::string_view password,
              std::shared_ptr<Disk> disk = std::make_shared<Disk>());

    /// Raises Error naming the identifier when the value cannot be written; the old value then stays.
    void Save(std::string_view id, const nlohmann::json& value);
    /// Nothing when there is no save; raises Error naming the identifier when there is one that is
    /// damaged or was written with another password.
    std::optional<nlohmann::json> Load(std::string_view id) const;
    /// The value that the last save replaced.
    std::optional<nlohmann::json> LoadBackup(std::string_view id) const;
    bool Exists(std::string_view id) const;
    /// Removes the save and its backup.
    void Delete(std::string_view id);
    /// Removes every save and backup of this store, and nothing else in the folder. Damaged files
    /// that were moved aside stay, for a person to look at.
    void DeleteAll();
    /// Moves a damaged save out of the way, to a name never used before, and returns that name. Its
    /// backup stays where LoadBackup finds it.
    std::filesystem::path MoveAside(std::string_view id);

    /// The file of a save: the UTF-8 bytes of the identifier in hex, so that no identifier can name
    /// a path of its own. Raises PreconditionError for an empty or overlong identifier.
    std::filesystem::path PathOf(std::string_view id) const;

private:
    std::optional<nlohmann::json> Read(std::string_view id, const std::filesystem::path& file) const;
    std::string Seal(std::string_view id, std::string_view text) const;
    std::optional<std::string> Open(std::string_view id, std::string_view sealed) const;

    std::filesystem::path folder;
    std::array<unsigned char, 32> key{};
    std::shared_ptr<Disk> disk;
};

} // namespace Engine
