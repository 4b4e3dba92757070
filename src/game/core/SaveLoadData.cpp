/*
 * Passes saves between the game's typed values and the engine's save files, as JSON. Writes go
 * straight through; reads fall back from the file to its last good copy, and then to moving the
 * file aside. Create has to run before any of this, since it makes the file store that the other
 * methods use.
 */
#include "game/core/SaveLoadData.h"

#include "game/core/DateTimeUtils.h"

#include "engine/host/Application.h"
#include "engine/storage/SaveFiles.h"

namespace Verelta {

SaveLoadData::SaveLoadData(std::string encodePassword) : EncodePassword(std::move(encodePassword)) {}

// Defined here because the header only declares Engine::SaveFiles, and the unique_ptr needs the
// whole type to delete it.
SaveLoadData::~SaveLoadData() = default;

void SaveLoadData::Create() {
    AutoCleanupSingleton::Create();
    auto& application = Engine::Application::Current();
    files = std::make_unique<Engine::SaveFiles>(application.GetOptions().data, EncodePassword,
                                                application.GetDisk());
    Engine::World::Current().KeepAcrossLoads(Owner());
}

void SaveLoadData::Write(std::string_view identifier, const nlohmann::json& value) {
    files->Save(identifier, value);
}

bool SaveLoadData::Read(std::string_view identifier, const std::function<void(const nlohmann::json&)>& take) {
    // `take` runs inside the try blocks below, so a value of the wrong type or range counts as
    // unreadable, just like a damaged file. An empty result returns false at once, without trying
    // the copy.
    auto readable = [&](const std::optional<nlohmann::json>& json) {
        if (!json) return false;
        take(*json);
        return true;
    };
    try {
        return readable(files->Load(identifier));
    } catch (const std::exception& error) {
        Engine::Log::Error("The save \"{}\" cannot be read: {}", identifier, error.what());
    }
    try {
        if (readable(files->LoadBackup(identifier))) {
            Engine::Log::Error("The save \"{}\" was read from its last good copy", identifier);
            return true;
        }
    } catch (const std::exception& error) {
        Engine::Log::Error("The last good copy of the save \"{}\" cannot be read either: {}", identifier,
                           error.what());
    }
    // Reached only when the file failed and its copy was missing or failed too.
    auto aside = files->MoveAside(identifier);
    Engine::Log::Error("The save \"{}\" was moved aside to {} and is read as absent", identifier,
                       aside.string());
    return false;
}

bool SaveLoadData::Exists(std::string_view identifier) const { return files->Exists(identifier); }

void SaveLoadData::Delete(std::string_view identifier) { files->Delete(identifier); }

void SaveLoadData::DeleteSaves() {
    disableSaveOnQuit = true;
    files->DeleteAll();
}

void SaveLoadData::SaveOnQuit() {
    if (isCurrentSessionSaved) return;
    isCurrentSessionSaved = true;
    DateTimeUtils::SaveOfflineTime();
}

} // namespace Verelta
