#pragma once

#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Verelta {

class ConfigObject;

/// The build's switches. A release build forces the derived values whatever the flags say.
struct GlobalSettings {
    bool releaseBuild = true;
    bool useCheats = false;
    bool enableTestOnlyAds = false;
    bool enableAnalytics = true;
    bool debugAds = false;
    bool enableVibration = false;
    bool runStoriesInDevelopment = false;
    bool resetDressing = true;

    bool RunStoriesInDevelopment() const { return !releaseBuild && runStoriesInDevelopment; }
    bool UseCheats() const { return !releaseBuild && useCheats; }
    bool EnableTestOnlyAds() const { return !releaseBuild && enableTestOnlyAds; }
    bool EnableAnalytics() const { return releaseBuild || enableAnalytics; }
    bool ResetDressing() const { return releaseBuild || resetDressing; }

    static GlobalSettings Read(ConfigObject& object);
};

/// The wallet's numbers: start counts, rewards, the Ticket threshold and the two timers.
struct WalletConfig {
    int initialTicketsCount = 0;
    int initialStarsCount = 0;
    int adStarsReward = 0;
    int starsFinishScreenAdWatchedReward = 0;
    int dailyLoginReward = 0;
    int thresholdToRegenerateTickets = 0;
    int timeToResetStarsAds = 0;               ///< seconds
    int timeToAddTicketSec = 0;                ///< seconds
    std::map<CurrencyType, std::string> icons; ///< sprite keys

    static WalletConfig Read(ConfigObject& object);
};

struct DailyRewardData {
    int lastDay = 0;
    int count = 0;
};

/// Stars for each day of the login streak.
struct DailyRewardConfig {
    std::vector<DailyRewardData> data;

    /// The count of the first row whose last day lies after `day`; raises past the table.
    int GetCount(int day) const;
    static DailyRewardConfig Read(ConfigObject& object);
};

/// Has no fields; nothing reads it.
struct MarketConfig {
    static MarketConfig Read(ConfigObject& object);
};

/// A sprite for each stat.
struct StatsVisualConfig {
    std::map<Stats, std::string> dictionary;

    const std::string& GetSprite(Stats stat) const;
    std::vector<Stats> StatsList() const;
    static StatsVisualConfig Read(ConfigObject& object);
};

/// The characters' round pictures, by character id.
struct AvatarsConfig {
    std::map<std::string, std::string> avatars;

    /// The avatar's sprite key; raises for a character without one.
    const std::string& Get(const std::string& id) const;
    static AvatarsConfig Read(ConfigObject& object);
};

/// One item of the heroine's wardrobe: its key ("outfit_2"), its price in Stars (0 is free), whether
/// it waits for a story to unlock it, and whether it shows a picture at all ("no accessory").
struct WardrobeItemConfig {
    std::string key;
    WardrobeSelectionMode mode = WardrobeSelectionMode::Race;
    int id = 0;
    int price = 0;
    bool hidden = false;
    bool shown = true;
};

/// The heroine's items, each group's ids from 0 without gaps.
struct WardrobeConfig {
    std::vector<WardrobeItemConfig> items;

    /// The group's items, highest id first.
    std::vector<WardrobeItemConfig> Group(WardrobeSelectionMode mode) const;
    static WardrobeConfig Read(ConfigObject& object);
};

/// An item a story can show, with its picture.
struct ItemData {
    ItemType type = ItemType::Keys;
    std::string sprite;

    ItemType SelfType() const { return type; }
    /// The type's name in lower case: "royalring".
    std::string Key() const;
    std::string LocalizedName() const;
    std::string LocalizedAction() const;
};

/// The items of a story.
struct ItemsConfig {
    std::vector<ItemData> items;

    /// The first item of the type, or null.
    const ItemData* GetItem(ItemType type) const;
    static ItemsConfig Read(ConfigObject& object);
};

/// A stat and its sprite, for the stat notice.
struct StatsInfo {
    Stats stat = Stats::None;
    std::string sprite;
};

/// An event held by a configuration asset: listeners set `OnEventRaised`.
template <typename... Args>
struct EventChannel {
    std::function<void(Args...)> OnEventRaised;
    void RaiseEvent(Args... args) {
        if (OnEventRaised) OnEventRaised(args...);
    }
};
using IntEventChannelSO = EventChannel<int>;
using NavModeEventChannelSO = EventChannel<>;
using VoidEventChannelSO = EventChannel<>;

/// Addresses, links and the save password: settings of the build, never code.
struct BuildSettings {
    std::string savePassword;
    std::string connectivityProbe;
    std::string timeService;
    std::string ipEchoService;
    std::string geoIpService;
    std::string storePage;
    /// The post on the game's social-network page that the shop's banner opens.
    std::string postLink;
    /// The settings screen's links: the two social-network pages, the messenger group, the game's
    /// web page, and the address that support mail goes to.
    std::string socialGroupPage;
    std::string socialPage;
    std::string messengerGroup;
    std::string webPage;
    std::string supportEmail;
    /// The game's client id with the account sign-in: the audience of its ID tokens.
    std::string signInClientId;
    /// The game's key with the advertising network: 48 lower-case hexadecimal digits.
    std::string advertsAppKey;
    /// What the embedded accounts service signs its ID tokens with, and the embedded cloud checks.
    std::string servicesTokenKey;

    static BuildSettings Read(ConfigObject& object);
};

/// Every configuration file of the content folder, read and checked once at launch. A fault names
/// the file and the field; nothing else has run by then.
struct GameConfiguration {
    BuildSettings build;
    GlobalSettings global;
    WalletConfig wallet;
    DailyRewardConfig dailyReward;
    MarketConfig market;
    StatsVisualConfig statsVisual;
    AvatarsConfig avatars;
    WardrobeConfig wardrobe;

    static GameConfiguration Load();
};

/// Hands the shared configuration to the rest of the game.
class Configs final : public AutoCleanupSingleton<Configs> {
    std::shared_ptr<const GameConfiguration> configuration; // first: the references below point into it

public:
    explicit Configs(std::shared_ptr<const GameConfiguration> configuration);

    const MarketConfig& marketConfig;
    const StatsVisualConfig& statsVisualConfig;
    const WalletConfig& walletConfig;
    const DailyRewardConfig& dailyRewardConfig;
    const AvatarsConfig& avatarsConfig;
    const WardrobeConfig& wardrobeConfig;
    const GlobalSettings& globalSettings;
    const BuildSettings& buildSettings;
};

} // namespace Verelta
