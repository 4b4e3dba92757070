/*
 * Links the wardrobe's buttons, tabs and star counter to the controller and the wallet. A tab
 * click goes to the navigation panel, which raises the controller's mode event; the controller
 * hands the mode to the selector, and the selector changes the character's group and refreshes the
 * title and buttons. The selector reaches the character through the controller, so the wardrobe
 * must be set up before its methods run. Purchases go to the controller, while the counter follows
 * the wallet on its own.
 */
#include "game/wardrobe/WardrobeWidgets.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/tween/Shortcuts.h"

#include <string>

namespace Verelta::Wardrobe {

using State = GameLifeCycle::GameState;

void StarsCounter::Start() {
    if (plusButton)
        plusButton->onClick.Connect(*this, [] {
            // The route outlives the counter: leaving a story takes the counter of its printer away.
            if (auto* lobby = LobbyUI::Instance()) lobby->Spawn(GoToStore());
        });
}

void StarsCounter::OnEnable() {
    auto* wallet = Wallet::Instance();
    if (!wallet) return;
    if (wallet->IsInitialized()) {
        Subscribe();
        return;
    }
    // Shown before the back end's start has made the currencies: the count comes with them.
    walletInitialized = wallet->OnInitialize().Connect(*this, [this] {
        // One start is enough, so the hook removes itself when it fires.
        walletInitialized.Disconnect();
        // The counter may have been hidden by the time the wallet is ready. It then stays
        // unsubscribed until OnEnable runs again.
        if (IsActiveAndEnabled()) Subscribe();
    });
}

// Undoes whichever step OnEnable reached: the wait for the wallet or the subscription. Exists is
// asked first so that a wallet already gone is left alone.
void StarsCounter::OnDisable() {
    walletInitialized.Disconnect();
    if (!Wallet::Exists()) return;
    auto* wallet = Wallet::Instance();
    if (wallet->IsInitialized()) wallet->Unsubscribe(CurrencyType::Star, starsChanged);
}

void StarsCounter::Subscribe() {
    auto& wallet = *Wallet::Instance();
    // Dropping the old connection first keeps a repeated call from leaving two handlers behind.
    starsChanged.Disconnect();
    starsChanged = wallet.Subscribe(CurrencyType::Star, *this, [this](int count, int) { Show(count); });
    // The handler runs only when the wallet reports a count, so the present one is shown here.
    Show(wallet.Stars().Count());
}

void StarsCounter::Show(int count) {
    if (starsCounter) starsCounter->SetText(std::to_string(count));
}

Engine::Task<> StarsCounter::GoToStore() {
    auto* life = GameLifeCycle::Instance();
    // Without a life cycle the state counts as Loading, so neither exit below applies and the
    // route goes straight to the store.
    auto state = life ? life->State() : State::Loading;
    if (state == State::WardrobeFromMenu || state == State::WardrobeFromStory) {
        auto* wardrobe = WardrobeController::Instance();
        // A wardrobe already on its way out is not left a second time.
        if (!wardrobe || !wardrobe->IsOpen()) co_return;
        wardrobe->Close(true);
    }
    // The state is read afresh because Close may have changed it. A wardrobe opened from the menu
    // has set Lobby by now; one opened from a story still has WardrobeFromStory, and its own
    // closing task leaves the story. This exit is for a counter tapped during play.
    if (life && life->State() == State::StoryPlaying) {
        if (auto* lobby = LobbyController::Instance()) co_await lobby->ExitStoryMode(false);
    }
    auto* lobbyUI = LobbyUI::Instance();
    if (auto* navigation = lobbyUI ? lobbyUI->GetNavigation() : nullptr) navigation->OpenStore();
}

// Until the panel has called this, tabGroup is empty and pointer events on the tab do nothing.
void WardNavigationButton::Initialize(WardrobeNavigationPanel& panel) {
    image = Get<Engine::Image>();
    tabGroup = panel;
}

void WardNavigationButton::OnPointerClick(Engine::PointerEvent&) {
    if (tabGroup) tabGroup->OnTabSelected(*this);
}

void WardNavigationButton::OnPointerEnter(Engine::PointerEvent&) {
    if (tabGroup) tabGroup->OnTabEnter(*this);
}

void WardNavigationButton::OnPointerExit(Engine::PointerEvent&) {
    if (tabGroup) tabGroup->OnTabExit(*this);
}

void WardrobeNavigationPanel::Open() {
    Owner().SetActive(true);
    // The tabs are collected on the first opening only, so buttons added to the panel later are
    // not picked up.
    if (!isInitialized) {
        for (auto* button : Owner().GetAllInChildren<WardNavigationButton>()) {
            button->Initialize(*this);
            buttons.emplace_back(button);
        }
        isInitialized = true;
    }
    // Every opening starts on the first tab found, whatever was selected last time. Selecting it
    // also makes the selector refresh.
    if (!buttons.empty() && buttons.front()) OnTabSelected(*buttons.front());
}

WardrobeSelectionMode WardrobeNavigationPanel::SelectionMode() const {
    // Before any tab has been selected, Race stands in as the mode.
    return selectedButton ? selectedButton->SelectionMode() : WardrobeSelectionMode::Race;
}

void WardrobeNavigationPanel::OnTabSelected(WardNavigationButton& button) {
    // The old tab is reset before the new one is lit, so selecting the same tab again still leaves
    // it active.
    if (auto* previous = selectedButton.Get()) previous->UpdateSprite(inactive);
    selectedButton = button;
    button.UpdateSprite(active);
    if (auto* controller = WardrobeController::Instance())
        controller->OnRequestedSelectionModeChange(button.SelectionMode());
}

void PurchaseItemButton::Start() {
    if (auto* button = Get<Engine::Button>())
        button->onClick.Connect(*this, [] {
            if (auto* controller = WardrobeController::Instance()) controller->TryPurchaseItem();
        });
}

void PurchaseItemButton::Show(int price) {
    Owner().SetActive(true);
    if (priceText) priceText->SetText(std::to_string(price));
}

// Null without a controller, and also until the controller's set-up has created the character.
CharacterModel* WardrobeSelector::Character() {
    auto* controller = WardrobeController::Instance();
    return controller ? controller->Character() : nullptr;
}

void WardrobeSelector::Start() {
    if (selectNextItem) selectNextItem->onClick.Connect(*this, [this] { ChangeItem(Step::Next); });
    if (selectPreviousItem) selectPreviousItem->onClick.Connect(*this, [this] { ChangeItem(Step::Last); });
    if (applyButton) applyButton->onClick.Connect(*this, [this] { ClickApply(); });
}

void WardrobeSelector::NavigationModeUpdated(WardrobeSelectionMode mode) {
    // The group changes first, because the title and the buttons are read from the character's
    // current layer.
    Character()->SetNewViewGroup(mode);
    ShowTitle();
    ShowButton();
}

void WardrobeSelector::ChangeItem(Step step) {
    auto* controller = WardrobeController::Instance();
    // Ignores the arrows once closing has begun, although they may still be visible during the
    // fade.
    if (!controller || !controller->IsOpen()) return;
    Character()->ChangeItem(step);
    ShowButton();
    ShowTitle();
}

void WardrobeSelector::ShowTitle() {
    if (itemName) itemName->SetText(Character()->CurrentItemName());
}

// Exactly one of the two buttons is left showing. An item for 50 that is not owned shows the star
// counter and the purchase button with "50"; an owned one hides both and shows the apply button.
void WardrobeSelector::ShowButton() {
    auto& layer = Character()->CurrentLayer();
    bool owned = layer.IsOwned();
    if (bottomPanel) bottomPanel->ChangeCurrencyVisibility(!owned);
    if (owned) {
        if (applyButton) applyButton->Owner().SetActive(true);
        if (purchaseButton) purchaseButton->Owner().SetActive(false);
    } else {
        if (purchaseButton) purchaseButton->Show(Character()->CurrentItemPrice());
        if (applyButton) applyButton->Owner().SetActive(false);
    }
}

void WardrobeSelector::ClickApply() {
    auto* controller = WardrobeController::Instance();
    // Once the wardrobe has started to close, the look it shows is no longer the one to keep.
    if (!controller || !controller->IsOpen()) return;
    Character()->SaveDressed();
    // In a story, applying a look also ends the visit. From the menu the wardrobe stays open for
    // more changes.
    if (openSource == WardOpenSource::Novel) controller->Close(false);
}

void WardrobeBottomPanel::Create() {
    // Holds the panel's resting y, despite the X in its name. It is read before any move, so
    // ShowBottom can return to exactly this height.
    initialBottomX = Transform().AnchoredPosition().y;
    if (hideButton) hideButton->onClick.Connect(*this, [this] { SwitchBottomPanelState(); });
}

void WardrobeBottomPanel::SwitchBottomPanelState() {
    if (bottomPanelState == BottomPanelState::Hidden)
        ShowBottom();
    else
        HideBottom();
}

// The scale of -1 turns the hide button upside down once the panel is down, and ShowBottom sets it
// back to 1.
void WardrobeBottomPanel::HideBottom() { MoveTo(hiddenY, BottomPanelState::Hidden, -1); }

void WardrobeBottomPanel::ShowBottom() { MoveTo(initialBottomX, BottomPanelState::Shown, 1); }

void WardrobeBottomPanel::MoveTo(float y, BottomPanelState state, float buttonScaleY) {
    // Ends a move still under way, so that two tweens never drive the same position.
    move.Kill();
    move = Engine::AnchorYTo(Transform(), y, 1.0);
    move.SetSnapping(true);
    move.SetEase(Engine::Ease::OutCirc).OnComplete([this, state, buttonScaleY] {
        // The state changes only when the move completes, so during the one-second slide it still
        // names the position the panel came from.
        bottomPanelState = state;
        if (hideButton) hideButton->Transform().SetLocalScale({1, buttonScaleY, 1});
    });
}

void WardrobeBottomPanel::ChangeCurrencyVisibility(bool visible) {
    if (counter) counter->Owner().SetActive(visible);
}

} // namespace Verelta::Wardrobe
