/*
 * Builds configuration values from JSON text and by hand, then checks the getters, derived flags,
 * lookups and error messages that come out of them. The JSON goes through ConfigFile under an
 * invented file name, and that name has to come back in the message of a failed read. The wallet
 * text below is the valid starting point, and the failing cases each change a copy of it in one
 * place.
 */
#include "game/core/Configs.h"
#include "game/GameRun.h"
#include "game/core/ConfigFile.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

template <typename T>
T ReadText(const std::string& text) {
    return ConfigFile::FromText("config/Test.json", text).As<T>();
}

// Gives the ConfigError's message, or an empty text when the read succeeds, so a fault that goes
// unnoticed fails the caller's search for its message. An exception of another type passes through
// and fails the test.
std::string ErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ConfigError& error) {
        return error.what();
    }
    return "";
}

const char* Wallet = R"({"initialTicketsCount": 3, "initialStarsCount": 20, "adStarsReward": 5,
    "starsFinishScreenAdWatchedReward": 5, "dailyLoginReward": 10, "thresholdToRegenerateTickets": 3,
    "timeToResetStarsAds": 300, "timeToAddTicketSec": 900, "icons": {"Star": "UI/star"}})";

} // namespace

TEST(Configs, AReleaseBuildForcesTheDerivedFlags) {
    GlobalSettings release;
    release.releaseBuild = true;
    // The stored values are the opposite of what a release must answer, so a getter that merely
    // returned its field would fail.
    release.useCheats = release.enableTestOnlyAds = release.runStoriesInDevelopment = true;
    release.enableAnalytics = release.resetDressing = false;
    EXPECT_TRUE(release.EnableAnalytics());
    EXPECT_TRUE(release.ResetDressing());
    EXPECT_FALSE(release.UseCheats());
    EXPECT_FALSE(release.EnableTestOnlyAds());
    EXPECT_FALSE(release.RunStoriesInDevelopment());
    GlobalSettings review = release;
    review.releaseBuild = false;
    EXPECT_TRUE(review.UseCheats());
    EXPECT_FALSE(review.EnableAnalytics());
}

TEST(Configs, TheDailyRewardMovesOnAtEachRowsLastDay) {
    // A row's day is the first one it no longer covers: days 1 and 2 give 5, days 3 to 6 give 10,
    // and day 7 lies past the last row and raises.
    DailyRewardConfig config{{{3, 5}, {7, 10}}};
    EXPECT_EQ(config.GetCount(1), 5);
    EXPECT_EQ(config.GetCount(2), 5);
    EXPECT_EQ(config.GetCount(3), 10);
    EXPECT_EQ(config.GetCount(6), 10);
    EXPECT_THROW(config.GetCount(7), Engine::Error);
}

TEST(Configs, AFaultNamesTheFileAndTheField) {
    auto wallet = ReadText<WalletConfig>(Wallet);
    EXPECT_EQ(wallet.timeToAddTicketSec, 900);
    EXPECT_EQ(wallet.icons.at(CurrencyType::Star), "UI/star");

    struct Case {
        std::string from, to, message;
    } cases[] = {
        {"\"timeToAddTicketSec\": 900", "\"timeToAddTicketSec\": 0",
         "field \"timeToAddTicketSec\": must be above 0"},
        {"\"initialStarsCount\": 20", "\"initialStarsCount\": -1",
         "field \"initialStarsCount\": must not be negative"},
        {"\"adStarsReward\": 5", "\"adStarsReward\": \"5\"",
         "field \"adStarsReward\": must be a whole number"},
        {"\"dailyLoginReward\": 10,", "", "field \"dailyLoginReward\": is missing"},
        {"\"icons\"", "\"extra\": 1, \"icons\"", "field \"extra\": is not a field"},
        {"\"Star\"", "\"Gem\"", "field \"icons.Gem\": \"Gem\" names no value"},
    };
    for (auto& c : cases) {
        std::string text = Wallet;
        // Only the first match is replaced. A "from" text that the wallet lacks makes replace
        // raise out_of_range, so a case cannot pass by reading the unchanged wallet.
        text.replace(text.find(c.from), c.from.size(), c.to);
        auto message = ErrorOf([&] { ReadText<WalletConfig>(text); });
        EXPECT_NE(message.find("config/Test.json: " + c.message), std::string::npos)
            << c.to << " gave: " << message;
    }
    // A number too large for any type is no valid JSON either.
    for (const char* broken : {"{not json", "{\"timeToAddTicketSec\": 8e88888888}"})
        EXPECT_NE(ErrorOf([&] { ReadText<WalletConfig>(broken); }).find("config/Test.json: not valid JSON"),
                  std::string::npos)
            << broken;
}

TEST(Configs, AnItemsKeysAreItsTypesNameInLowerCase) {
    Testing::DeviceClock clock;
    Testing::GameRun run{clock}; // no table is read, so each text is its key
    Testing::LogLines errors{Engine::LogLevel::Error};
    ItemData item{ItemType::CocktailWitchsHangover, "Items/cocktail"};
    EXPECT_EQ(item.Key(), "cocktailwitchshangover");
    EXPECT_EQ(item.LocalizedName(), "item_cocktailwitchshangover");
    EXPECT_EQ(item.LocalizedAction(), "item_cocktailwitchshangover_action");

    // Rose is listed twice and the first entry wins. A type that is not listed gives null, so
    // callers have to check the result.
    ItemsConfig items{{{ItemType::Rose, "first"}, {ItemType::Bell, "bell"}, {ItemType::Rose, "second"}}};
    ASSERT_NE(items.GetItem(ItemType::Rose), nullptr);
    EXPECT_EQ(items.GetItem(ItemType::Rose)->sprite, "first");
    EXPECT_EQ(items.GetItem(ItemType::Sword), nullptr);
}
