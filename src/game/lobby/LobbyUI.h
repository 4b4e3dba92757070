#pragma once

#include "game/core/Singleton.h"
#include "game/core/ui/UiBases.h"

#include "engine/scene/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <functional>
#include <memory>

namespace Story {
class ScriptPlayer;
} // namespace Story

namespace Verelta {

class Navigation;
class RateMenu;
class StoryMenu;
class SubmissionMenu;
namespace UI {
class RelationshipsPopup;
}

/// The lobby's screens and the switch between them: one current menu at a time (or an overlay on
/// top of it), the lobby's main canvas and the story overlay that story mode swaps, the shared
/// dialogs and the navigation bar.
class LobbyUI final : public AutoCleanupSingleton<LobbyUI> {
public:
    Engine::Ref<ScriptableCanvas> mainCanvasGroupScriptable;
    Engine::Ref<ScriptableCanvas> storyOverlay;
    Engine::Ref<RateMenu> rateMenu;
    Engine::Ref<Engine::Object> mainMenu;
    Engine::Ref<Engine::Object> settingsMenu;
    Engine::Ref<Engine::Object> storeMenu;
    Engine::Ref<Engine::Object> restartMenu;
    Engine::Ref<SubmissionMenu> submissionMenu;
    Engine::Ref<StoryMenu> storyMenu;
    Engine::Ref<Engine::Object> wardrobeMenu;
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::Button> starsPlus;
    Engine::Ref<Engine::Button> ticketsPlus;
    Engine::Ref<Engine::Object> gradient;
    Engine::Ref<Engine::Object> ornament;

    StoryMenu* GetStoryMenu() const { return storyMenu.Get(); }
    SubmissionMenu* GetSubmissionMenu() const { return submissionMenu.Get(); }
    RateMenu* GetRateMenu() const { return rateMenu.Get(); }
    Navigation* GetNavigation() const { return navigation.Get(); }
    Engine::Object* CurrentMenu() const { return currentMenu.Get(); }

    /// Makes `menu` the current menu and shows it; unless it is an overlay, the one before is hidden.
    /// An overlay leaves the menu under it showing, and the next switch hides only the overlay.
    void SetCurrentMenu(Engine::Object* menu, bool overlay);
    void OpenMainMenu();
    void OpenSettingsMenu();
    void OpenStoreMenu();
    void CloseStoreMenu();
    void OpenStoryMenu();
    void OpenRestartMenu();
    void HideRestartMenu();
    void OpenStoreFromCurrency();
    /// Does nothing.
    void OpenStars() {}
    void OpenWardrobe();
    void CloseWardrobe(bool openStore);
    void ToggleBackground(bool isActive);
    void ToggleMain(bool active);
    void ToggleStoryOverlay(bool active);

private:
    void Create() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStoryFinished() { ToggleStoryOverlay(false); }

    Engine::Ref<Engine::Object> currentMenu;
    Engine::Ref<Navigation> navigation;
    Engine::Connection storyMenuOpened;
    Engine::Connection storyFinished;
};

/// Follows the preloading of a story script with its slider.
class LoadingIndicator final : public Engine::Component {
public:
    using OnProgressUpdate = std::function<void(float)>;

    Engine::Ref<Engine::Slider> slider;
    OnProgressUpdate onProgressUpdate;

    /// The story engine's script player, as the story player holds it.
    Story::ScriptPlayer* ScriptPlayer() const;

    void Show(OnProgressUpdate callback);
    void Hide() { onProgressUpdate = nullptr; }
    void HandleProgressChanged(float progress);

private:
    void Start() override;
    void OnDisable() override { onProgressUpdate = nullptr; }

    Engine::Connection preloading;
};

/// The screen in front of a story while it starts.
class LoadingScreen final : public AutoCleanupSingleton<LoadingScreen> {
public:
    Engine::Ref<LoadingIndicator> loadingIndicator;

    /// At once.
    void Show();
    /// With a fade, not waited for.
    void Show(float duration);
    void Show(LoadingIndicator::OnProgressUpdate onProgress);
    void Hide();

private:
    void Create() override;

    Engine::Ref<ScriptableCanvas> canvas;
};

/// The small menu over a running story: an eye that opens it, and the ways home, to the settings,
/// to the wardrobe and to the relationships.
class StoryOverlay final : public Engine::Component {
public:
    Engine::Ref<Engine::Button> eyeButton;
    /// The picture on the eye button that shows whether the menu is open.
    Engine::Ref<Engine::Image> eyeImage;
    std::shared_ptr<Engine::Sprite> inactiveEye;
    std::shared_ptr<Engine::Sprite> activeEye;
    std::shared_ptr<Engine::Sprite> inactiveRelationships;
    std::shared_ptr<Engine::Sprite> activeRelationships;
    Engine::Ref<Engine::Object> panel;
    Engine::Ref<Engine::Button> homeButton;
    Engine::Ref<Engine::Button> wardrobeButton;
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::Button> relationshipsButton;
    Engine::Ref<Engine::Image> relationshipsImage;
    Engine::Ref<UI::RelationshipsPopup> relationshipsView;
    Engine::Ref<Engine::Object> darkBackground;

    bool IsShown() const { return isShown; }
    void OnEyeClicked() { TogglePopupMenu(!isShown); }
    void TogglePopupMenu(bool active);
    void HidePopupMenu() { TogglePopupMenu(false); }
    void GoHome();
    void OpenSettings();
    void OpenWardrobe();
    void SwitchRelationships();

private:
    void Start() override;

    bool isShown = false;
};

/// Binds the lobby view for the lobby's components.
class MenuInstaller final : public Engine::Installer {
public:
    Engine::Ref<LobbyUI> lobbyUI;
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Verelta
