#pragma once

#include "game/core/Singleton.h"
#include "game/util/JsonUtils.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {
class SaveFiles;
}

namespace Verelta {

/// The save store: one encoded file a value, by identifier, written and read at once. An unreadable
/// file is never saved over: its last good copy is read instead, or, with none, it is moved aside
/// and read as absent.
class SaveLoadData final : public AutoCleanupSingleton<SaveLoadData> {
public:
    /// `encodePassword`: the build's setting that every file is encoded with.
    explicit SaveLoadData(std::string encodePassword);
    ~SaveLoadData() override;

    const std::string EncodePassword;

    template <typename T>
    void Save(std::string_view identifier, const T& value) {
        Write(identifier, nlohmann::json(value));
    }

    template <typename T>
    T Load(std::string_view identifier, T defaultValue) {
        TryLoad(identifier, defaultValue);
        return defaultValue;
    }

    /// Reads the value into `value` and yields true when there is one; else leaves it as it is.
    template <typename T>
    bool TryLoad(std::string_view identifier, T& value) {
        return Read(identifier, [&](const nlohmann::json& json) {
            if constexpr (std::is_same_v<T, int>)
                value = JsonUtils::ReadInt(json); // a count out of range is unreadable, not wrapped
            else
                value = json.get<T>();
        });
    }

    bool Exists(std::string_view identifier) const;
    void Delete(std::string_view identifier);
    /// Deletes every save file (the preferences stay).
    void DeleteSaves();
    /// Stores the offline time stamp, at the first call of a run only.
    void SaveOnQuit();

private:
    void Create() override;
    void Write(std::string_view identifier, const nlohmann::json& value);
    bool Read(std::string_view identifier, const std::function<void(const nlohmann::json&)>& take);

    std::unique_ptr<Engine::SaveFiles> files;
    bool isCurrentSessionSaved = false;
    bool disableSaveOnQuit = false;
};

} // namespace Verelta
