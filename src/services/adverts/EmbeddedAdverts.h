#pragma once

#include "services/Faults.h"
#include "services/Sheet.h"
#include "services/adverts/Adverts.h"

#include "engine/tasks/Task.h"

namespace Services {

/// The full-screen card of a rewarded video: a countdown, and a close button that ends it early.
/// It answers true when it ran to its end, false when it was closed.
class AdvertSheet final : public Sheets::Question<bool> {
public:
    Engine::Ref<Engine::Label> countdown;
    Engine::Ref<Engine::Button> close;
    double remaining = 0;
    std::string language;

    /// Shows the whole seconds left.
    void ShowRemaining();

private:
    void Update() override;

    int shownSeconds = -1;
};

struct AdvertPlacement {
    std::string name;
    AdvertReward reward;
};

struct AdvertsOptions {
    std::vector<AdvertPlacement> placements;
    /// The device's language, for the card: "en" or "ru".
    std::string language = "en";
    /// Seconds of active time that a video lasts.
    double length = 5;
};

/// Adverts on this machine: a card that shows nothing real, cached again by itself after a skip
/// or a failure.
class EmbeddedAdverts final : public IAdverts {
public:
    EmbeddedAdverts(const Faults& faults, AdvertsOptions options);

    void SetTesting(bool value) override { testing = value; }
    void SetLogLevel(AdvertLogLevel level) override { debug = level == AdvertLogLevel::Debug; }
    void Initialize(std::string appKey, std::vector<AdvertKind> kinds) override;
    void Cache(AdvertKind kind) override;
    bool IsLoaded(AdvertKind kind) const override;
    void ShowRewardedVideo(std::string placement) override;

    /// How long a failed cache waits before it tries again.
    static constexpr double RetrySeconds = 5;

private:
    Engine::Task<> Announce(std::function<void()> raise);
    Engine::Task<> Load();
    Engine::Task<> Play(AdvertPlacement placement);
    Engine::Ref<AdvertSheet> ShowSheet() const;
    void Trace(std::string_view what) const;

    const Faults& faults;
    AdvertsOptions options;
    bool testing = false;
    bool debug = false;
    bool initialized = false;
    bool rewardedVideos = false;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    Engine::TaskGroup running;
};

} // namespace Services
