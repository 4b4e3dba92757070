/*
 * Shows the currency counts, the panel that holds them and the time to the next ticket. A counter
 * binds to its currency when enabled, at once or when the wallet reports that it is initialised,
 * and lets go when disabled. The panel instead follows the lobby's mode switches from its start to
 * its destruction. The ticket timer polls each frame until the wallet and tickets are ready, and
 * from then on updates its label every frame.
 */
#include "game/economy/CurrencyViews.h"

#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"

#include "engine/tween/Shortcuts.h"

#include <cmath>

namespace Verelta {

void CurrencyView::OnEnable() {
    auto* wallet = Wallet::Instance();
    if (!wallet) return;
    // The lobby may come up before the back end's start has made the currencies.
    if (wallet->IsInitialized()) return Bind();
    walletInitialized = wallet->OnInitialize().Connect(*this, [this] { Bind(); });
}

void CurrencyView::Bind() {
    // Dropping the wait first keeps a later wallet event from subscribing this view a second time.
    walletInitialized.Disconnect();
    countUpdated = Wallet::Instance()->Subscribe(
        currency, *this, [this](int count, int delta) { CountUpdated(count, delta); });
    // Changes made while the view was disabled were not heard, so the label is brought up to date
    // here.
    ShowCurrentCount();
}

void CurrencyView::OnDisable() {
    walletInitialized.Disconnect();
    if (Wallet::Exists() && countUpdated.Connected()) Wallet::Instance()->Unsubscribe(currency, countUpdated);
}

void CurrencyView::Start() {
    if (plus)
        plus->onClick.Connect(*this, [] {
            if (auto* navigation = LobbyUI::Instance()->GetNavigation()) navigation->OpenStore();
        });
}

void CurrencyView::ShowCount(int count) {
    if (text) text->SetText(std::to_string(count));
}

void CurrencyView::ShowCurrentCount() { ShowCount(Wallet::Instance()->GetCurrency(currency).Count()); }

void CurrencyView::CountUpdated(int count, int delta) { SetText(count, delta); }

void CurrencyView::SetText(int count, int delta) {
    // A change during a punch lets the punch play on; the label ends on the count of that moment.
    if (counterSeq.IsActive()) return;
    if (delta <= 0 || !text) return ShowCount(count);
    auto& label = text->Owner().Transform();
    counterSeq = Engine::Sequence::Create();
    counterSeq.Append(
        Engine::PunchScale(label, {maxScale.x, maxScale.y, 0}, 0.35, 1, 1).SetEase(Engine::Ease::InOutQuad));
    // For 120 growing to 170 the label still reads 120 for the first 0.05 seconds, then 170. If 20
    // are spent at 0.2 seconds, SetText returns early and 150 appears when the punch completes at
    // 0.35.
    counterSeq.InsertCallback(0.05, [this, count] { ShowCount(count); });
    // The callbacks capture `this`, so the sequence is tied to the component's life.
    counterSeq.SetUpdate(Engine::TimeKind::Unscaled).SetLink(LifeToken());
    counterSeq.OnComplete([this] { ShowCurrentCount(); });
}

CurrenciesPanel::CurrenciesPanel()
    : showMode{{NavigationMode::Main, true},      {NavigationMode::Settings, false},
               {NavigationMode::Store, true},     {NavigationMode::Stars, false},
               {NavigationMode::Wardrobe, false}, {NavigationMode::Restart, true}} {}

void CurrenciesPanel::Construct(LobbyUI& lobby) { UI = lobby; }

void CurrenciesPanel::Inject(Engine::Container& container) {
    if (auto* lobby = container.TryResolve<LobbyUI>()) Construct(*lobby);
}

void CurrenciesPanel::Start() {
    auto* navigation = UI ? UI->GetNavigation() : nullptr;
    // Without a lobby or its navigation the panel never listens and stays as the scene set it. No
    // mode is applied here either; the first switch decides.
    if (!navigation) return;
    modeSwitched =
        navigation->OnModeSwitched.Connect(*this, [this](NavigationMode mode) { ModeChanged(mode); });
}

void CurrenciesPanel::OnDestroy() {
    if (LobbyUI::Exists()) modeSwitched.Disconnect();
}

void CurrenciesPanel::ModeChanged(NavigationMode mode) {
    auto found = showMode.find(mode);
    Owner().SetActive(found != showMode.end() && found->second);
}

void TicketsTimerUI::Start() {
    if (text) text->SetEnabled(false);
    Spawn(WaitForTickets());
}

Engine::Task<> TicketsTimerUI::WaitForTickets() {
    auto ready = [] {
        auto* wallet = Wallet::Instance();
        return wallet && wallet->IsInitialized() && wallet->Tickets().IsInitialized();
    };
    while (!ready())
        co_await Engine::NextFrame();
    // Tick reads the tickets unconditionally, so the flag goes up only once the wallet, its start
    // and the tickets have all been seen ready.
    isInitialized = true;
}

void TicketsTimerUI::Update() {
    if (isInitialized) Tick();
}

void TicketsTimerUI::Tick() {
    if (!text) return;
    auto& tickets = Wallet::Instance()->Tickets();
    if (!tickets.IsRegenerating()) {
        // Only the label is switched off, so Update goes on and can bring it back.
        text->SetEnabled(false);
        return;
    }
    text->SetEnabled(true);
    auto* timer = tickets.RegenerationTimer();
    // Fractions are dropped, and a missing or overdue timer counts as 0. For example, 93784
    // seconds (a day, 2 hours, 3 minutes and 4 seconds) show as 2:03:04.
    auto left = static_cast<long long>(std::max(0.0, timer ? timer->TimeRest() : 0.0));
    // Days are not shown: the hours are those of the last day.
    text->SetText(fmt::format("{}:{:02}:{:02}", (left / 3600) % 24, (left / 60) % 60, left % 60));
}

void ParticlesUI::FlyStars() {
    if (starsParticles) starsParticles->Play();
}

} // namespace Verelta
