/*
 * Runs the lobby's bottom bar: which tabs show, where the highlight stands and which menu a tap
 * opens. A tap has two handlers: the tab's OnClick, connected in OnValidate, informs the bar
 * through its two events, and the operation wired in Start asks LobbyUI for the menu. A return
 * from the wardrobe involves no tap, so it moves the highlight and raises the mode itself.
 */
#include "game/lobby/Navigation.h"

#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"

#include "engine/tween/Shortcuts.h"

namespace Verelta {

// The distance between the two centres on the canvas is added to the highlight's own anchored
// position, so the two need not share anchors. With the tab's centre at 300, the highlight's at
// 120 and its anchored x at -40, it slides by 180 to 140. A running slide is killed first, or two
// tweens would pull at one position.
void NavigationHighlight::MoveTo(Engine::RectTransform& target, float duration) {
    auto& own = rectTransform();
    float by = target.CanvasCenter().x - own.CanvasCenter().x;
    slide.Kill();
    slide = Engine::AnchorPositionTo(own, own.AnchoredPosition() + glm::vec2(by, 0), duration);
}

void NavigationPanelButton::OnValidate() {
    button = Get<Engine::Button>();
    if (button) button->onClick.Connect(*this, [this] { OnClick(false); });
    UpdateSprite(isActiveByDefault ? active : inactive);
}

void NavigationPanelButton::OnDestroy() {
    if (button) button->onClick.Clear();
}

void NavigationPanelButton::OnClick(bool) {
    UpdateSprite(active);
    // The stars tab stops here, so activeNavButton stays as it was, and the star's picture stays
    // bright until another tab is chosen.
    if (mode == NavigationMode::Stars) return;
    auto* lobby = LobbyUI::Instance();
    auto* navigation = lobby ? lobby->GetNavigation() : nullptr;
    if (!navigation) return;
    navigation->OnNavButtonClicked(*this);
    navigation->OnModeSwitched(mode);
}

void Navigation::Construct(LobbyUI& lobby) { lobbyUI = lobby; }

void Navigation::Inject(Engine::Container& container) {
    if (auto* lobby = container.TryResolve<LobbyUI>()) Construct(*lobby);
}

void Navigation::OnEnable() {
    if (auto* lobby = LobbyController::Instance())
        storyMenuOpened = lobby->OnOpenStoryMenu.Connect(*this, [this] { StoryMenuOpened(); });
    modeSwitched = OnModeSwitched.Connect(*this, [this](NavigationMode mode) { ModeSwitched(mode); });
    navButtonClicked = OnNavButtonClicked.Connect(
        *this, [this](NavigationPanelButton& button) { NavButtonClicked(button); });
}

void Navigation::OnDisable() {
    modeSwitched.Disconnect();
    navButtonClicked.Disconnect();
    // The other two events are the bar's own; this one belongs to the lobby controller, which may
    // already be gone.
    if (LobbyController::Exists()) storyMenuOpened.Disconnect();
}

void Navigation::Start() {
    auto wire = [this](NavigationPanelButton& tab, void (Navigation::*operation)()) {
        tab.GetButton()->onClick.Connect(*this, [this, operation] { (this->*operation)(); });
    };
    wire(*main, &Navigation::OpenMenu);
    wire(*settings, &Navigation::OpenSettings);
    wire(*shop, &Navigation::OpenStore);
    wire(*wardrobe, &Navigation::OpenWardrobe);
    wire(*stars, &Navigation::OpenStars);
    wire(*restart, &Navigation::Restart);
    Spawn(StartHighlight());
}

// MoveHightlightTo sets activeNavButton too, so a store opened from a plus button during the wait
// also counts as a choice.
Engine::Task<> Navigation::StartHighlight() {
    // After the bar has been laid out, so that the highlight finds the tab where it stands.
    co_await Engine::Delay(0.1);
    // A tab tapped meanwhile keeps the highlight.
    if (activeNavButton) co_return;
    MoveHightlightTo(*main);
}

void Navigation::ShowBack() {
    if (background) background->SetEnabled(true);
}

void Navigation::HideBack() {
    if (background) background->SetEnabled(false);
}

void Navigation::MoveHightlightTo(NavigationPanelButton& target) {
    highlight->MoveTo(target.Transform(), 0.1f);
    // The bright icon goes with the highlight, also on the ways to a menu that no tab's tap takes
    // (a plus button's to the store, the way back from the wardrobe).
    NavButtonClicked(target);
}

void Navigation::ShowSet(NavigationPanelButton& first, NavigationPanelButton& second,
                         NavigationPanelButton& hiddenFirst, NavigationPanelButton& hiddenSecond) {
    hiddenFirst.Owner().SetActive(false);
    hiddenSecond.Owner().SetActive(false);
    first.Owner().SetActive(true);
    second.Owner().SetActive(true);
    // The first tab is placed before the second: in reverse, bringing the first from a later place
    // up to 1 would push the second from 2 to 3.
    first.Owner().SetSiblingIndex(1);
    second.Owner().SetSiblingIndex(2);
}

void Navigation::StorySelectionOpened() { ShowSet(*settings, *shop, *restart, *wardrobe); }

void Navigation::StoryMenuOpened() { ShowSet(*restart, *wardrobe, *settings, *shop); }

void Navigation::OpenMenu() {
    lobbyUI->OpenMainMenu();
    MoveHightlightTo(*main);
    StorySelectionOpened();
}

void Navigation::OpenSettings() {
    // Through the lobby's switch, like every other menu, so that exactly one menu shows.
    lobbyUI->SetCurrentMenu(settingsMenu.Get(), false);
    MoveHightlightTo(*settings);
}

void Navigation::OpenStore() {
    MoveHightlightTo(*shop);
    lobbyUI->SetCurrentMenu(lobbyUI->storeMenu.Get(), false);
    StorySelectionOpened();
    ShowBack();
}

void Navigation::OpenWardrobe() {
    MoveHightlightTo(*wardrobe);
    lobbyUI->OpenWardrobe();
}

void Navigation::Restart() {
    MoveHightlightTo(*restart);
    lobbyUI->SetCurrentMenu(lobbyUI->restartMenu.Get(), true);
}

// The restart menu is the current one here, so the switch to the story page hides it.
void Navigation::CloseRestartMenu() {
    lobbyUI->OpenStoryMenu();
    MoveHightlightTo(*main);
}

void Navigation::OnChapterRestarted() {
    MoveHightlightTo(*main);
    StoryMenuOpened();
    lobbyUI->HideRestartMenu();
}

void Navigation::OpenSettingsFromStory() {
    // The story page's set leaves out the settings tab, so the sets are exchanged before it is
    // highlighted.
    StorySelectionOpened();
    MoveHightlightTo(*settings);
    lobbyUI->SetCurrentMenu(settingsMenu.Get(), false);
    OnModeSwitched(NavigationMode::Settings);
}

void Navigation::ReturnFromWardrobe(bool openStore) {
    if (openStore) {
        OpenStore();
        OnModeSwitched(NavigationMode::Store);
    } else {
        MoveHightlightTo(*main);
        OnModeSwitched(NavigationMode::Main);
    }
}

// This only takes the background away; OpenStore puts it up itself, because a plus button opens
// the store without raising a mode.
void Navigation::ModeSwitched(NavigationMode mode) {
    if (mode != NavigationMode::Store) HideBack();
}

void Navigation::NavButtonClicked(NavigationPanelButton& button) {
    // Every other tab dims: the stars tab too, which lights up at its own tap without being chosen.
    for (auto* tab : {main.Get(), settings.Get(), shop.Get(), stars.Get(), restart.Get(), wardrobe.Get()})
        if (tab && tab != &button) tab->SetInactive();
    button.SetActive();
    activeNavButton = button;
}

} // namespace Verelta
