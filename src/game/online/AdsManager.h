#pragma once

#include "game/core/Singleton.h"

#include <atomic>
#include <functional>
#include <string>

namespace Verelta {

/// The game's one contact with the advertising network: starts it once the lobby is in, keeps a
/// rewarded video cached, shows one at a placement on request, and pays the requester's reward on
/// the main thread once the network says the video finished.
class AdsManager final : public AutoCleanupSingleton<AdsManager> {
public:
    /// Once a run, by the life cycle when the lobby scene is in.
    void Initialize();
    /// Shows a rewarded video at the placement ("Main", "Finish") when one is loaded, and answers
    /// whether it did. Only a video that shows takes the place of a reward still pending.
    bool RequestAd(std::function<void()> callback, std::string placementName);

    /// The placement of the last request.
    const std::string& PlacementName() const { return placementName; }

private:
    void Update() override;

    std::function<void()> OnRewardedAdShown;
    /// The network's notice may come from another thread: the reward is paid in the next frame.
    std::atomic<bool> isRewardedVideoFinished{false};
    std::string placementName;
};

} // namespace Verelta
