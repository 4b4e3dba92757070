#pragma once

#include "engine/base/Event.h"
#include "engine/storage/Preferences.h"
#include "story/services/Configuration.h"
#include "story/services/Service.h"
#include "story/state/StateMap.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Story {

/// Where slots of one kind of state map are kept.
template <typename TMap>
class ISaveSlotManager {
public:
    virtual ~ISaveSlotManager() = default;
    virtual bool SaveSlotExists(const std::string& slotId) const = 0;
    virtual void DeleteSaveSlot(const std::string& slotId) = 0;
    void DeleteSaveSlotIfExists(const std::string& slotId) {
        if (SaveSlotExists(slotId)) DeleteSaveSlot(slotId);
    }
    /// Durable when it returns.
    virtual void Save(const std::string& slotId, const TMap& map) = 0;
    /// Raises ScriptError when the slot is missing or damaged; the slot stays as it is.
    virtual TMap Load(const std::string& slotId) const = 0;
};

/// Slots in the engine's preferences store, each a JSON text under a key.
///
/// A slot whose write failed is kept in memory for the rest of the run, in place of the older one on
/// disk, until a write of it works or it is deleted: the run goes on from the place it could not
/// store, and only a run that ends meanwhile goes back to the one on disk.
template <typename TMap>
class PreferencesSlotManager final : public ISaveSlotManager<TMap> {
public:
    PreferencesSlotManager(std::shared_ptr<Engine::Preferences> preferences, std::string keyPrefix)
        : preferences(std::move(preferences)), keyPrefix(std::move(keyPrefix)) {}

    bool SaveSlotExists(const std::string& slotId) const override {
        return unwritten.contains(slotId) || preferences->HasKey(KeyOf(slotId));
    }
    void DeleteSaveSlot(const std::string& slotId) override;
    /// Raises when the store cannot write; the slot is then kept in memory.
    void Save(const std::string& slotId, const TMap& map) override;
    /// Writes the slots kept in memory; raises at the first that the store still refuses, which stays
    /// kept with those not tried yet.
    void WriteKept();
    TMap Load(const std::string& slotId) const override;
    /// The stored text of a slot, for its size.
    std::string Text(const std::string& slotId) const { return preferences->GetString(KeyOf(slotId)); }

private:
    std::string KeyOf(const std::string& slotId) const { return keyPrefix + slotId; }
    std::shared_ptr<Engine::Preferences> preferences;
    std::string keyPrefix;
    /// Slots whose last write failed, as they were to be written.
    std::map<std::string, TMap> unwritten;
};

using PreferencesGameSlotManager = PreferencesSlotManager<GameStateMap>;
using PreferencesGlobalSlotManager = PreferencesSlotManager<GlobalStateMap>;

/// The last game states, newest on top, at most the configured number.
class StateRollbackStack {
public:
    explicit StateRollbackStack(int capacity) : capacity(capacity) {}
    int Count() const { return static_cast<int>(snapshots.size()); }
    void Push(GameStateMap snapshot);
    /// The newest snapshot, or none; it may be changed, so it is written to text anew.
    GameStateMap* Peek();
    /// Takes off and returns the newest snapshot that `predicate` accepts, with everything above it.
    std::optional<GameStateMap> Pop(const std::function<bool(const GameStateMap&)>& predicate);
    void Clear() { snapshots.clear(); }
    /// The JSON text of the list of snapshots, oldest first; each is written once and kept.
    std::string ToText() const;
    /// Raises ScriptError when a snapshot is not a game state.
    void FromJson(const nlohmann::json& json);

private:
    struct Snapshot {
        GameStateMap state;
        /// Its JSON text, once written.
        mutable std::string text;
    };
    int capacity;
    std::deque<Snapshot> snapshots;
};

/// Picks services by type, for a reset that spares them.
using ServiceFilter = std::function<bool(const IEngineService&)>;
template <typename T>
ServiceFilter ServiceOf() {
    return [](const IEngineService& service) { return dynamic_cast<const T*>(&service) != nullptr; };
}

/// Saves, loads and resets the state of the engine's services: game state into slots, global state
/// into a global slot, and snapshots onto the rollback stack.
class StateManager : public IEngineService {
public:
    StateManager();

    /// Announced when a loaded game has been restored, before its playback resumes.
    Engine::Event<> OnGameLoadFinished;
    /// Announced before a rollback restores its snapshot.
    Engine::Event<> OnRollbackStarted;

    const StateConfiguration& Configuration() const { return configuration; }
    ISaveSlotManager<GameStateMap>& GameSlotManager() { return *gameSlots; }
    ISaveSlotManager<GlobalStateMap>& GlobalSlotManager() { return *globalSlots; }
    StateRollbackStack& RollbackStack() { return rollback; }
    bool Loading() const { return loading; }

    /// Work that runs on every game state that is saved, after the services have saved themselves.
    using SerializeTask = std::function<void(GameStateMap&)>;
    int AddOnGameSerializeTask(SerializeTask task);
    void RemoveOnGameSerializeTask(int id);
    void RunOnGameSerializeTasks(GameStateMap& map);

    /// Every game-state service saves itself into `map`.
    void SaveAllServicesToState(GameStateMap& map);
    void SaveAllServicesToState(GlobalStateMap& map);
    /// The whole game state now: the services, the serialise tasks and the rollback stack.
    GameStateMap CaptureGameState(bool withRollback = true);

    /// Writes the game state to a slot, then the global state. Durable when it returns.
    virtual void SaveGame(const std::string& slotId);
    void QuickSaveGame(const std::string& slotId) { SaveGame(slotId); }
    void SaveGlobal();

    /// Resets the engine and restores a slot. A slot that is missing, damaged or no longer fits its
    /// script raises ScriptError; the slot stays, and the engine is left reset.
    Engine::Task<> LoadGameAsync(std::string slotId);
    Engine::Task<> LoadGlobalAsync();
    /// Restores a game state held in memory (a rollback snapshot or a test's capture).
    Engine::Task<> RestoreGameAsync(GameStateMap map);

    /// Resets every service but those that `exclude` picks, then runs `tasks`.
    Engine::Task<> ResetStateAsync(std::vector<ServiceFilter> exclude = {},
                                   std::vector<std::function<Engine::Task<>()>> tasks = {});

    /// Pushes the state now onto the rollback stack.
    void PushRollbackSnapshot();
    /// Goes back to the newest snapshot that `predicate` accepts; false when there is none.
    Engine::Task<bool> RollbackAsync(std::function<bool(const GameStateMap&)> predicate);

    void ResetService() override { rollback.Clear(); }

private:
    Engine::Task<> LoadAllServicesFromState(GameStateMap& map);

    StateConfiguration& configuration;
    std::unique_ptr<ISaveSlotManager<GameStateMap>> gameSlots;
    std::unique_ptr<ISaveSlotManager<GlobalStateMap>> globalSlots;
    StateRollbackStack rollback;
    std::map<int, SerializeTask> serializeTasks;
    nlohmann::json lastGlobal;
    int nextTask = 1;
    bool loading = false;
    bool restoring = false;
};

} // namespace Story
