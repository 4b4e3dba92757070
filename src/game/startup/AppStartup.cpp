/*
 * Takes the game from the loading screen to the lobby with its shop started. Run gives the loading
 * menu an ordered queue of steps and a cancellation source. Each step reports progress on one
 * common scale from 0 to 1, starting at the value where the step before it finishes. A step can
 * stop the start-up by throwing, which Run logs and shows to the player, or by cancelling its
 * source, which Run only logs.
 */
#include "game/startup/AppStartup.h"

#include "game/core/DateTimeUtils.h"
#include "game/core/Localization.h"
#include "game/core/RunLocal.h"
#include "game/core/Settings.h"
#include "game/core/Utilities.h"
#include "game/lobby/Dialogs.h"
#include "game/novel/EngineServices.h"
#include "game/novel/choices/CustomChoiceHandler.h"
#include "game/online/BackendController.h"
#include "game/shop/ShopController.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeCommands.h"

#include "engine/base/Log.h"
#include "story/services/StoryEngine.h"

namespace Verelta {

// The order matters. The shop step looks for a ShopController among the loaded objects, so it
// follows the step that loads the lobby, and purchases need the signed-in user that the backend
// step provides. The progress values are fixed in each step as well: moving one would make the bar
// jump back.
LoadingQueue AppStartup::Steps() {
    return {std::make_shared<SettingsLoadingOperation>(),      std::make_shared<LocalizationOperation>(),
            std::make_shared<InternetCheckLoadingOperation>(), std::make_shared<NovelLoadingOperation>(),
            std::make_shared<BackendLoadingOperation>(),       std::make_shared<MenuLoadingOperation>(),
            std::make_shared<ShopInitializeOperation>()};
}

void AppStartup::Create() { GameLifeCycle::Instance()->SetState(GameLifeCycle::GameState::Loading); }

Engine::Task<> AppStartup::Run() {
    Engine::CancellationSource source;
    try {
        // Steps that leave their source unnamed cannot react to it, so the token is attached to
        // the load as a whole. When the internet check cancels, the wait ends here with
        // CancelledError.
        co_await Engine::AttachExternalCancellation(LoadingMenu::Instance()->Load(Steps(), source),
                                                    source.Token());
    } catch (const Engine::CancelledError& cancelled) {
        // No message is shown from here: the internet check notifies the player itself before it
        // cancels.
        Engine::Log::Error("Unable to load because catched {}", cancelled.what());
    } catch (const std::exception& error) {
        // A failed step leaves the game on its loading screen: say so, and offer the way out.
        Engine::Log::Error("The start-up failed: {}", error.what());
        NotificationService::Instance()->Notify(NotificationAction::CloseApp(),
                                                fmt::format("Ошибка при инициализации: {0}", error.what()),
                                                "notification_button_close", false, false, false);
    }
}

Engine::Task<> SettingsLoadingOperation::Load(std::function<void(float)> onProgress,
                                              Engine::CancellationSource) {
    onProgress(0);
    Settings::Initialize();
    co_await Engine::Delay(0.001);
    onProgress(0.05f);
}

Engine::Task<> LocalizationOperation::Load(std::function<void(float)> onProgress,
                                           Engine::CancellationSource) {
    onProgress(0.05f);
    co_await Localization::Instance()->Load();
    onProgress(0.1f);
}

Engine::Task<> InternetCheckLoadingOperation::Load(std::function<void(float)> onProgress,
                                                   Engine::CancellationSource cts) {
    onProgress(0.1f);
    if (co_await Utilities::CheckInternetConnection(cts.Token())) {
        onProgress(0.2f);
        co_return;
    }
    NotificationService::Instance()->Notify(NotificationAction::CloseApp(),
                                            "notification_error_NetworkNA_text", "notification_button_close",
                                            false, true, false);
    // The step returns normally after a failed check, so this call is what stops the queue. It
    // follows the notification so that the player is told the reason first.
    cts.Cancel();
}

namespace {
struct NovelSetup {
    std::function<std::shared_ptr<Story::ConfigurationProvider>()> configuration;
};
} // namespace

// Returns a reference to the stored function, so a caller installs a configuration by assigning to
// it. That must happen before the novel step runs, which reads it once; while it is empty, the
// options keep their default provider.
std::function<std::shared_ptr<Story::ConfigurationProvider>()>& NovelLoadingOperation::ConfigurationSource() {
    return RunLocal<NovelSetup>().configuration;
}

void RegisterGameCommands() {
    RegisterNovelCommands();
    RegisterWardrobeCommands();
}

Engine::Task<> NovelLoadingOperation::Load(std::function<void(float)> onProgress,
                                           Engine::CancellationSource) {
    onProgress(0.2f);
    // The commands, the configuration and the service overrides are all put in place before the
    // story engine starts, since the options are moved into its initialization.
    RegisterGameCommands();
    Story::InitializeOptions options;
    if (auto& source = ConfigurationSource()) options.configurationProvider = source();
    options.overrides = GameServiceOverrides();
    co_await Story::StoryEngine::InitializeAsync(std::move(options));
    Engine::Log::Info("Initialized novel");
    onProgress(0.3f);
}

Engine::Task<> BackendLoadingOperation::Load(std::function<void(float)> onProgress,
                                             Engine::CancellationSource) {
    onProgress(0.3f);
    auto result = co_await BackendController::Instance()->InitializeAsync();
    if (result == BackendInitializeResult::Succeed) {
        Engine::Log::Info("Initialized backend");
        onProgress(0.4f);
        co_return;
    }
    // A failed backend does not stop the start-up: the player is told, the step returns without
    // throwing or cancelling, and progress stays at 0.3 until the menu step reports 0.4. The shop
    // can still open in such a run, but Purchase refuses as long as RunHasCloud finds no usable
    // cloud or no signed-in user.
    NotificationService::Instance()->Notify(
        nullptr, fmt::format("Ошибка при инициализации: {0}", Utilities::EnumName(result)),
        "notification_ticketsNotEnough_button", false, false, false);
}

Engine::Task<> MenuLoadingOperation::Load(std::function<void(float)> onProgress,
                                          Engine::CancellationSource cts) {
    onProgress(0.4f);
    auto& world = Engine::World::Current();
    auto wrapped = Engine::AttachExternalCancellation(world.LoadScene(Constants::Scene::Lobby), cts.Token());
    while (!wrapped.IsSucceeded()) {
        // A lobby that cannot be built is no cancellation: the start-up reports it.
        if (wrapped.IsFaulted()) wrapped.Result();
        co_await Engine::Delay(0.001);
    }
    auto* lifeCycle = GameLifeCycle::Instance();
    // Reached only when the scene has loaded, so the life cycle is not marked as loaded for a
    // lobby that failed.
    lifeCycle->OnGameSceneLoaded();
    lifeCycle->SetIsLoaded(true);
    onProgress(0.9f);
}

Engine::Task<> ShopInitializeOperation::Load(std::function<void(float)> onProgress,
                                             Engine::CancellationSource) {
    onProgress(0.9f);
    auto* shop = Engine::World::Current().FindFirst<ShopController>();
    // A failure here throws, so Run reports it and offers to close the game.
    Engine::Require(shop != nullptr,
                    "There is no ShopController among the loaded objects to start the store");
    // This waits for the banners but not for the store's product list, so progress can reach 1
    // while Products() is still null. The shop menu allows for that by waiting for
    // OnProductsReady.
    co_await shop->Initialize();
    co_await Engine::Delay(1);
    onProgress(1);
}

} // namespace Verelta
