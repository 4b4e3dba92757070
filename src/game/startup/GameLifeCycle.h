#pragma once

#include "game/core/Singleton.h"
#include "game/util/Utilities.h"

#include "engine/scene/Container.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Verelta {

class BackendController;
class VersionMigrator;

namespace Constants::Scene {
inline constexpr const char* Lobby = "Main";
inline constexpr const char* LoadingScreen = "Loading Screen";
} // namespace Constants::Scene

/// The game's spine: its state, the signal that the lobby scene is in, and the save when the app is
/// paused or quits. It takes pause and quit after every other component, so that what they do on
/// pause (paying a pending reward) is in the save.
class GameLifeCycle final : public AutoCleanupSingleton<GameLifeCycle> {
public:
    enum class GameState {
        Loading = 0,
        Lobby = 1,
        WardrobeFromMenu = 2,
        WardrobeFromStory = 3,
        StoryPlaying = 4
    };

    /// Raised once, by the start-up, when the lobby scene is in.
    Engine::Event<> OnGameSceneLoaded;

    /// The back end's owner, found when the life cycle is made.
    BackendController* Backend() const { return backend.Get(); }
    /// Made when the lobby scene is in; null before.
    VersionMigrator* GetVersionMigrator() const { return versionMigrator.get(); }
    bool IsGamePlayState() const { return gameState == GameState::StoryPlaying; }
    bool IsLoaded() const { return isLoaded; }
    void SetIsLoaded(bool loaded) { isLoaded = loaded; }
    GameState State() const { return gameState; }
    void SetState(GameState state) { gameState = state; }

    /// The save fan-out: every step runs, and one that fails is logged.
    void Save();

    GameLifeCycle();
    ~GameLifeCycle() override;

private:
    void Create() override;
    void OnEnable() override;
    void OnDisable() override { sceneLoaded.Disconnect(); }
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool) override {}

    void InitializeGame();
    /// Saves unless loading; nothing calls it.
    void GameExit();

    Engine::Ref<BackendController> backend;
    std::unique_ptr<VersionMigrator> versionMigrator;
    bool isApplicationQuited = false;
    bool isLoaded = false;
    GameState gameState = GameState::Loading;
    Engine::Connection sceneLoaded;
};

/// Helpers on the engine's objects.
namespace ObjectUtils {
/// True only for a live object of the engine.
bool IsValid(const Engine::Referable* object);
/// Destroys the object at the end of the frame; an invalid one is left alone.
void DestroyOrImmediate(Engine::Object* object);
/// Destroys every child that the object has when the call starts.
void DestroyAllChildren(Engine::Object& parent);
} // namespace ObjectUtils

/// A component whose two operations do nothing; scenes may bind to them.
class InspectorHelper final : public Engine::Component {
public:
    void RunScenario(int) {}
    void RunScenario1(int) {}
};

class MusicController;

template <>
struct EnumNames<GameLifeCycle::GameState> {
    using State = GameLifeCycle::GameState;
    static constexpr std::pair<State, std::string_view> values[] = {
        {State::Loading, "Loading"},
        {State::Lobby, "Lobby"},
        {State::WardrobeFromMenu, "WardrobeFromMenu"},
        {State::WardrobeFromStory, "WardrobeFromStory"},
        {State::StoryPlaying, "StoryPlaying"}};
};

/// Binds the music controller and the back end's controller as single instances.
class GlobalInstaller final : public Engine::Installer {
public:
    Engine::Ref<MusicController> musicController;
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Verelta
