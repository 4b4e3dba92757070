#pragma once

#include "engine/storage/Disk.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace SQLite {
class Database;
}

namespace Engine {

/// Small settings, flags, counters and time stamps by key, in one SQLite file in a folder. A key
/// holds one int, float or string; a value is on disk when the call that set it returns.
class Preferences {
public:
    static constexpr const char* FileName = "preferences.sqlite";

    /// Opens the store in `folder`, creating both when needed. A damaged file is logged, moved aside
    /// under a name never used before, and an empty store starts in its place.
    explicit Preferences(const std::filesystem::path& folder,
                         std::shared_ptr<Disk> disk = std::make_shared<Disk>());
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// A key that is absent, or holds a value of another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Each replaces the key's value, whatever its type, in a transaction of its own. A write that
    /// fails raises Error naming the key and the file, and the old value stays.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& Path() const { return path; }

private:
    void Open();
    /// Runs one change of the file, unless the disk refuses it.
    void Change(std::string_view what, const std::function<void()>& change);

    std::filesystem::path path;
    std::shared_ptr<Disk> disk;
    std::unique_ptr<SQLite::Database> database;
};

} // namespace Engine
