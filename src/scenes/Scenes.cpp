/*
 * Registers the builders of two scenes, loading and lobby; each builder fills its scene's root
 * when the world runs it. A builder adds the managers as components of one "Managers" object,
 * calls the screen builders, and links what they return to the managers and to each other by plain
 * field assignments. The order in the lobby therefore follows what each step needs: the overlay
 * and the lobby exist before the fields that point at them are set. The configurations come in
 * through RegisterAll.
 */
#include "scenes/Scenes.h"

#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/core/MusicController.h"
#include "game/core/SaveLoadData.h"
#include "game/core/ui/UiBases.h"
#include "game/economy/DailyReward.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/ChoicesController.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/online/AdsManager.h"
#include "game/online/Analytics.h"
#include "game/online/BackendController.h"
#include "game/shop/ShopController.h"
#include "game/startup/AppStartup.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeController.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/scene/World.h"

namespace Verelta::Scenes {

namespace {

/// The loading scene: the start-up and the managers that its first steps use.
void BuildLoadingScene(Engine::Object& root, const std::shared_ptr<const GameConfiguration>& configuration) {
    auto& managers = root.AddChild("Managers");
    managers.Add<Configs>(configuration);
    // The configuration is read here without a check, so RegisterAll must be given one that is not
    // null.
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

/// The lobby scene: what needs a running story engine, the lobby and the layers of story mode.
void BuildMainScene(Engine::Object& root, const std::shared_ptr<StoriesConfig>& stories) {
    auto& managers = root.AddChild("Managers");
    auto& music = managers.Add<MusicController>();
    managers.Add<Player>();
    managers.Add<AdsManager>();
    managers.Add<GlobalInstaller>().musicController = &music;
    auto& storyController = managers.Add<StoryController>();
    // Copies the shared pointer, so a lobby scene that is built again works from the same
    // StoriesConfig object.
    storyController.config = stories;
    managers.Add<ChoicesController>();
    managers.Add<StatsController>();
    managers.Add<RelationshipsController>();
    managers.Add<MascotsController>();
    managers.Add<NovelController>();
    managers.Add<LobbyController>();
    managers.Add<CharactersIntroductor>();
    managers.Add<ShopController>();

    auto& overlay = BuildStoryOverlay(root);
    CarouselPreview* carousel = nullptr;
    auto& lobby = BuildLobby(root, carousel);
    // The pointer is null until BuildLobby has been handed it, so this line has to stay below that
    // call.
    storyController.carouselPreview = carousel;
    lobby.storyOverlay = overlay.Get<ScriptableCanvas>();
    lobby.submissionMenu = &BuildSubmissionMenu(root);
    lobby.rateMenu = &BuildRateMenu(root);
    BuildStoryLoadingScreen(root);
    BuildWardrobe(root, lobby);
    managers.Add<DailyRewardShower>().view = &BuildDailyReward(root);
    BuildDeveloperMenu(root);
    managers.Add<MenuInstaller>().lobbyUI = &lobby;
}

} // namespace

// The keys are written out by hand, not gathered from the screens: a picture added to the loading
// scene needs its key added here as well, or it is not decoded ahead.
std::vector<std::string> LoadingScenePictures() {
    // The backdrop first: it takes by far the longest.
    return {"Backgrounds/Loading", "UI/panel",   "UI/card",           "UI/star",
            "UI/button_gold",      "UI/divider", "UI/progress_track", "UI/progress_fill"};
}

// Builds nothing itself. The lambdas capture the shared pointers by value, so the configurations
// live as long as the world keeps the builders; captured by reference, they would dangle once this
// function returns.
void RegisterAll(Engine::World& world, std::shared_ptr<const GameConfiguration> configuration,
                 std::shared_ptr<StoriesConfig> stories) {
    NovelLoadingOperation::ConfigurationSource() = StoryConfiguration;
    world.RegisterScene(Constants::Scene::LoadingScreen, [configuration](Engine::Scene& scene) {
        BuildLoadingScene(scene.Root(), configuration);
    });
    world.RegisterScene(Constants::Scene::Lobby,
                        [stories](Engine::Scene& scene) { BuildMainScene(scene.Root(), stories); });
}

} // namespace Verelta::Scenes
