/*
 * Turns the running story into state maps and back: game state into named slots, global state into
 * one slot, and recent game states onto a bounded stack in memory. Saving asks the services that
 * keep state of that kind to write records into a map, which becomes JSON text in the preferences
 * store. Loading resets the services first and then restores them one by one in a fixed rank
 * order. Rollback takes the same path from a map already in memory, but spares this manager's own
 * stack. A restore that fails, other than by cancellation, ends in a second reset, so no
 * half-restored game is left.
 */
#include "story/state/StateManager.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "story/actors/Characters.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <algorithm>

namespace Story {

template <typename TMap>
void PreferencesSlotManager<TMap>::Save(const std::string& slotId, const TMap& map) {
    // Turning the map into text is inside the try as well, so a map that fails there is kept just
    // like one the store refuses. The caller still gets the exception.
    try {
        preferences->SetString(KeyOf(slotId), map.ToText());
    } catch (...) {
        unwritten.insert_or_assign(slotId, map);
        throw;
    }
    // Load prefers the kept copy, so one left from an earlier failure would hide the text just
    // written.
    unwritten.erase(slotId);
}

template <typename TMap>
void PreferencesSlotManager<TMap>::WriteKept() {
    while (!unwritten.empty()) {
        auto kept = unwritten.begin();
        preferences->SetString(KeyOf(kept->first), kept->second.ToText());
        // Taken off only after its write has returned, so an exception loses nothing.
        unwritten.erase(kept);
    }
}

template <typename TMap>
void PreferencesSlotManager<TMap>::DeleteSaveSlot(const std::string& slotId) {
    // A slot kept in memory stays when the disk refuses to delete the older one under it.
    if (preferences->HasKey(KeyOf(slotId))) preferences->DeleteKey(KeyOf(slotId));
    unwritten.erase(slotId);
}

template <typename TMap>
TMap PreferencesSlotManager<TMap>::Load(const std::string& slotId) const {
    // The kept copy is newer than the one on disk, so it wins.
    if (auto kept = unwritten.find(slotId); kept != unwritten.end()) return kept->second;
    if (!SaveSlotExists(slotId)) throw ScriptError(fmt::format("There is no save slot \"{}\"", slotId));
    auto text = preferences->GetString(KeyOf(slotId));
    // Text that is not JSON raises in the parser, and JSON of the wrong shape raises in FromJson.
    // Both leave as a ScriptError that names the slot, the type that LoadGlobalAsync catches.
    try {
        return TMap::FromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& error) {
        throw ScriptError(fmt::format("The save slot \"{}\" is damaged: {}", slotId, error.what()));
    } catch (const ScriptError& error) {
        throw ScriptError(fmt::format("The save slot \"{}\" is damaged: {}", slotId, error.what()));
    }
}

// The longer member bodies are visible only in this source, so another map type needs its own line
// here to link.
template class PreferencesSlotManager<GameStateMap>;
template class PreferencesSlotManager<GlobalStateMap>;

// A capacity of zero or less turns the stack off. Otherwise the oldest go first: with a capacity
// of 3, pushing D onto A, B, C leaves B, C, D.
void StateRollbackStack::Push(GameStateMap snapshot) {
    if (capacity <= 0) return;
    snapshots.push_back({std::move(snapshot), {}});
    while (static_cast<int>(snapshots.size()) > capacity)
        snapshots.pop_front();
}

GameStateMap* StateRollbackStack::Peek() {
    if (snapshots.empty()) return nullptr;
    // The caller may change the state, so its stored text is dropped. Changes must come before the
    // next ToText, which stores the text again and would not notice later ones.
    snapshots.back().text.clear();
    return &snapshots.back().state;
}

std::optional<GameStateMap>
StateRollbackStack::Pop(const std::function<bool(const GameStateMap&)>& predicate) {
    // Walks from the newest down. With A, B, C, D and a predicate that accepts only A and B, it
    // passes D and C, returns B and erases B to D, leaving A. Without a match the stack is
    // untouched.
    for (auto at = snapshots.size(); at-- > 0;) {
        if (!predicate(snapshots[at].state)) continue;
        GameStateMap found = std::move(snapshots[at].state);
        snapshots.erase(snapshots.begin() + static_cast<std::ptrdiff_t>(at), snapshots.end());
        return found;
    }
    return std::nullopt;
}

std::string StateRollbackStack::ToText() const {
    std::string text = "[";
    for (auto& snapshot : snapshots) {
        // An empty text marks a snapshot not written yet; a written one is never empty, as it
        // starts with a brace.
        if (snapshot.text.empty()) snapshot.text = snapshot.state.ToText();
        if (text.size() > 1) text += ',';
        text += snapshot.text;
    }
    return text + "]";
}

void StateRollbackStack::FromJson(const nlohmann::json& json) {
    snapshots.clear();
    // The list is oldest first, so pushing in order rebuilds the stack; if it is longer than the
    // capacity, the newest remain.
    for (auto& snapshot : json)
        Push(GameStateMap::FromJson(snapshot));
}

namespace {
// Stores its result in the configuration, so the constructor's second call gets the same store as
// its first. The pointer made here has no owner behind it: releasing the last copy does not delete
// the application's preferences.
std::shared_ptr<Engine::Preferences> PreferencesOf(StateConfiguration& configuration) {
    if (!configuration.preferences) {
        Engine::Require(Engine::Application::HasCurrent(),
                        "The story's slots need a preferences store: give one in the state configuration");
        // The run's own store: the run outlives the engine, and closes it.
        configuration.preferences = std::shared_ptr<Engine::Preferences>(
            std::shared_ptr<void>(), &Engine::Application::Current().GetPreferences());
    }
    return configuration.preferences;
}

/// The order in which services restore a game: variables and music first, then the actors, then
/// the views, the hidden interface and switched-off input, and last the script that plays on.
int LoadRank(IEngineService& service) {
    // The casts match derived classes too, so a game override ranks with the service it derives
    // from. Anything not listed gets 8, just before the player at 9. A higher rank would also need
    // a higher loop bound in LoadAllServicesFromState, or its service would never be restored.
    if (dynamic_cast<ICustomVariableManager*>(&service)) return 0;
    if (dynamic_cast<AudioManager*>(&service)) return 1;
    if (dynamic_cast<BackgroundManager*>(&service)) return 2;
    if (dynamic_cast<CharacterManager*>(&service)) return 3;
    if (dynamic_cast<TextPrinterManager*>(&service)) return 4;
    if (dynamic_cast<ChoiceHandlerManager*>(&service)) return 5;
    if (dynamic_cast<UIManager*>(&service)) return 6;
    if (dynamic_cast<InputManager*>(&service)) return 7;
    if (dynamic_cast<ScriptPlayer*>(&service)) return 9;
    return 8;
}

} // namespace

// The configuration is declared before the slots and the stack, so it is bound when their
// initialisers read it.
StateManager::StateManager()
    : configuration(StoryEngine::GetConfiguration<StateConfiguration>()),
      gameSlots(std::make_unique<PreferencesGameSlotManager>(PreferencesOf(configuration),
                                                             configuration.gameSlotKeyPrefix)),
      globalSlots(std::make_unique<PreferencesGlobalSlotManager>(PreferencesOf(configuration),
                                                                 configuration.globalSlotKeyPrefix)),
      rollback(configuration.rollbackCapacity) {}

// Ids count up and are not reused, so an old id cannot remove a later task.
int StateManager::AddOnGameSerializeTask(SerializeTask task) {
    int id = nextTask++;
    serializeTasks.emplace(id, std::move(task));
    return id;
}

void StateManager::RemoveOnGameSerializeTask(int id) { serializeTasks.erase(id); }

void StateManager::RunOnGameSerializeTasks(GameStateMap& map) {
    // Runs over a copy, so a task may add or remove tasks meanwhile; such changes take effect at
    // the next capture.
    auto tasks = serializeTasks;
    for (auto& [id, task] : tasks)
        task(map);
}

void StateManager::SaveAllServicesToState(GameStateMap& map) {
    for (auto& service : StoryEngine::Current().Services())
        if (auto* stateful = dynamic_cast<IStatefulService<GameStateMap>*>(service.get()))
            stateful->SaveServiceState(map);
}

void StateManager::SaveAllServicesToState(GlobalStateMap& map) {
    for (auto& service : StoryEngine::Current().Services())
        if (auto* stateful = dynamic_cast<IStatefulService<GlobalStateMap>*>(service.get()))
            stateful->SaveServiceState(map);
}

GameStateMap StateManager::CaptureGameState(bool withRollback) {
    GameStateMap map;
    map.saveDateTime = Engine::DateTime::Now();
    SaveAllServicesToState(map);
    // After the services, so that tasks can read or replace the records just written.
    RunOnGameSerializeTasks(map);
    // Otherwise the map keeps its default empty list. Snapshots for the stack rely on that: each
    // would else carry the whole stack below it.
    if (withRollback) map.rollback = rollback.ToText();
    return map;
}

void StateManager::SaveGame(const std::string& slotId) {
    gameSlots->Save(slotId, CaptureGameState());
    SaveGlobal();
}

void StateManager::SaveGlobal() {
    GlobalStateMap map;
    SaveAllServicesToState(map);
    // Each durable write costs its own sync of the disk: a global state that did not change since it
    // was last written or read is not written again.
    auto json = map.ToJson();
    // The existence check covers a slot deleted since the last write: an unchanged state must then
    // be written again.
    if (json == lastGlobal && globalSlots->SaveSlotExists(configuration.defaultGlobalSlotId)) return;
    globalSlots->Save(configuration.defaultGlobalSlotId, map);
    // Reached only when the write has succeeded; after an exception the old value stays.
    lastGlobal = std::move(json);
}

Engine::Task<> StateManager::LoadGlobalAsync() {
    if (!globalSlots->SaveSlotExists(configuration.defaultGlobalSlotId)) co_return;
    GlobalStateMap map;
    try {
        map = globalSlots->Load(configuration.defaultGlobalSlotId);
    } catch (const ScriptError& error) {
        // A damaged slot is only logged, and the services keep the state they have. Exceptions
        // from the services below are not caught here.
        Engine::Log::Error("The story's global state is not restored: {}", error.what());
        co_return;
    }
    for (auto& service : StoryEngine::Current().Services())
        if (auto* stateful = dynamic_cast<IStatefulService<GlobalStateMap>*>(service.get()))
            co_await stateful->LoadServiceStateAsync(map);
    // Remembers what was read, so that a SaveGlobal without changes skips its write.
    lastGlobal = map.ToJson();
}

Engine::Task<> StateManager::LoadAllServicesFromState(GameStateMap& map) {
    std::vector<IEngineService*> ordered;
    for (auto& service : StoryEngine::Current().Services())
        ordered.push_back(service.get());
    // Sorted by rank, keeping the initialisation order within one rank.
    std::vector<IEngineService*> sorted;
    // Services initialised as player (9), audio (1), unlisted (8) are restored as audio, unlisted,
    // player.
    for (int rank = 0; rank <= 9; ++rank)
        for (auto* service : ordered)
            if (LoadRank(*service) == rank) sorted.push_back(service);
    ordered = std::move(sorted);
    for (auto* service : ordered)
        if (auto* stateful = dynamic_cast<IStatefulService<GameStateMap>*>(service))
            co_await stateful->LoadServiceStateAsync(map);
}

Engine::Task<> StateManager::LoadGameAsync(std::string slotId) {
    // While this is set, PushRollbackSnapshot does nothing. The guard clears it however the
    // coroutine ends, by return or by exception.
    loading = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading};
    // Read first: a slot that cannot be read leaves the game as it is reset, and stays on disk.
    GameStateMap map;
    // A catch block cannot contain co_await, so the exception waits here until the reset has run.
    std::exception_ptr failure;
    try {
        map = gameSlots->Load(slotId);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await ResetStateAsync();
    if (failure) std::rethrow_exception(failure);
    try {
        // Must follow the reset, which clears the stack.
        rollback.FromJson(nlohmann::json::parse(map.rollback));
        co_await LoadAllServicesFromState(map);
    } catch (const Engine::CancelledError&) {
        // Cancellation passes through unchanged, without the second reset.
        throw;
    } catch (const std::exception& error) {
        failure = std::make_exception_ptr(
            ScriptError(fmt::format("The save slot \"{}\" cannot be restored: {}", slotId, error.what())));
    }
    if (failure) {
        co_await ResetStateAsync();
        std::rethrow_exception(failure);
    }
    OnGameLoadFinished.Raise();
}

Engine::Task<> StateManager::RestoreGameAsync(GameStateMap map) {
    // Sparing this manager keeps the older snapshots, so the player can roll back further. The
    // map's own rollback text is not read here.
    co_await ResetStateAsync({[](const IEngineService& service) {
        return dynamic_cast<const StateManager*>(&service) != nullptr;
    }});
    std::exception_ptr failure;
    try {
        co_await LoadAllServicesFromState(map);
    } catch (const Engine::CancelledError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Nothing is spared this time, so the rollback stack is emptied too.
        co_await ResetStateAsync();
        std::rethrow_exception(failure);
    }
    OnGameLoadFinished.Raise();
}

Engine::Task<> StateManager::ResetStateAsync(std::vector<ServiceFilter> exclude,
                                             std::vector<std::function<Engine::Task<>()>> tasks) {
    // The player stops first, so that nothing it runs touches what the others reset.
    std::vector<IEngineService*> ordered;
    for (auto& service : StoryEngine::Current().Services())
        if (dynamic_cast<ScriptPlayer*>(service.get())) ordered.push_back(service.get());
    for (auto& service : StoryEngine::Current().Services())
        if (!dynamic_cast<ScriptPlayer*>(service.get())) ordered.push_back(service.get());
    for (auto* service : ordered) {
        // One filter that accepts the service is enough to spare it.
        bool spared = std::any_of(exclude.begin(), exclude.end(),
                                  [&](const ServiceFilter& filter) { return filter(*service); });
        if (!spared) service->ResetService();
    }
    // Run one after another, once the services are reset.
    for (auto& task : tasks)
        co_await task();
}

void StateManager::PushRollbackSnapshot() {
    if (configuration.rollbackCapacity <= 0 || loading) return;
    rollback.Push(CaptureGameState(false));
}

Engine::Task<bool> StateManager::RollbackAsync(std::function<bool(const GameStateMap&)> predicate) {
    // The snapshot and those above it are off the stack before the restore begins. Without a match
    // the game stays as it is and no event is raised.
    auto snapshot = rollback.Pop(predicate);
    if (!snapshot) co_return false;
    OnRollbackStarted.Raise();
    co_await RestoreGameAsync(std::move(*snapshot));
    co_return true;
}

} // namespace Story
