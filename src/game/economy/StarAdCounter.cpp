/*
 * Runs the wait between two rewarded adverts and drives the button that offers them. The counter
 * owns the timer and raises events; the button listens, draws the countdown and raises OnAdShown
 * back, which starts the next wait. A reward goes from the advert's callback to a notice, and from
 * the tap on it, or from a pause, to the Stars. The wallet binds the button before it first
 * advances the counter, so even a 0.1 second wait is seen running out.
 */
#include "game/economy/StarAdCounter.h"

#include "game/core/Configs.h"
#include "game/core/DateTimeUtils.h"
#include "game/economy/CurrencyViews.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/online/AdsManager.h"

#include "engine/host/Application.h"
#include "engine/tween/Shortcuts.h"

#include <cmath>

namespace Verelta {

namespace {

Engine::Preferences& Store() { return Engine::Application::Current().GetPreferences(); }

/// The seconds since the player left, by the network clock; by the device clock when the network
/// clock cannot answer, so that a broken time service never leaves the button without its cooldown.
Engine::Task<int> OfflineSeconds() {
    try {
        co_return co_await DateTimeUtils::GetOfflineInternetSec();
    } catch (const Engine::CancelledError&) {
        // Cancellation is passed on, so a stopped task ends here instead of going on with the
        // device clock.
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Warning("The network time is not known, the device clock stands in: {}", error.what());
    }
    co_return DateTimeUtils::GetOfflineSec();
}

} // namespace

int StarAdCounter::TimeToResetStarsAds() { return Configs::Instance()->walletConfig.timeToResetStarsAds; }

Engine::Task<> StarAdCounter::Initialize() {
    // The handler holds `this`, which stays valid when the wallet takes the counter over: the
    // unique_ptr moves, the object does not.
    adShown = OnAdShown.Connect([this] { CreateTimer(static_cast<float>(TimeToResetStarsAds())); });
    if (!Store().HasKey(SaveKeyTimerTicked)) {
        // With no saved wait, a very short timer is used rather than none: its run-out raises
        // OnTimeRest, which sets the button's label and pulse.
        CreateTimer(0.1f);
        co_return;
    }
    int offline = co_await OfflineSeconds();
    float rest = Store().GetFloat(SaveKeyTimerTicked);
    // With 300 seconds saved and 120 away, 180 are left. With 400 away the result is -100, and the
    // 0.1 second timer takes its place.
    float left = rest - static_cast<float>(offline);
    CreateTimer(left <= 0 ? 0.1f : left);
}

void StarAdCounter::CreateTimer(float seconds) {
    timer = std::make_unique<Timer>(seconds, [this] { OnTimeRest(); });
}

void StarAdCounter::Update() {
    // Advanced until it has fired: one that lands on exactly 0 still has its run-out to come.
    if (!timer || timer->IsFinished()) return;
    timer->Update(Engine::Time::UnscaledDelta());
    OnTimerUpdate();
}

void StarAdCounter::Save() const {
    if (!timer) return;
    // Held at 0 or above; a stored 0 leads the next start to the 0.1 second timer.
    Store().SetFloat(SaveKeyTimerTicked, static_cast<float>(std::max(0.0, timer->TimeRest())));
}

void StartsIndicator::Start() {
    button = Get<Engine::Button>();
    if (filler) filler->SetFillAmount(0);
    if (button) button->onClick.Connect(*this, [this] { ShowAd(); });
}

void StartsIndicator::OnDestroy() { bounceSeq.Kill(); }

void StartsIndicator::Initialize(StarAdCounter& counter) {
    model = &counter;
    timeRest = counter.OnTimeRest.Connect(*this, [this] { ShowRunOut(); });
    timerUpdate = counter.OnTimerUpdate.Connect(*this, [this] { ShowCountdown(); });
}

void StartsIndicator::ShowCountdown() {
    if (!model || !model->timer) return;
    auto& timer = *model->timer;
    // 125.4 seconds round to 125 and show as 02:05. The minutes wrap at 60, so 3700 seconds show
    // as 01:40.
    auto seconds = static_cast<long long>(std::nearbyint(std::max(0.0, timer.TimeRest())));
    // On whole minutes, and on the run-out frame, the label stays: the watch-advert text set at
    // the run-out is not overwritten.
    if (seconds % 60 == 0) return;
    if (timeLeft) timeLeft->SetText(fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60));
    if (filler) filler->SetFillAmount(static_cast<float>(timer.PassedPerc() * 0.01));
}

void StartsIndicator::ShowRunOut() {
    if (filler) filler->SetFillAmount(1);
    if (timeLeft) timeLeft->SetText(Localization::Get("stars_watchAd"));
    if (!bouncingTransforn) return;
    bounceSeq.Kill();
    auto& pulsing = bouncingTransforn->Transform();
    bounceSeq = Engine::Sequence::Create();
    for (int pass = 0; pass < 2; ++pass) {
        bounceSeq.Append(Engine::ScaleTo(pulsing, {1.15f, 1.15f, 0}, 0.5).SetEase(Engine::Ease::InExpo));
        bounceSeq.Append(Engine::ScaleTo(pulsing, {1, 1, 1}, 0.3).SetEase(Engine::Ease::OutExpo));
    }
    // One loop lasts 1.6 seconds, two passes of 0.5 up and 0.3 down. Unscaled time keeps it
    // pulsing when game time is slowed or stopped.
    bounceSeq.SetUpdate(Engine::TimeKind::Unscaled)
        .SetLoops(Engine::InfiniteLoops)
        .SetLink(pulsing.Owner().LifeToken());
}

void StartsIndicator::ShowAd() {
    // Before the wallet binds it, the button has no cooldown to ask.
    if (!model || !model->CanShowAd()) return;
    // The callback may come after the button is gone, so it holds a Ref and tests it before use.
    Engine::Ref<StartsIndicator> self = this;
    bool shown = AdsManager::Instance()->RequestAd(
        [self] {
            if (self) self->ShowRewardMenu();
        },
        "Main");
    if (shown) {
        bounceSeq.Kill();
        // The wait starts with the advert, not with the reward. A request that fails skips this,
        // so the player can try again at once.
        model->OnAdShown();
        return;
    }
    NotificationService::Instance()->Notify("notification_error_adIsNotLoaded_text",
                                            "notification_button_close", false, true, false);
}

void StartsIndicator::ShowRewardMenu() {
    Engine::Ref<StartsIndicator> self = this;
    NotificationService::Instance()->Notify(
        [self] {
            if (self) self->GetReward();
        },
        "notification_advertisement_text", "notification_advertisement_button", true, true, false);
    // From here until GetReward the Stars are owed, and a pause pays them without the tap.
    isRewardAvailable = true;
}

void StartsIndicator::GetReward() {
    isRewardAvailable = false;
    Wallet::Instance()->Stars().AdWatched();
    // During a pause the Stars are paid, but the lobby switch and the flying Stars are left out.
    if (isQuitting) return;
    if (auto* navigation = LobbyUI::Instance()->GetNavigation())
        navigation->OnModeSwitched(NavigationMode::Main);
    if (auto* particles = ParticlesUI::Instance()) particles->FlyStars();
}

void StartsIndicator::OnApplicationPause(bool paused) {
    isQuitting = paused;
    if (!paused || !isRewardAvailable) return;
    NotificationService::Instance()->Hide();
    GetReward();
}

void StartsIndicator::Relocalize() {
    // ShowRunOut sets the fill to exactly 1, which marks the watch-advert text as showing;
    // countdown digits need no translation.
    if (filler && filler->FillAmount() == 1 && timeLeft)
        timeLeft->SetText(Localization::Get("stars_watchAd"));
}

} // namespace Verelta
