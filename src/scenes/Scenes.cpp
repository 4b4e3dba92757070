#include "scenes/Scenes.h"

#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/core/MusicController.h"
#include "game/core/SaveLoadData.h"
#include "game/core/ui/UiBases.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/online/AdsManager.h"
#include "game/online/Analytics.h"
#include "game/online/BackendController.h"
#include "game/startup/AppStartup.h"
#include "game/startup/GameLifeCycle.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/scene/World.h"

namespace Verelta::Scenes {

namespace {

/// The loading scene: the start-up and the managers that its first steps use.
void BuildLoadingScene(Engine::Object& root, const std::shared_ptr<const GameConfiguration>& configuration) {
    auto& managers = root.AddChild("Managers");
    managers.Add<Configs>(configuration);
    managers.Add<SaveLoadData>(configuration->build.savePassword);
    managers.Add<GameLifeCycle>();
    managers.Add<TSVReader>();
    managers.Add<Localization>();
    managers.Add<TweenVisualEffects>();
    managers.Add<Analytics::AnalyticsFramework>();
    managers.Add<BackendController>();
    managers.Add<Wallet>();
    auto& notifications = managers.Add<NotificationService>();
    notifications.menu = &BuildNotificationMenu(root);

    auto& loading = BuildLoadingScreen(root);
    root.AddChild("AppStartup").Add<AppStartup>();
    (void)loading;
}

/// The lobby scene: what needs a running story engine, over the lobby's backdrop.
void BuildMainScene(Engine::Object& root) {
    auto& managers = root.AddChild("Managers");
    auto& music = managers.Add<MusicController>();
    managers.Add<Player>();
    managers.Add<AdsManager>();
    managers.Add<GlobalInstaller>().musicController = &music;

    auto& lobby = Widgets::Layer(root, "LobbyUI", Theme::Layers::Lobby);
    Widgets::Backdrop(lobby, "background", "Backgrounds/Lobby");
}

} // namespace

void RegisterAll(Engine::World& world, std::shared_ptr<const GameConfiguration> configuration) {
    world.RegisterScene(Constants::Scene::LoadingScreen, [configuration](Engine::Scene& scene) {
        BuildLoadingScene(scene.Root(), configuration);
    });
    world.RegisterScene(Constants::Scene::Lobby, [](Engine::Scene& scene) { BuildMainScene(scene.Root()); });
}

} // namespace Verelta::Scenes
