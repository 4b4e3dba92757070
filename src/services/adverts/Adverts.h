#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace Services {

enum class AdvertKind { Interstitial, RewardedVideo };
enum class AdvertLogLevel { None, Debug };

/// What a placement pays for a rewarded video that ran to its end.
struct AdvertReward {
    std::string name;
    double amount = 0;
};

/// The advertising network: it keeps a rewarded video cached and shows it at a named placement.
/// Every notification arrives on the main thread, on a later frame than what caused it.
class IAdverts : public Engine::Referable {
public:
    Engine::Event<> onInitialized;
    Engine::Event<> onRewardedVideoLoaded;
    /// A cache or a show that failed, with the placement (empty for a cache) and why.
    Engine::Event<const std::string&, const std::string&> onRewardedVideoFailed;
    Engine::Event<const std::string&> onRewardedVideoShown;
    /// Once for each video that ran to its end: the one that pays.
    Engine::Event<const std::string&, const AdvertReward&> onRewardedVideoFinished;
    /// A video closed before its end: no reward.
    Engine::Event<const std::string&> onRewardedVideoSkipped;

    /// Test adverts say so on their card.
    virtual void SetTesting(bool testing) = 0;
    virtual void SetLogLevel(AdvertLogLevel level) = 0;
    /// `appKey` is the game's key with the network: 48 lower-case hexadecimal digits.
    virtual void Initialize(std::string appKey, std::vector<AdvertKind> kinds) = 0;
    virtual void Cache(AdvertKind kind) = 0;
    /// False while a video is showing, until the next one is cached.
    virtual bool IsLoaded(AdvertKind kind) const = 0;
    virtual void ShowRewardedVideo(std::string placement) = 0;
};

} // namespace Services
