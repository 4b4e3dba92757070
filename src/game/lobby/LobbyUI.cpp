/*
 * Switches between the lobby's menus, its main canvas, the loading screen and the overlay over a
 * running story. Menus open through SetCurrentMenu, which remembers in currentMenu the one to hide
 * at the next switch. The opening of a story page arrives as an event from LobbyController, the
 * end of a story as one from StoryController. The overlay's home and settings buttons hand the
 * leaving to LobbyController, which in turn toggles the canvases here.
 */
#include "game/lobby/LobbyUI.h"

#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/Navigation.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryController.h"
#include "game/novel/views/RelationshipsPopup.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"
#include "story/commands/Command.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"

namespace Verelta {

void LobbyUI::Create() {
    AutoCleanupSingleton::Create();
    navigation = Engine::World::Current().FindFirst<Navigation>(true);
}

void LobbyUI::Start() {
    if (settingsButton) settingsButton->onClick.Connect(*this, [this] { OpenSettingsMenu(); });
    if (starsPlus) starsPlus->onClick.Connect(*this, [this] { OpenStoreFromCurrency(); });
    if (ticketsPlus) ticketsPlus->onClick.Connect(*this, [this] { OpenStoreFromCurrency(); });
    SetCurrentMenu(mainMenu.Get(), false);
}

void LobbyUI::OnEnable() {
    if (auto* lobby = LobbyController::Instance())
        storyMenuOpened = lobby->OnOpenStoryMenu.Connect(*this, [this] { OpenStoryMenu(); });
    if (auto* stories = StoryController::Instance())
        storyFinished = stories->OnFinished.Connect(*this, [this] { OnStoryFinished(); });
}

void LobbyUI::OnDisable() {
    if (!LobbyController::Exists()) return;
    storyMenuOpened.Disconnect();
    storyFinished.Disconnect();
}

// A null menu is refused before anything is hidden, so a lobby that lacks the one asked for keeps
// showing what it had. Hiding comes before showing: when the current menu is asked for again, it
// goes off and on and ends up visible, while the reverse order would leave it hidden.
void LobbyUI::SetCurrentMenu(Engine::Object* menu, bool overlay) {
    if (!menu) {
        Engine::Log::Error("{}: there is no such menu in this lobby", Path());
        return;
    }
    if (auto* current = currentMenu.Get(); current && !overlay) current->SetActive(false);
    currentMenu = menu;
    menu->SetActive(true);
}

// The story page is hidden separately because it may lie under an overlay: with the restart menu
// above it, currentMenu is the restart menu, and the switch hides only that.
void LobbyUI::OpenMainMenu() {
    SetCurrentMenu(mainMenu.Get(), false);
    if (storyMenu) storyMenu->Owner().SetActive(false);
}

void LobbyUI::OpenSettingsMenu() { SetCurrentMenu(settingsMenu.Get(), false); }

void LobbyUI::OpenStoreMenu() { SetCurrentMenu(storeMenu.Get(), false); }

void LobbyUI::CloseStoreMenu() {
    if (storeMenu) storeMenu->SetActive(false);
}

void LobbyUI::OpenStoryMenu() { SetCurrentMenu(storyMenu ? &storyMenu->Owner() : nullptr, false); }

void LobbyUI::OpenRestartMenu() { SetCurrentMenu(restartMenu.Get(), true); }

void LobbyUI::HideRestartMenu() {
    if (restartMenu) restartMenu->SetActive(false);
}

void LobbyUI::OpenStoreFromCurrency() {
    if (navigation) navigation->OpenStore();
}

// The check comes before all other steps, since the rest takes away the background, the bar and
// the main canvas, with no wardrobe to show instead. CloseWardrobe brings all three back.
void LobbyUI::OpenWardrobe() {
    if (!wardrobeMenu) {
        Engine::Log::Error("{}: this lobby has no wardrobe", Path());
        return;
    }
    SetCurrentMenu(wardrobeMenu.Get(), false);
    if (auto* wardrobe = Wardrobe::WardrobeController::Instance()) wardrobe->Open(WardOpenSource::Menu);
    ToggleBackground(false);
    if (navigation) navigation->Hide();
    ToggleMain(false);
}

void LobbyUI::CloseWardrobe(bool openStore) {
    SetCurrentMenu(storyMenu ? &storyMenu->Owner() : nullptr, true);
    ToggleBackground(true);
    // The bar must be active again before ReturnFromWardrobe: hiding it ran Navigation::OnDisable,
    // which disconnected its handlers, so the mode raised there would not reach them.
    if (navigation) navigation->Show();
    ToggleMain(true);
    if (navigation) navigation->ReturnFromWardrobe(openStore);
}

void LobbyUI::ToggleBackground(bool isActive) {
    if (gradient) gradient->SetActive(isActive);
    if (ornament) ornament->SetActive(isActive);
}

void LobbyUI::ToggleMain(bool active) {
    if (mainCanvasGroupScriptable) mainCanvasGroupScriptable->ChangeVisibility(active);
}

void LobbyUI::ToggleStoryOverlay(bool active) {
    if (storyOverlay) storyOverlay->ChangeVisibility(active);
}

Story::ScriptPlayer* LoadingIndicator::ScriptPlayer() const {
    return NovelController::Exists() ? NovelController::Instance()->scriptPlayer : nullptr;
}

// If the story engine is not initialized by now, the slider stays unconnected, as nothing here
// tries again later.
void LoadingIndicator::Start() {
    if (!Story::StoryEngine::Initialized()) return;
    preloading = Story::StoryEngine::GetService<Story::ScriptPlayer>().OnPreloadProgress.Connect(
        *this, [this](float progress) { HandleProgressChanged(progress); });
}

void LoadingIndicator::Show(OnProgressUpdate callback) {
    if (slider) {
        slider->Owner().SetActive(true);
        slider->SetValue(0);
    }
    onProgressUpdate = std::move(callback);
}

void LoadingIndicator::HandleProgressChanged(float progress) {
    if (slider) slider->SetValue(progress);
}

void LoadingScreen::Create() {
    AutoCleanupSingleton::Create();
    canvas = Get<ScriptableCanvas>();
}

void LoadingScreen::Show() {
    Engine::Log::Info("Show loading screen");
    canvas->ChangeVisibility(true);
}

void LoadingScreen::Show(float duration) { Spawn(canvas->ChangeVisibilityAsync(true, duration)); }

void LoadingScreen::Show(LoadingIndicator::OnProgressUpdate onProgress) {
    // The slider goes back to 0 before the canvas appears, so the last loading's progress does not
    // flash up.
    if (loadingIndicator) loadingIndicator->Show(std::move(onProgress));
    canvas->ChangeVisibility(true);
}

void LoadingScreen::Hide() { canvas->ChangeVisibility(false); }

void StoryOverlay::Start() {
    eyeButton->onClick.Connect(*this, [this] { OnEyeClicked(); });
    homeButton->onClick.Connect(*this, [this] { GoHome(); });
    wardrobeButton->onClick.Connect(*this, [this] { OpenWardrobe(); });
    settingsButton->onClick.Connect(*this, [this] { OpenSettings(); });
    relationshipsButton->onClick.Connect(*this, [this] { SwitchRelationships(); });
    relationshipsView->Initialize(*this);
}

void StoryOverlay::TogglePopupMenu(bool active) {
    isShown = active;
    if (eyeImage) eyeImage->SetSprite(active ? activeEye : inactiveEye);
    if (panel) panel->SetActive(active);
}

// The exit is started but not awaited, and it returns at once while another move is running; the
// popup closes in either case.
void StoryOverlay::GoHome() {
    Engine::Forget(LobbyController::Instance()->ExitStoryMode(false));
    TogglePopupMenu(false);
}

void StoryOverlay::OpenSettings() {
    Engine::Forget(LobbyController::Instance()->ExitStoryMode(false));
    TogglePopupMenu(false);
    if (auto* navigation = LobbyUI::Instance()->GetNavigation()) navigation->OpenSettingsFromStory();
}

void StoryOverlay::OpenWardrobe() {
    // The whole wardrobe, not a chapter's part of it: the wardrobe command without a view.
    Engine::Forget([]() -> Engine::Task<> {
        // The command is a local of the coroutine, so it lives until ExecuteAsync is done. The
        // lambda must go on capturing nothing: it is a temporary, gone while the coroutine may
        // still be suspended.
        auto command = Story::CommandRegistry::Global().Create("OpenWardrobe");
        co_await command->ExecuteAsync({});
    }());
}

void StoryOverlay::SwitchRelationships() {
    // The popup's own state decides, so that its close control and this button always agree.
    bool open = !relationshipsView->Owner().ActiveSelf();
    if (open)
        relationshipsView->Show();
    else
        relationshipsView->Hide();
    relationshipsImage->SetSprite(open ? activeRelationships : inactiveRelationships);
    darkBackground->SetActive(open);
}

void MenuInstaller::InstallBindings(Engine::Container& container) {
    // Without this binding, TryResolve in LobbyController and Navigation finds no lobby and their
    // references stay empty.
    if (lobbyUI) container.BindInstance(*lobbyUI);
}

} // namespace Verelta
