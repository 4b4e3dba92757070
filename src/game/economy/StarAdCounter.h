#pragma once

#include "game/core/Localization.h"
#include "game/core/Timer.h"
#include "game/core/ui/UiBases.h"

#include "engine/base/Event.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string_view>

namespace Verelta {

/// The cooldown between two rewarded adverts of the lobby's Stars button. Its remaining time is
/// kept on save, and the next start takes off the time the game was closed.
class StarAdCounter {
public:
    /// The remaining seconds at the last save.
    static constexpr std::string_view SaveKeyTimerTicked = "star_regeneraton_seconds_counted";

    std::unique_ptr<Timer> timer;
    /// Raised by the button when an advert starts: a full cooldown begins.
    Engine::Event<> OnAdShown;
    /// Every frame while the cooldown counts.
    Engine::Event<> OnTimerUpdate;
    /// Once, when the cooldown has run out.
    Engine::Event<> OnTimeRest;

    static int TimeToResetStarsAds();

    /// Restores the saved cooldown, less the seconds the game was closed.
    Engine::Task<> Initialize();
    /// Advances the cooldown by the frame's real time; the wallet calls it every frame.
    void Update();
    bool CanShowAd() const { return !timer || timer->IsFinished(); }
    void Save() const;
    void CreateTimer(float seconds);

private:
    Engine::Connection adShown;
};

/// The lobby's button that pays Stars for a rewarded advert: the remaining cooldown and a fill
/// while it runs, a pulsing watch-advert label once it has run out.
class StartsIndicator final : public ScriptableUI, public IRelocalizable {
public:
    Engine::Ref<Engine::Image> filler;
    /// The element that pulses.
    Engine::Ref<Engine::Object> bouncingTransforn;
    Engine::Ref<Engine::Label> timeLeft;

    /// By the wallet, once the counter has been restored.
    void Initialize(StarAdCounter& counter);
    void Relocalize() override;

    bool IsBound() const { return model != nullptr; }
    bool IsRewardAvailable() const { return isRewardAvailable; }

private:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void ShowAd();
    void ShowRewardMenu();
    void GetReward();
    void ShowCountdown();
    void ShowRunOut();

    StarAdCounter* model = nullptr;
    Engine::Ref<Engine::Button> button;
    Engine::Sequence bounceSeq;
    bool isRewardAvailable = false;
    bool isQuitting = true;
    Engine::Connection timeRest;
    Engine::Connection timerUpdate;
};

} // namespace Verelta
