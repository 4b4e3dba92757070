// The advert's Stars with their cooldown, the daily reward's streak and the counters, in the real
// game by taps.

#include "game/GameDrive.h"

#include "game/core/SaveLoadData.h"
#include "game/economy/CurrencyViews.h"
#include "game/economy/DailyReward.h"
#include "game/economy/StarAdCounter.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"

#include "engine/host/Application.h"
#include "engine/storage/Preferences.h"
#include "engine/web/Web.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

constexpr const char* Advert = "CurrenciesPanel/StartsIndicator";

struct Rewards : ::testing::Test {
    Testing::GameDrive game{{}, {{"WalletConfig", {{"timeToResetStarsAds", 100}, {"adStarsReward", 5}}}}};

    Rewards() { game.KeepDailyReward(); }

    nlohmann::json Start() {
        auto state = game.Launch();
        game.Run("wait 3");
        return state;
    }
    bool PopupShown() { return game.Try("expect DailyRewardUI/receiveButton").value("ok", false); }
    int Stars() { return game.State()["stars"].get<int>(); }
    StarAdCounter& Counter() { return *Wallet::Instance()->GetStarAdCounter(); }
    std::string Label() {
        // Found while its panel is hidden too.
        return Engine::World::Current().FindFirst<StartsIndicator>(true)->timeLeft->Text();
    }
};

TEST_F(Rewards, AnAdvertPaysItsStarsAndItsCooldownSurvivesARelaunch) {
    Start();
    game.Run("tap DailyRewardUI/receiveButton");
    int stars = Stars();
    EXPECT_EQ(Label(), "Watch");
    game.Run(std::string("tap ") + Advert);
    game.Run("until NotificationMenu/accept");
    game.Run("tap NotificationMenu/accept");
    EXPECT_EQ(Stars(), stars + 5);
    game.Run("wait 10");
    EXPECT_FALSE(Counter().CanShowAd());
    EXPECT_EQ(Label(), "01:25");

    // A tap during the cooldown does nothing.
    game.Run(std::string("tap ") + Advert);
    game.Run("wait 1");
    game.Run("expect-no AdvertSheet/close");

    // Closed for half a minute, the cooldown goes on from where it was, less that time.
    game.Run("quit");
    game.Run("wait 30");
    Start();
    // The video itself took 5 s of the cooldown.
    EXPECT_NEAR(Counter().timer->TimeRest(), 100 - 5 - 10 - 1 - 30 - 3, 3);
    game.Run("wait 60");
    EXPECT_TRUE(Counter().CanShowAd());
    EXPECT_EQ(Label(), "Watch");
}

TEST_F(Rewards, AnAdvertRewardStillUpWhenTheAppLeavesIsPaidAtOnce) {
    Start();
    game.Run("tap DailyRewardUI/receiveButton");
    int stars = Stars();
    game.Run(std::string("tap ") + Advert);
    game.Run("until NotificationMenu/accept");
    game.Run("pause");
    EXPECT_EQ(Stars(), stars + 5);
    EXPECT_EQ(SaveLoadData::Instance()->Load("Stars", -1), stars + 5) << "the reward is in the pause's save";
    game.Run("resume");
    game.Run("expect-no NotificationMenu/accept");
}

TEST(StarAdCounter, ACooldownThatLandsOnExactlyZeroStillRunsOut) {
    Testing::GameDrive game;
    game.Launch();
    auto& counter = *Wallet::Instance()->GetStarAdCounter();
    counter.CreateTimer(0);
    game.Frames(2);
    EXPECT_TRUE(counter.CanShowAd());
}

TEST(StarAdCounter, ATimeServiceThatAnswersWithAnErrorLeavesTheCooldownToTheDeviceClock) {
    Testing::GameDrive game{{}, {{"BuildSettings", {{"timeService", "local:broken-time"}}}}};
    game.Launch();
    game.Run("wait 3");
    Wallet::Instance()->GetStarAdCounter()->CreateTimer(100);
    game.Run("wait 10");
    game.Run("quit");
    game.Run("wait 30");
    // The network clock raises on this answer, where an unreachable service only makes it fall
    // back on the device clock by itself.
    game.Run("launch");
    Engine::Application::Current().GetWeb().Handle(
        "broken-time", [](const Engine::WebRequest&) { return Engine::WebResponse::Answer(500, "down"); });
    game.Run("wait 5");
    auto* counter = Wallet::Instance()->GetStarAdCounter();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(counter->timer, nullptr);
    // 90 s were left at the quit, 30 s passed while closed and a few since the launch.
    EXPECT_NEAR(counter->timer->TimeRest(), 100 - 10 - 30 - 5, 3);
    EXPECT_TRUE(Engine::World::Current().FindFirst<StartsIndicator>()->IsBound());
}

TEST_F(Rewards, TheStreakCountsOnceADaySurvivesOneMissedDayAndRestartsAfterTwo) {
    Start();
    auto& view = *Engine::World::Current().FindFirst<DailyRewardUI>(true);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(view.Day(), 1);
    game.Run("expect-no DailyRewardUI/panel/boxes/yesterdayBox");
    int stars = Stars();
    game.Run("tap DailyRewardUI/receiveButton");
    EXPECT_EQ(Stars(), stars + 5);

    // Each start's Stars are taken before the next: a day counts once they are.
    auto nextStart = [&](double hours) {
        if (PopupShown()) game.Run("tap DailyRewardUI/receiveButton");
        game.Run("quit");
        game.Run("wait " + std::to_string(hours * 3600));
        Start();
        return PopupShown() ? Engine::World::Current().FindFirst<DailyRewardUI>(true)->Day() : 0;
    };
    EXPECT_EQ(nextStart(1), 0);  // the same day
    EXPECT_EQ(nextStart(24), 2); // the next day
    game.Run("expect DailyRewardUI/panel/boxes/yesterdayBox");
    EXPECT_EQ(nextStart(48), 3); // one day missed
    EXPECT_EQ(nextStart(72), 1); // two days missed
}

TEST_F(Rewards, ADayWhoseStarsWereNotTakenBeforeTheGameEndedIsOfferedAgain) {
    int day = 1;
    for (const char* end : {"quit", "kill"}) {
        SCOPED_TRACE(end);
        Start();
        ASSERT_TRUE(PopupShown());
        int stars = Stars();
        game.Run(end);
        Start();
        ASSERT_TRUE(PopupShown()) << "the day is not counted until its Stars are taken";
        EXPECT_EQ(Engine::World::Current().FindFirst<DailyRewardUI>(true)->Day(), day++);
        game.Run("tap DailyRewardUI/receiveButton");
        EXPECT_GT(Stars(), stars);
        game.Run("quit");
        Start();
        EXPECT_FALSE(PopupShown()) << "and once taken, it is not offered again that day";
        game.Run("quit");
        game.Run("wait 86400");
    }
}

TEST_F(Rewards, AnUnreadableVisitStampStartsTheStreakAgainAndIsWrittenAnew) {
    Start();
    game.Run("tap DailyRewardUI/receiveButton");
    game.Run("quit");
    {
        Engine::Preferences preferences(game.DataFolder());
        preferences.SetInt("DaysInRow", 2);
        preferences.SetString("LastEnterDay", "yesterday");
    }
    Start();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Engine::World::Current().FindFirst<DailyRewardUI>(true)->Day(), 1);
    game.Run("tap DailyRewardUI/receiveButton");
    game.Run("quit");
    Engine::Preferences preferences(game.DataFolder());
    EXPECT_NE(preferences.GetString("LastEnterDay"), "yesterday");
}

TEST(DailyReward, ATimeServiceThatAnswersWithAnErrorStillOffersTheDaysReward) {
    Testing::GameDrive game{{}, {{"BuildSettings", {{"timeService", "local:broken-time"}}}}};
    game.KeepDailyReward();
    // The network clock raises on this answer, where an unreachable service only makes it fall
    // back on the device clock by itself.
    game.Run("launch");
    Engine::Application::Current().GetWeb().Handle(
        "broken-time", [](const Engine::WebRequest&) { return Engine::WebResponse::Answer(500, "down"); });
    game.Run("wait 5");
    game.Run("tap DailyRewardUI/receiveButton");
    EXPECT_EQ(Engine::World::Current().FindFirst<DailyRewardUI>(true)->Day(), 1);
}

TEST_F(Rewards, ACounterEndsOnTheCurrentCountWhenAChangeComesDuringItsPunch) {
    Start();
    auto& stars = Wallet::Instance()->Stars();
    auto* label =
        Engine::World::Current().FindObject("LobbyUI/main/CurrenciesPanel/stars/text")->Get<Engine::Label>();
    stars.Add(10);
    game.Frames(6);
    stars.Add(7);
    game.Run("wait 1");
    EXPECT_EQ(label->Text(), std::to_string(stars.Count()));
    // A decrease shows at once.
    stars.Add(-3);
    EXPECT_EQ(label->Text(), std::to_string(stars.Count()));
}

TEST_F(Rewards, TheCountdownShowsMinutesAndSecondsAndTheWatchLabelAloneFollowsTheLanguage) {
    Start();
    game.Run("tap DailyRewardUI/receiveButton");
    ASSERT_EQ(Label(), "Watch");
    // In order: a whole minute after rounding leaves the label as it was.
    struct Case {
        double left;
        const char* label;
    };
    for (auto [left, label] :
         {Case{61.2, "01:01"}, Case{60.4, "01:01"}, Case{59.6, "01:01"}, Case{59.4, "00:59"},
          Case{1.5, "00:02"}, Case{0.4, "00:02"}, Case{3661.0, "01:01"}}) {
        Counter().CreateTimer(static_cast<float>(left));
        Counter().OnTimerUpdate();
        EXPECT_EQ(Label(), label) << left;
    }

    // A countdown has nothing to translate; the watch label is read again.
    game.Run("tap Navigation/tabs/settings");
    game.Run("tap SettingsUI/panel/languageNavigationPanel/russian");
    game.Frames(30);
    EXPECT_EQ(Label(), "01:01");
    Counter().CreateTimer(0.1f);
    game.Run("wait 1");
    EXPECT_EQ(Label(), "Смотреть");
    game.Run("tap SettingsUI/panel/languageNavigationPanel/english");
    game.Frames(30);
    EXPECT_EQ(Label(), "Watch");
}

} // namespace
