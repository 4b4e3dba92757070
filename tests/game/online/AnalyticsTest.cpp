/*
 * Checks the stopwatch that measures how long a chapter is read and the events reported along the
 * way. Clicking play starts the stopwatch, the wardrobe opened from the novel pauses it, and the
 * exit to the menu stops it. Its value reaches the preferences when the app is paused, and the
 * next run continues from there. With analytics turned off there is no stopwatch at all.
 */
#include "game/online/Analytics.h"
#include "game/GameDrive.h"
#include "game/Phone.h"
#include "game/TestChapters.h"
#include "game/core/SaveKeys.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"

#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Analytics;
using namespace Verelta::Testing;

namespace {

struct AnalyticsRun : Phones {
    static AnalyticsFramework& Framework() { return *AnalyticsFramework::Instance(); }
    // Asks for the current application on each call, so that after a relaunch the preferences are
    // those of the new run.
    static Engine::Preferences& Preferences() { return Engine::Application::Current().GetPreferences(); }
    static constexpr auto Key = SaveKeys::Analytics::ChapterReadingStopwatch;
};

} // namespace

TEST(Stopwatch, ShowsWholeMinutesAndTheSecondsLeftAsHundredths) {
    // Minutes stand before the point and whole seconds behind it as two digits: 125 s is 2 min 5 s
    // and shows as 2.05. Fractions of a second are dropped, so 59.9 gives 0.59 and 61.5 gives
    // 1.01.
    for (auto [seconds, shown] : {std::pair{125.0f, 2.05}, {59.9f, 0.59}, {3600.0f, 60.0}, {61.5f, 1.01}})
        EXPECT_DOUBLE_EQ(Stopwatch(seconds).GetFormatMS(), shown) << seconds;
}

TEST_F(AnalyticsRun, TheReadingTimePausesInTheStorysWardrobeAndIsKeptAcrossRuns) {
    auto phone = MakePhone("phone");
    phone.Launch();
    phone.State();
    Analytics::ClickedPlay();
    phone.Do("wait 90");
    Framework().WardrobeOpened(WardOpenSource::Novel);
    EXPECT_FALSE(Preferences().HasKey(Key));
    // These 30 seconds fall in the novel's wardrobe and are not counted. The expected 100 is the
    // 90 before it plus the 10 after.
    phone.Do("wait 30");
    Framework().WardrobeClosed(WardOpenSource::Novel);
    Framework().WardrobeOpened(WardOpenSource::Menu); // from the lobby: the stopwatch runs on
    phone.Do("wait 10");
    Framework().ExitedToMenu();
    EXPECT_NEAR(Framework().ChapterReadingStopwatch()->Elapsed(), 100, 0.1);
    // Stopping the stopwatch does not store it. The key appears with the pause further down.
    EXPECT_FALSE(Preferences().HasKey(Key));
    auto events = phone.State()["events"];
    // Play and the two wardrobe openings make the three events; closing the wardrobe and going to
    // the menu report nothing here.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0],
              (nlohmann::json{{"name", "story_started"}, {"parameters", nlohmann::json::object()}}));
    EXPECT_EQ(events[1],
              (nlohmann::json{{"name", "wardrobe_opened"}, {"parameters", {{"source", "Novel"}}}}));
    EXPECT_EQ(events[2]["parameters"]["source"], "Menu");

    phone.Do("pause");
    EXPECT_NEAR(Preferences().GetFloat(Key), 100, 0.1);
    phone.Do("quit");
    phone.Launch();
    Analytics::ClickedPlay();
    EXPECT_NEAR(Framework().ChapterReadingStopwatch()->Elapsed(), 100, 0.1)
        << "the next run goes on from there";
}

TEST_F(AnalyticsRun, WithAnalyticsOffOnlyTheDeveloperMenuIsReported) {
    UseContent({{"GlobalSettings", {{"releaseBuild", false}, {"enableAnalytics", false}}}});
    auto phone = MakePhone("phone");
    phone.Launch();
    phone.State();
    Analytics::ClickedPlay();
    Framework().WardrobeOpened(WardOpenSource::Menu);
    // Spending Stars, like the play and the wardrobe before it, must leave no event in the list.
    Wallet::Instance()->Stars().Add(-5);
    Framework().TrackCheatMenuOpened();
    auto events = phone.State()["events"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "cheatMenu_shown");
    EXPECT_TRUE(events[0]["parameters"]["version"].get<std::string>().ends_with("-100"));
    // The optional is empty with analytics off, so code that reads the stopwatch has to check it
    // first.
    EXPECT_FALSE(Framework().ChapterReadingStopwatch().has_value());
}

// The app's time in the background is no reading: the frame after a return carries all of it.
TEST_F(AnalyticsRun, TheReadingTimeLeavesOutTheTimeTheAppWasAway) {
    GameDrive game(RoadChapters());
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    // Time already runs while the chapter opens, so the test compares against this value instead
    // of zero.
    float start = Framework().ChapterReadingStopwatch()->Elapsed();
    game.Run("wait 10");
    game.Run("pause");
    // Ten minutes away. Were they counted, the difference below would be about 610 instead of 10.
    game.Run("wait 600");
    game.Run("resume");
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/homeButton");
    // Gives the way home a few frames to take effect before the stopwatch is expected to stand
    // still.
    game.Frames(10);
    ASSERT_FALSE(Framework().ChapterReadingStopwatch()->IsMeasuring());
    EXPECT_NEAR(Framework().ChapterReadingStopwatch()->Elapsed() - start, 10, 0.5);
    // The stopwatch has already stopped by now, and the pause must store the value it stopped at.
    game.Run("pause");
    EXPECT_NEAR(Preferences().GetFloat(Key), Framework().ChapterReadingStopwatch()->Elapsed(), 0.01);
}
