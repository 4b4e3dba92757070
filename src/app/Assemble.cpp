#include "app/Launch.h"
#include "game/core/Configs.h"
#include "game/core/NetworkSettings.h"
#include "game/novel/StoryConfig.h"
#include "game/online/OnlineServices.h"
#include "game/shop/ProductCatalog.h"
#include "game/startup/GameLifeCycle.h"
#include "scenes/Scenes.h"

#include "engine/host/Application.h"
#include "services/accounts/EmbeddedAccounts.h"
#include "services/adverts/EmbeddedAdverts.h"
#include "services/billing/EmbeddedStore.h"
#include "services/cloud/EmbeddedCloud.h"
#include "services/updates/EmbeddedUpdates.h"

namespace Verelta {

namespace {

/// The store's own view of the catalogue: each product's title in the device's language and its
/// price in the device's currency, roubles for a Russian device and dollars otherwise.
std::map<std::string, Services::ProductMetadata> StoreCatalogue(const std::string& language) {
    std::string currency = language == "ru" ? "RUB" : "USD";
    std::map<std::string, Services::ProductMetadata> sold;
    for (auto& product : ProductCatalog::Load().products) {
        auto price = product.prices.find(currency);
        if (price == product.prices.end()) continue;
        auto title = product.titles.find(language);
        auto storeId = product.storeIds.find("GooglePlay");
        sold[storeId == product.storeIds.end() ? product.id : storeId->second] = {
            title == product.titles.end() ? product.id : title->second, price->second, currency};
    }
    return sold;
}

/// The embedded services stand in for the real ones: the cloud in the run's cloud file, shared by
/// every data folder that is given it, and this data folder's device id.
void AssembleServices(Engine::Application& application, const Folders& folders,
                      const GameConfiguration& configuration) {
    auto& services = OnlineServices::Current();
    auto& faults = application.GetFaults();
    auto language = application.GetHost().SystemLanguage();
    const auto& key = configuration.build.servicesTokenKey;
    services.cloud = std::make_unique<Services::EmbeddedCloud>(
        faults, Services::CloudOptions{folders.cloud, application.DeviceId(), key});
    services.accounts =
        std::make_unique<Services::EmbeddedAccounts>(faults, Services::AccountsOptions{key, language});
    // Every finished video pays what the game decides; the network's own reward is only shown.
    const auto& wallet = configuration.wallet;
    Services::AdvertsOptions adverts;
    adverts.placements = {{"Main", {"Star", static_cast<double>(wallet.adStarsReward)}},
                          {"Finish", {"Star", static_cast<double>(wallet.starsFinishScreenAdWatchedReward)}}};
    adverts.language = language;
    services.adverts = std::make_unique<Services::EmbeddedAdverts>(faults, std::move(adverts));
    services.billing = std::make_unique<Services::EmbeddedStore>(
        faults, Services::StoreOptions{folders.data / "store.sqlite", StoreCatalogue(language), language});
    services.updates = std::make_unique<Services::EmbeddedUpdates>(faults, Services::UpdateSettings{});
}

} // namespace

std::vector<std::string> FirstScenePictures() { return Scenes::LoadingScenePictures(); }

void Assemble(Engine::Application& application, const Folders& folders) {
    // Every configuration file is read and checked before anything else runs, so a fault stops
    // the game before it touches a save.
    auto configuration = std::make_shared<const GameConfiguration>(GameConfiguration::Load());
    auto stories = std::make_shared<StoriesConfig>(StoriesConfig::Load());
    auto& network = NetworkSettings::Current();
    network.probeAddress = configuration->build.connectivityProbe;
    network.timeServiceAddress = configuration->build.timeService;
    RegisterLocalServices(application.GetWeb());
    AssembleServices(application, folders, *configuration);
    auto& world = application.GetWorld();
    Scenes::RegisterAll(world, configuration, stories);
    world.LoadSceneNow(Constants::Scene::LoadingScreen);
}

} // namespace Verelta
