/*
 * Turns the JSON configuration files into plain structs and answers lookups on them.
 * GameConfiguration::Load runs each struct's Read through ConfigFile::ReadAs, which calls Done on
 * the root afterwards, so a Read must touch every field its file holds, and a new field in a file
 * needs a line here. Rules that span several fields or items are checked while reading, so a bad
 * file raises at load and the lookups can rely on them. Configs then keeps the loaded
 * configuration alive and sets up its sections from it.
 */
#include "game/core/Configs.h"

#include "game/core/ConfigFile.h"
#include "game/core/Localization.h"
#include "game/util/Unicode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Verelta {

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
    // Times must be above 0, while the counts above may be 0.
    config.timeToResetStarsAds = object.PositiveInt("timeToResetStarsAds");
    config.timeToAddTicketSec = object.PositiveInt("timeToAddTicketSec");
    // NamedTexts calls Done on the child itself. It refuses unknown names but does not ask for an
    // entry for every value of the enum.
    config.icons = NamedTexts<CurrencyType>(object.Object("icons"));
    return config;
}

DailyRewardConfig DailyRewardConfig::Read(ConfigObject& object) {
    DailyRewardConfig config;
    object.EachObject("data", [&](ConfigObject& row) {
        config.data.push_back({row.CountInt("lastDay"), row.CountInt("count")});
    });
    return config;
}

// `lastDay` is the first day a row no longer covers, and the first match in file order wins, so
// rows must be listed with rising `lastDay`. With rows {3, 10} and {7, 20}, day 2 gives 10, day 3
// gives 20 and day 7 raises.
int DailyRewardConfig::GetCount(int day) const {
    for (auto& row : data)
        if (row.lastDay > day) return row.count;
    throw Engine::Error(fmt::format("Не найдено награды для {0} дня!", day));
}

// Reads nothing, so the Done that follows raises for any field: the file has to be an empty
// object.
MarketConfig MarketConfig::Read(ConfigObject&) { return {}; }

StatsVisualConfig StatsVisualConfig::Read(ConfigObject& object) {
    StatsVisualConfig config;
    config.dictionary = NamedTexts<Stats>(object.Object("dictionary"));
    return config;
}

// The key is part of localization names, so its casing must not follow the player's language:
// Turkish rules, for one, lower "I" to a dotless letter.
std::string ItemData::Key() const {
    return Unicode::ToLower(Utilities::EnumName(type), Unicode::Culture::Invariant);
}

std::string ItemData::LocalizedName() const { return Localization::Get("item_" + Key()); }
std::string ItemData::LocalizedAction() const { return Localization::Get("item_" + Key() + "_action"); }

ItemsConfig ItemsConfig::Read(ConfigObject& object) {
    ItemsConfig config;
    object.EachObject("items", [&](ConfigObject& item) {
        ItemData data;
        data.type = NamedValue<ItemType>(item, "type", item.String("type"));
        data.sprite = item.String("sprite");
        config.items.push_back(data);
    });
    return config;
}

// Null when no item has the type; with repeats, the first in the file wins. The pointer leads into
// `items`, so it lasts only while this config lives and the list is unchanged.
const ItemData* ItemsConfig::GetItem(ItemType type) const {
    for (auto& item : items)
        if (item.type == type) return &item;
    return nullptr;
}

// The dictionary may lack a stat, as reading does not demand them all, so a missing one raises
// here.
const std::string& StatsVisualConfig::GetSprite(Stats stat) const {
    auto found = dictionary.find(stat);
    Engine::Require(found != dictionary.end(), "StatsVisualConfig has no sprite for stat {}",
                    static_cast<int>(stat));
    return found->second;
}

// Lists just the stats that have a sprite, so GetSprite succeeds for each of them.
std::vector<Stats> StatsVisualConfig::StatsList() const {
    std::vector<Stats> stats;
    for (auto& [stat, sprite] : dictionary)
        stats.push_back(stat);
    return stats;
}

// The links and addresses may be empty texts; only the fields followed by a check must hold
// something.
BuildSettings BuildSettings::Read(ConfigObject& object) {
    BuildSettings settings;
    settings.savePassword = object.String("savePassword");
    if (settings.savePassword.empty()) object.Fail("savePassword", "must not be empty");
    settings.connectivityProbe = object.String("connectivityProbe");
    settings.timeService = object.String("timeService");
    settings.ipEchoService = object.String("ipEchoService");
    settings.geoIpService = object.String("geoIpService");
    settings.storePage = object.String("storePage");
    settings.postLink = object.String("postLink");
    settings.socialGroupPage = object.String("socialGroupPage");
    settings.socialPage = object.String("socialPage");
    settings.messengerGroup = object.String("messengerGroup");
    settings.webPage = object.String("webPage");
    settings.supportEmail = object.String("supportEmail");
    settings.signInClientId = object.String("signInClientId");
    settings.advertsAppKey = object.String("advertsAppKey");
    // Both tests are needed: the length alone would let 48 other letters through, and the digit
    // test alone would pass a short or empty text. Upper-case digits are refused too.
    if (settings.advertsAppKey.size() != 48 ||
        settings.advertsAppKey.find_first_not_of("0123456789abcdef") != std::string::npos)
        object.Fail("advertsAppKey", "must be 48 lower-case hexadecimal digits");
    settings.servicesTokenKey = object.String("servicesTokenKey");
    if (settings.servicesTokenKey.empty()) object.Fail("servicesTokenKey", "must not be empty");
    return settings;
}

AvatarsConfig AvatarsConfig::Read(ConfigObject& object) {
    AvatarsConfig config;
    auto avatars = object.Object("avatars");
    avatars.EachText([&](const std::string& id, const std::string& sprite) {
        // Checked at load, so a missing picture is reported with its path, "avatars." and the id,
        // rather than when the avatar is wanted.
        avatars.CheckPicture(id, sprite);
        config.avatars[id] = sprite;
    });
    avatars.Done();
    return config;
}

const std::string& AvatarsConfig::Get(const std::string& id) const {
    auto found = avatars.find(id);
    Engine::Require(found != avatars.end(), "AvatarsConfig has no avatar for the character \"{}\"", id);
    return found->second;
}

// Works in two passes: first each item is read and its key split into mode and id, then each group
// is checked as a whole, since gaps and repeats show only once all items are in.
WardrobeConfig WardrobeConfig::Read(ConfigObject& object) {
    WardrobeConfig config;
    object.EachObject("items", [&](ConfigObject& item) {
        WardrobeItemConfig entry;
        entry.key = item.String("key");
        entry.price = item.CountInt("price");
        // Has comes first because Bool raises for a missing field. The defaults differ: without
        // the fields an item is not hidden and is shown.
        entry.hidden = item.Has("hidden") && item.Bool("hidden");
        entry.shown = !item.Has("shown") || item.Bool("shown");
        // Splits at the last underscore: "Hairstyle_12" gives the name "Hairstyle" and the id 12.
        auto underscore = entry.key.rfind('_');
        auto mode = underscore == std::string::npos
                        ? std::nullopt
                        : Utilities::Detail::Find<WardrobeSelectionMode>(entry.key.substr(0, underscore));
        // `!mode` must be tested first: without an underscore `underscore` is npos, and adding 1
        // wraps to 0. The other tests refuse "Hairstyle_", which has no id, and "Hairstyle_1a",
        // whose id is not all digits.
        if (!mode || underscore + 1 == entry.key.size() ||
            entry.key.find_first_not_of("0123456789", underscore + 1) != std::string::npos)
            throw ConfigError(fmt::format(
                "WardrobeConfig: the item key \"{}\" is no group name, \"_\" and an id", entry.key));
        entry.mode = *mode;
        entry.id = std::stoi(entry.key.substr(underscore + 1));
        config.items.push_back(std::move(entry));
    });
    // A mode left out of this list would have its items read but its group never checked.
    for (auto mode : {WardrobeSelectionMode::Race, WardrobeSelectionMode::Hairstyle,
                      WardrobeSelectionMode::Outfit, WardrobeSelectionMode::Accessories}) {
        auto group = config.Group(mode);
        if (group.empty())
            throw ConfigError(
                fmt::format("WardrobeConfig: the group {} has no items", Utilities::EnumName(mode)));
        // Group sorts by falling id, so n items must read n-1 down to 0. Three items pass as 2, 1,
        // 0; a gap such as 3, 1, 0 fails at once because 3 is not 2, and so does the repeat 1, 1,
        // 0.
        for (std::size_t at = 0; at < group.size(); ++at)
            if (group[at].id != static_cast<int>(group.size() - 1 - at))
                throw ConfigError(
                    fmt::format("WardrobeConfig: the ids of {} must run from 0 without gaps or repeats",
                                Utilities::EnumName(mode)));
        // The last entry is the one with id 0, which the checks above have established.
        if (group.back().hidden || group.back().price != 0)
            throw ConfigError(fmt::format("WardrobeConfig: the first item of {} must be free and shown",
                                          Utilities::EnumName(mode)));
    }
    return config;
}

// Returns copies, highest id first, and an empty list for a mode without items. The checks in Read
// depend on this order, so changing the sort means changing them too.
std::vector<WardrobeItemConfig> WardrobeConfig::Group(WardrobeSelectionMode mode) const {
    std::vector<WardrobeItemConfig> group;
    for (auto& item : items)
        if (item.mode == mode) group.push_back(item);
    std::sort(group.begin(), group.end(), [](auto& a, auto& b) { return a.id > b.id; });
    return group;
}

// The first file that is missing or wrong raises out of here, so a caller never gets a half-filled
// configuration. Each parsed JSON tree is gone once its ReadAs returns, so the structs must own
// what they keep.
GameConfiguration GameConfiguration::Load() {
    GameConfiguration configuration;
    configuration.build = ConfigFile::ReadAs<BuildSettings>("BuildSettings");
    configuration.global = ConfigFile::ReadAs<GlobalSettings>("GlobalSettings");
    configuration.wallet = ConfigFile::ReadAs<WalletConfig>("WalletConfig");
    configuration.dailyReward = ConfigFile::ReadAs<DailyRewardConfig>("DailyRewardConfig");
    configuration.market = ConfigFile::ReadAs<MarketConfig>("MarketConfig");
    configuration.statsVisual = ConfigFile::ReadAs<StatsVisualConfig>("StatsVisualConfig");
    configuration.avatars = ConfigFile::ReadAs<AvatarsConfig>("AvatarsConfig");
    configuration.wardrobe = ConfigFile::ReadAs<WardrobeConfig>("WardrobeConfig");
    return configuration;
}

// `shared` is empty once moved from, so the sections are taken through `configuration`. Members
// are initialised in the order of their declaration, so `configuration` has to be declared before
// the sections. The pointer must not be null, as it is dereferenced at once.
Configs::Configs(std::shared_ptr<const GameConfiguration> shared)
    : configuration(std::move(shared)), marketConfig(configuration->market),
      statsVisualConfig(configuration->statsVisual), walletConfig(configuration->wallet),
      dailyRewardConfig(configuration->dailyReward), avatarsConfig(configuration->avatars),
      wardrobeConfig(configuration->wardrobe), globalSettings(configuration->global),
      buildSettings(configuration->build) {}

} // namespace Verelta
