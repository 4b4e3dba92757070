#include "game/core/Configs.h"

#include "game/core/ConfigFile.h"
#include "game/core/Localization.h"

#include <cctype>

#include <algorithm>
#include <array>
#include <utility>

namespace Verelta {
namespace {

/// A value of E by its name, or a fault that names the field and the names there are.
template <NamedEnum E>
E Named(ConfigObject& object, const std::string& name) {
    try {
        return Utilities::ParseEnum<E>(name);
    } catch (const Engine::PreconditionError& error) {
        object.Fail(name, error.what());
    }
}

template <NamedEnum E>
std::map<E, std::string> SpriteMap(ConfigObject object) {
    std::map<E, std::string> sprites;
    object.EachText([&](const std::string& name, const std::string& sprite) {
        sprites[Named<E>(object, name)] = sprite;
    });
    object.Done();
    return sprites;
}

} // namespace

GlobalSettings GlobalSettings::Read(ConfigObject& object) {
    GlobalSettings settings;
    settings.releaseBuild = object.Bool("releaseBuild");
    settings.useCheats = object.Bool("useCheats");
    settings.enableTestOnlyAds = object.Bool("enableTestOnlyAds");
    settings.enableAnalytics = object.Bool("enableAnalytics");
    settings.debugAds = object.Bool("debugAds");
    settings.enableVibration = object.Bool("enableVibration");
    settings.runStoriesInDevelopment = object.Bool("runStoriesInDevelopment");
    settings.resetDressing = object.Bool("resetDressing");
    return settings;
}

WalletConfig WalletConfig::Read(ConfigObject& object) {
    WalletConfig config;
    config.initialTicketsCount = object.CountInt("initialTicketsCount");
    config.initialStarsCount = object.CountInt("initialStarsCount");
    config.adStarsReward = object.CountInt("adStarsReward");
    config.starsFinishScreenAdWatchedReward = object.CountInt("starsFinishScreenAdWatchedReward");
    config.dailyLoginReward = object.CountInt("dailyLoginReward");
    config.thresholdToRegenerateTickets = object.CountInt("thresholdToRegenerateTickets");
    config.timeToResetStarsAds = object.PositiveInt("timeToResetStarsAds");
    config.timeToAddTicketSec = object.PositiveInt("timeToAddTicketSec");
    config.icons = SpriteMap<CurrencyType>(object.Object("icons"));
    return config;
}

DailyRewardConfig DailyRewardConfig::Read(ConfigObject& object) {
    DailyRewardConfig config;
    object.EachObject("data", [&](ConfigObject& row) {
        config.data.push_back({row.CountInt("lastDay"), row.CountInt("count")});
    });
    return config;
}

int DailyRewardConfig::GetCount(int day) const {
    for (auto& row : data)
        if (row.lastDay > day) return row.count;
    throw Engine::Error(fmt::format("Не найдено награды для {0} дня!", day));
}

MarketConfig MarketConfig::Read(ConfigObject&) { return {}; }

StatsVisualConfig StatsVisualConfig::Read(ConfigObject& object) {
    StatsVisualConfig config;
    config.dictionary = SpriteMap<Stats>(object.Object("dictionary"));
    return config;
}

std::string ItemData::Key() const {
    std::string key(Utilities::EnumName(type));
    for (auto& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string ItemData::LocalizedName() const { return Localization::Get("item_" + Key()); }
std::string ItemData::LocalizedAction() const { return Localization::Get("item_" + Key() + "_action"); }

ItemsConfig ItemsConfig::Read(ConfigObject& object) {
    ItemsConfig config;
    object.EachObject("items", [&](ConfigObject& item) {
        ItemData data;
        data.type = Named<ItemType>(item, item.String("type"));
        data.sprite = item.String("sprite");
        config.items.push_back(data);
    });
    return config;
}

const ItemData* ItemsConfig::GetItem(ItemType type) const {
    for (auto& item : items)
        if (item.type == type) return &item;
    return nullptr;
}

const std::string& StatsVisualConfig::GetSprite(Stats stat) const {
    auto found = dictionary.find(stat);
    Engine::Require(found != dictionary.end(), "StatsVisualConfig has no sprite for stat {}",
                    static_cast<int>(stat));
    return found->second;
}

std::vector<Stats> StatsVisualConfig::StatsList() const {
    std::vector<Stats> stats;
    for (auto& [stat, sprite] : dictionary)
        stats.push_back(stat);
    return stats;
}

BuildSettings BuildSettings::Read(ConfigObject& object) {
    BuildSettings settings;
    settings.savePassword = object.String("savePassword");
    if (settings.savePassword.empty()) object.Fail("savePassword", "must not be empty");
    settings.connectivityProbe = object.String("connectivityProbe");
    settings.timeService = object.String("timeService");
    settings.ipEchoService = object.String("ipEchoService");
    settings.geoIpService = object.String("geoIpService");
    settings.storePage = object.String("storePage");
    settings.signInClientId = object.String("signInClientId");
    settings.advertsAppKey = object.String("advertsAppKey");
    if (settings.advertsAppKey.size() != 48 ||
        settings.advertsAppKey.find_first_not_of("0123456789abcdef") != std::string::npos)
        object.Fail("advertsAppKey", "must be 48 lower-case hexadecimal digits");
    settings.servicesTokenKey = object.String("servicesTokenKey");
    if (settings.servicesTokenKey.empty()) object.Fail("servicesTokenKey", "must not be empty");
    return settings;
}

namespace {
template <typename T>
T ReadFile(const std::string& name) {
    auto file = ConfigFile::Open(name);
    auto root = file.Root();
    T value = T::Read(root);
    root.Done();
    return value;
}
} // namespace

GameConfiguration GameConfiguration::Load() {
    GameConfiguration configuration;
    configuration.build = ReadFile<BuildSettings>("BuildSettings");
    configuration.global = ReadFile<GlobalSettings>("GlobalSettings");
    configuration.wallet = ReadFile<WalletConfig>("WalletConfig");
    configuration.dailyReward = ReadFile<DailyRewardConfig>("DailyRewardConfig");
    configuration.market = ReadFile<MarketConfig>("MarketConfig");
    configuration.statsVisual = ReadFile<StatsVisualConfig>("StatsVisualConfig");
    return configuration;
}

Configs::Configs(std::shared_ptr<const GameConfiguration> shared)
    : configuration(std::move(shared)), marketConfig(configuration->market),
      statsVisualConfig(configuration->statsVisual), walletConfig(configuration->wallet),
      dailyRewardConfig(configuration->dailyReward), globalSettings(configuration->global),
      buildSettings(configuration->build) {}

} // namespace Verelta
