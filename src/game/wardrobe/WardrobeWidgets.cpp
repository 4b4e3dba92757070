#include "game/wardrobe/WardrobeWidgets.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/startup/GameLifeCycle.h"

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
        walletInitialized.Disconnect();
        if (IsActiveAndEnabled()) Subscribe();
    });
}

void StarsCounter::OnDisable() {
    walletInitialized.Disconnect();
    if (!Wallet::Exists()) return;
    auto* wallet = Wallet::Instance();
    if (wallet->IsInitialized()) wallet->Unsubscribe(CurrencyType::Star, starsChanged);
}

void StarsCounter::Subscribe() {
    auto& wallet = *Wallet::Instance();
    starsChanged.Disconnect();
    starsChanged = wallet.Subscribe(CurrencyType::Star, *this, [this](int count, int) { Show(count); });
    Show(wallet.Stars().Count());
}

void StarsCounter::Show(int count) {
    if (starsCounter) starsCounter->SetText(std::to_string(count));
}

Engine::Task<> StarsCounter::GoToStore() {
    auto* life = GameLifeCycle::Instance();
    if (life && life->State() == State::StoryPlaying) {
        if (auto* lobby = LobbyController::Instance()) co_await lobby->ExitStoryMode(false);
    }
    auto* lobbyUI = LobbyUI::Instance();
    if (auto* navigation = lobbyUI ? lobbyUI->GetNavigation() : nullptr) navigation->OpenStore();
}

} // namespace Verelta::Wardrobe
