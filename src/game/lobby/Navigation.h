#pragma once

#include "game/core/ui/UiBases.h"

#include "engine/scene/Container.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace Verelta {

class LobbyUI;

enum class NavigationMode {
    Main = 0,
    Settings = 1,
    Store = 2,
    Story = 3,
    Wardrobe = 4,
    Restart = 5,
    Stars = 6
};

/// The highlight that slides under the chosen tab.
class NavigationHighlight final : public ScriptableUI {
public:
    /// Slides across to the target's horizontal place; its height stays.
    void MoveTo(Engine::RectTransform& target, float duration);

private:
    void OnDestroy() override { slide.Kill(); }

    Engine::Tween slide;
};

/// A tab of the bar: it knows its mode and shows its active or inactive picture.
class NavigationPanelButton final : public NavigationButton {
public:
    NavigationMode mode = NavigationMode::Main;
    bool isActiveByDefault = false;

    Engine::Button* GetButton() const { return button.Get(); }
    /// The tab's own part of a click: its picture turns active and, but for the stars tab, the bar
    /// hears of the click and of the mode.
    virtual void OnClick(bool value);
    void SetActive() { UpdateSprite(active); }
    void SetInactive() { UpdateSprite(inactive); }

    /// Takes its button and its first picture as the scene is made: a tab of the set not shown at
    /// first gets its click before the bar wires its own.
    void OnValidate() override;

private:
    void OnDestroy() override;

    Engine::Ref<Engine::Button> button;
};

/// The lobby's bottom bar: six tabs in two sets (the story selection's settings and shop, the story
/// page's restart and wardrobe, with home and stars in both), a sliding highlight and a background.
class Navigation final : public Engine::Component {
public:
    Engine::Event<NavigationMode> OnModeSwitched;
    Engine::Event<NavigationPanelButton&> OnNavButtonClicked;

    Engine::Ref<Engine::Image> background;
    Engine::Ref<NavigationHighlight> highlight;
    Engine::Ref<NavigationPanelButton> main;
    Engine::Ref<NavigationPanelButton> settings;
    Engine::Ref<NavigationPanelButton> shop;
    Engine::Ref<NavigationPanelButton> stars;
    Engine::Ref<NavigationPanelButton> restart;
    Engine::Ref<NavigationPanelButton> wardrobe;
    Engine::Ref<Engine::Object> mainMenu;
    Engine::Ref<Engine::Object> settingsMenu;
    Engine::Ref<LobbyUI> lobbyUI;

    void Construct(LobbyUI& lobby);
    NavigationPanelButton* ActiveNavButton() const { return activeNavButton.Get(); }

    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }
    void ShowBack();
    void HideBack();
    /// Slides the highlight under the tab, whose icon turns bright as the others dim.
    void MoveHightlightTo(NavigationPanelButton& target);
    void StorySelectionOpened();
    void StoryMenuOpened();
    void OpenMenu();
    void OpenSettings();
    /// The one way to the store from anywhere.
    void OpenStore();
    void OpenWardrobe();
    /// Does nothing.
    void OpenStars() {}
    void Restart();
    void CloseRestartMenu();
    void OnChapterRestarted();
    void OpenSettingsFromStory();
    void ReturnFromWardrobe(bool openStore);
    void StarsRewardClosed() { OnModeSwitched(NavigationMode::Main); }
    void ModeSwitched(NavigationMode mode);
    void NavButtonClicked(NavigationPanelButton& button);

private:
    void Inject(Engine::Container& container) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Task<> StartHighlight();
    /// Shows the two tabs of a set at places 1 and 2, and hides the other set.
    static void ShowSet(NavigationPanelButton& first, NavigationPanelButton& second,
                        NavigationPanelButton& hiddenFirst, NavigationPanelButton& hiddenSecond);

    Engine::Ref<NavigationPanelButton> activeNavButton;
    Engine::Connection storyMenuOpened;
    Engine::Connection modeSwitched;
    Engine::Connection navButtonClicked;
};

} // namespace Verelta
