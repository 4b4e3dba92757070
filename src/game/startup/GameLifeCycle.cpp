#include "game/startup/GameLifeCycle.h"

#include "game/core/Localization.h"
#include "game/core/MusicController.h"
#include "game/core/SaveLoadData.h"
#include "game/economy/Wallet.h"
#include "game/novel/StoryVariables.h"
#include "game/online/AdsManager.h"
#include "game/online/Analytics.h"
#include "game/online/BackendController.h"
#include "game/startup/AppStartup.h"
#include "game/startup/VersionMigrator.h"

#include "engine/base/Log.h"

namespace Verelta {

namespace {

/// Runs one step of the save; a step that fails is logged and the others still run.
void SaveStep(const char* what, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        Engine::Log::Error("LifeCycle: saving {} failed: {}", what, Engine::CurrentExceptionText());
    }
}

/// A step that saves one singleton; a missing singleton is a failed step like any other.
template <typename T>
void SaveStep(const char* what, void (T::*save)()) {
    SaveStep(what, [save] {
        auto* instance = T::Instance();
        if (!instance) throw Engine::Error(fmt::format("there is no {}", Engine::ShortTypeName<T>()));
        (instance->*save)();
    });
}

} // namespace

GameLifeCycle::GameLifeCycle() = default;
GameLifeCycle::~GameLifeCycle() = default;

void GameLifeCycle::Create() {
    AutoCleanupSingleton::Create();
    ReceiveApplicationEventsLast();
    if (!Engine::World::Current().FindFirst<AppStartup>()) {
        // Launched from another scene: start again from the loading scene.
        // On the next frame: this scene is still being brought to life.
        Engine::Forget(Engine::World::Current().LoadScene(Constants::Scene::LoadingScreen,
                                                          Engine::LoadSceneMode::Single));
    }
    backend = Engine::World::Current().FindFirst<BackendController>();
}

void GameLifeCycle::OnEnable() {
    sceneLoaded = OnGameSceneLoaded.Connect(*this, [this] { InitializeGame(); });
}

void GameLifeCycle::InitializeGame() {
    Engine::Log::Info("InitializeGame");
    versionMigrator = std::make_unique<VersionMigrator>();
    // Old data that cannot be migrated must not keep the player out of the lobby: the migration
    // would fail again at every start. Its version stays, so each start tries it again.
    try {
        versionMigrator->Migrate();
    } catch (...) {
        Engine::Log::Error(
            "LifeCycle: the data migration failed, the game goes on with the data as it is: {}",
            Engine::CurrentExceptionText());
    }
    gameState = GameState::Lobby;
    if (auto* localization = Localization::Instance()) localization->Localize();
    if (auto* ads = AdsManager::Instance()) ads->Initialize();
}

void GameLifeCycle::OnApplicationPause(bool paused) {
    if (paused && gameState != GameState::Loading) Save();
    isApplicationQuited = paused;
}

void GameLifeCycle::OnApplicationQuit() {
    Singleton::OnApplicationQuit();
    if (isApplicationQuited) return;
    isApplicationQuited = true;
    if (gameState != GameState::Loading) Save();
}

void GameLifeCycle::GameExit() {
    if (gameState != GameState::Loading) Save();
}

void GameLifeCycle::Save() {
    Engine::Log::Info("LifeCycle: Save");
    SaveStep("the wallet", &Wallet::Save);
    SaveStep("the mascots", &MascotsController::SaveVariables);
    SaveStep("the relationships", &RelationshipsController::SaveVariables);
    SaveStep("the stats", &StatsController::SaveVariables);
    SaveStep("the offline stamp", &SaveLoadData::SaveOnQuit);
    SaveStep("the analytics", &Analytics::AnalyticsFramework::Save);
}

namespace ObjectUtils {

bool IsValid(const Engine::Referable* object) {
    if (!object) return false;
    if (auto* scene = dynamic_cast<const Engine::Object*>(object)) return !scene->IsDestroying();
    if (auto* component = dynamic_cast<const Engine::Component*>(object))
        return !component->Owner().IsDestroying();
    return false;
}

void DestroyOrImmediate(Engine::Object* object) {
    if (!IsValid(object)) return;
    object->Destroy();
}

void DestroyAllChildren(Engine::Object& parent) {
    std::vector<Engine::Object*> children;
    for (auto& child : parent.Children())
        children.push_back(child.get());
    for (auto* child : children)
        DestroyOrImmediate(child);
}

} // namespace ObjectUtils

void GlobalInstaller::InstallBindings(Engine::Container& container) {
    if (musicController) container.BindInstance(*musicController);
    // The back end lives in the loading scene, which is loaded by the time the lobby's is.
    if (auto* backend = Engine::World::Current().FindFirst<BackendController>())
        container.BindInstance(*backend);
}

} // namespace Verelta
