/*
 * Plays rewarded videos through the embedded advert network and counts the events it announces.
 * The fixture connects its counters, initializes the network and waits for a first cached video,
 * so a test begins with one loaded and heard.loaded at 1. Tests then show a video, run frames or
 * tap the card, and compare the counters with what should have been announced.
 */
#include "services/SheetTesting.h"
#include "services/adverts/EmbeddedAdverts.h"

#include <gtest/gtest.h>

using namespace Services;

namespace {

constexpr const char* AppKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

/// Counts what the network announces.
struct Heard {
    int loaded = 0, shown = 0, finished = 0, skipped = 0;
    std::vector<std::pair<std::string, std::string>> failed;
    AdvertReward reward;

    // The handlers capture this, so the Heard must stay in place while the adverts can still
    // announce.
    void Listen(IAdverts& adverts) {
        adverts.onRewardedVideoLoaded.Connect([this] { ++loaded; });
        adverts.onRewardedVideoShown.Connect([this](const std::string&) { ++shown; });
        adverts.onRewardedVideoFinished.Connect([this](const std::string&, const AdvertReward& paid) {
            ++finished;
            reward = paid;
        });
        adverts.onRewardedVideoSkipped.Connect([this](const std::string&) { ++skipped; });
        adverts.onRewardedVideoFailed.Connect([this](const std::string& placement, const std::string& why) {
            failed.emplace_back(placement, why);
        });
    }
};

class AdvertsTest : public ::testing::Test {
protected:
    // Listening comes before Initialize and Cache, otherwise the first load could be missed and
    // the counts below would be one short.
    AdvertsTest() {
        heard.Listen(adverts);
        adverts.Initialize(AppKey, {AdvertKind::Interstitial, AdvertKind::RewardedVideo});
        adverts.Cache(AdvertKind::RewardedVideo);
        sheets.RunUntil([&] { return adverts.IsLoaded(AdvertKind::RewardedVideo); });
    }
    bool Loaded() const { return adverts.IsLoaded(AdvertKind::RewardedVideo); }
    Engine::Object* Card() { return sheets.Sheet("AdvertSheet"); }

    Testing::SheetStage sheets;
    Faults faults;
    // Two placements with different rewards: "Main" pays 5 Stars and "Finish" 3, so an amount of 3
    // proves that the shown placement was the one paid.
    EmbeddedAdverts adverts{faults, {{{"Main", {"Stars", 5}}, {"Finish", {"Stars", 3}}}, "en", 5}};
    Heard heard;
};

} // namespace

TEST_F(AdvertsTest, AVideoThatRunsToItsEndPaysOnceAndClosesByItself) {
    EXPECT_EQ(heard.loaded, 1);
    adverts.ShowRewardedVideo("Finish");
    EXPECT_FALSE(Loaded()) << "not loaded while showing";
    sheets.Frames(1);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(heard.shown, 1);
    // With the frame above, 241 frames have run and the video must not have paid yet.
    sheets.Frames(4 * 60);
    EXPECT_EQ(heard.finished, 0);
    sheets.RunUntil([&] { return heard.finished > 0; });
    // Further frames after the payment give a second one the chance to show up, and the card the
    // time to close.
    sheets.Frames(120);
    EXPECT_EQ(heard.finished, 1);
    EXPECT_EQ(heard.skipped, 0);
    EXPECT_EQ(heard.reward.amount, 3);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_FALSE(Loaded()) << "the game asks for the next one";
    adverts.Cache(AdvertKind::RewardedVideo);
    sheets.RunUntil([&] { return Loaded(); });
}

TEST_F(AdvertsTest, AVideoClosedEarlyPaysNothingAndTheNextOneIsCachedByItself) {
    adverts.ShowRewardedVideo("Main");
    sheets.Frames(60);
    sheets.Tap("AdvertSheet", "close");
    sheets.RunUntil([&] { return Loaded(); });
    EXPECT_EQ(heard.skipped, 1);
    EXPECT_EQ(heard.finished, 0);
    // One load from the fixture and one after the close, though this test does not call Cache.
    EXPECT_EQ(heard.loaded, 2);
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdvertsTest, FailuresAreAnnouncedAndCachingTriesAgainByItself) {
    // "Lobby" is not a configured placement. The failure names the ones that are, in their
    // configured order.
    adverts.ShowRewardedVideo("Lobby");
    sheets.RunUntil([&] { return !heard.failed.empty(); });
    EXPECT_EQ(heard.failed.back().first, "Lobby");
    EXPECT_NE(heard.failed.back().second.find("Main, Finish"), std::string::npos)
        << heard.failed.back().second;
    EXPECT_TRUE(Loaded()) << "a refused request keeps the cached video";

    faults.Set("adverts", true);
    adverts.ShowRewardedVideo("Main");
    // Counts up from the "Lobby" failure: 1, then the show makes 2 and the cache 3.
    sheets.RunUntil([&] { return heard.failed.size() >= 3; }); // the show, then a cache
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(heard.shown, 0);
    EXPECT_FALSE(Loaded());
    adverts.ShowRewardedVideo("Main");
    sheets.RunUntil([&] { return heard.failed.size() >= 4; });
    faults.Set("adverts", false);
    // No Cache call here: lifting the fault is enough for the network's own retry to load a video.
    sheets.RunUntil([&] { return Loaded(); });
    EXPECT_EQ(heard.finished + heard.skipped, 0);
    EXPECT_THROW(adverts.Initialize("not a key", {AdvertKind::RewardedVideo}), Engine::PreconditionError);
}
