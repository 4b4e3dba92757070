#include "game/core/Configs.h"

#include "game/core/ConfigFile.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Verelta {
namespace {

constexpr std::array<std::pair<std::string_view, CurrencyType>, 3> CurrencyNames{
    {{"None", CurrencyType::None}, {"Star", CurrencyType::Star}, {"Ticket", CurrencyType::Ticket}}};
constexpr std::array<std::pair<std::string_view, Stats>, 6> StatNames{
    {{"Tactics", Stats::Tactics},
     {"Intuition", Stats::Intuition},
     {"HonorOfTheSeelie", Stats::HonorOfTheSeelie},
     {"HonorOfTheUnseelie", Stats::HonorOfTheUnseelie},
     {"RespectOfTheCourts", Stats::RespectOfTheCourts},
     {"None", Stats::None}}};

template <typename E, std::size_t N>
E Named(const std::array<std::pair<std::string_view, E>, N>& names, ConfigObject& object,
        const std::string& name) {
    for (auto& [text, value] : names)
        if (text == name) return value;
    std::string known;
    for (auto& [text, value] : names)
        known += (known.empty() ? "" : ", ") + std::string(text);
    object.Fail(name, fmt::format("is no known name: use one of {}", known));
}

template <typename E, std::size_t N>
std::map<E, std::string> SpriteMap(const std::array<std::pair<std::string_view, E>, N>& names,
                                   ConfigObject object) {
    std::map<E, std::string> sprites;
    object.EachText([&](const std::string& name, const std::string& sprite) {
        sprites[Named(names, object, name)] = sprite;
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
    config.icons = SpriteMap(CurrencyNames, object.Object("icons"));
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
    config.dictionary = SpriteMap(StatNames, object.Object("dictionary"));
    return config;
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
