// The settings screen and the restart list through the driver, as a player taps them: music and
// sound switched off, the language switched with every screen following, an account linked, and a
// finished chapter played again.

#include "Journey.h"

#include <gtest/gtest.h>

using nlohmann::json;
using Verelta::Testing::ReadTo;
using Verelta::Testing::Shows;

namespace {

// Starts the game and clears the daily reward out of the way, so that both tests can tap the
// lobby's tabs and cards at once. Each test builds its own Player and then works on its phone
// directly, taking a fresh state after the taps it wants to check. The settings test goes through
// Launch a second time after quitting, to see what the next run kept.
struct Player : Verelta::Testing::OnTestChapters {
    void Launch() {
        phone.Launch();
        phone.Do("wait 3");
        // The reward may not be on screen, so the answer's ok is read here, counting as false when
        // absent, and the tap is skipped.
        if (phone.driver.Execute("expect DailyRewardUI/receiveButton").value("ok", false))
            phone.Do("tap DailyRewardUI/receiveButton");
    }
};

} // namespace

TEST(SettingsJourney, SwitchedOffSwitchedToRussianAndLinkedTheLanguageHoldsInTheNextRun) {
    Player player;
    auto& phone = player.phone;
    player.Launch();
    phone.Do("tap Navigation/tabs/settings");
    phone.Do("tap SettingsUI/panel/music/musicTogle");
    phone.Do("tap SettingsUI/panel/sound/soundTogle");

    phone.Do("tap SettingsUI/panel/linkGoogleButton");
    // The sheet has to show an account before one can be tapped.
    phone.Do("until AccountSheet/account");
    phone.Do("tap AccountSheet/account");
    phone.Do("wait 2");

    phone.Do("tap SettingsUI/panel/languageNavigationPanel/russian");
    phone.Do("wait 1");
    auto state = phone.State();
    EXPECT_TRUE(Shows(state, "Настройки"));
    EXPECT_TRUE(Shows(state, "Версия"));
    phone.Do("tap Navigation/tabs/main");
    phone.Do("tap StoryPreviewUI/card/playButton");
    // A state is a snapshot: the one taken above still describes the settings screen, so the story
    // page needs a new one.
    state = phone.State();
    EXPECT_TRUE(Shows(state, "Заново")) << "the story page's tabs follow";
    EXPECT_FALSE(Shows(state, "Translation error"));
    EXPECT_TRUE(state["errors"].empty()) << state["errors"].dump();

    phone.Do("quit");
    player.Launch();
    phone.Do("tap Navigation/tabs/settings");
    state = phone.State();
    // No language was tapped in this run, so Russian text here means the choice was kept.
    EXPECT_TRUE(Shows(state, "Звуковые эффекты"));
}

TEST(SettingsJourney, AFinishedChapterIsPlayedAgainFromTheRestartList) {
    Player player;
    auto& phone = player.phone;
    player.Launch();
    phone.Do("tap StoryPreviewUI/card/playButton");
    phone.Do("tap StoryMenu/play");
    phone.Do("until \"Evening.\"");
    ReadTo(phone, "Say nothing and watch");
    phone.Do("tap \"Say nothing and watch\"");
    ReadTo(phone, "Walk out");
    phone.Do("tap \"Walk out\"");
    ReadTo(phone, "Chapter complete");
    phone.Do("tap FinishMenu/continueButton");
    phone.Do("wait 0.5");
    EXPECT_TRUE(Shows(phone.State(), "Chapter 2 / 3 (Book 1)"));
    // Counted once chapter 1 is finished, so its first opening does not enter into the difference:
    // with 2 left here, 1 is expected after the restart.
    int tickets = phone.State()["tickets"];

    phone.Do("tap Navigation/tabs/restart");
    phone.Do("wait 0.1");
    phone.Do("expect-no chapter3/restartButton"); // a release build offers the chapters reached
    phone.Do("tap chapter1/restartButton");
    phone.Do("tap SubmissionMenu/panel/accept");
    phone.Do("until \"Evening.\"");
    auto state = phone.State();
    EXPECT_EQ(state["state"], "StoryPlaying");
    EXPECT_EQ(state["tickets"], tickets - 1);

    phone.Do("tap StoryOverlay/eyeButton");
    phone.Do("tap StoryOverlay/panel/homeButton");
    phone.Do("wait 0.5");
    // The page read chapter 2 before the restart, so the restart moved the story's place back as
    // well as replaying the lines.
    EXPECT_TRUE(Shows(phone.State(), "Chapter 1 / 3 (Book 1)"));
}
