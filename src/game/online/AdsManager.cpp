/*
 * Shows rewarded videos and pays for them. Initialize connects the handlers and caches a first
 * video, RequestAd stores the reward and starts the showing, and the network's finish event merely
 * raises a flag. Update lowers that flag, runs the stored reward and caches the next video, so the
 * reward runs in the component's own update and not inside the network's handler.
 */
#include "game/online/AdsManager.h"

#include "game/core/Configs.h"
#include "game/online/OnlineServices.h"

namespace Verelta {

namespace {
Services::IAdverts* Network() { return OnlineServices::Current().adverts.get(); }
} // namespace

void AdsManager::Initialize() {
    auto* network = Network();
    if (!network) {
        Engine::Log::Error("Ads mgr: this run has no advertising network");
        return;
    }
    // The handlers end with this component, whichever of the two goes first.
    network->onInitialized.Connect(*this, [] { Engine::Log::Info("Ads mgr: Initialization Finished"); });
    network->onRewardedVideoFinished.Connect(*this,
                                             [this](const std::string&, const Services::AdvertReward&) {
                                                 Engine::Log::Info("OnRewardedVideoFinished");
                                                 isRewardedVideoFinished = true;
                                             });
    const auto& settings = Configs::Instance()->globalSettings;
    network->SetTesting(settings.EnableTestOnlyAds());
    network->SetLogLevel(settings.debugAds ? Services::AdvertLogLevel::Debug
                                           : Services::AdvertLogLevel::None);
    // Handlers and settings come before this call, so that events raised during it are heard.
    network->Initialize(Configs::Instance()->buildSettings.advertsAppKey,
                        {Services::AdvertKind::Interstitial, Services::AdvertKind::RewardedVideo});
    network->Cache(Services::AdvertKind::RewardedVideo);
}

// On false the callback is dropped and will not run, so the caller must handle that case itself.
bool AdsManager::RequestAd(std::function<void()> callback, std::string placement) {
    placementName = std::move(placement);
    auto* network = Network();
    if (!network || !network->IsLoaded(Services::AdvertKind::RewardedVideo)) {
        Engine::Log::Error("Рекламное объявление не было загружено");
        return false;
    }
    // The callback is stored before the video starts, so it is in place whenever the finish event
    // arrives.
    OnRewardedAdShown = std::move(callback);
    network->ShowRewardedVideo(placementName);
    return true;
}

void AdsManager::Update() {
    if (!isRewardedVideoFinished.exchange(false)) return;
    // The member is emptied before the call, so a reward runs once, and one that requests another
    // video does not have its new callback wiped.
    if (auto reward = std::exchange(OnRewardedAdShown, nullptr)) reward();
    if (auto* network = Network()) network->Cache(Services::AdvertKind::RewardedVideo);
}

} // namespace Verelta
