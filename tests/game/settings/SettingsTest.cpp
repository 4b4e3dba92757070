// The lobby's settings screen in the real game: the switches, the language tabs, the id and the
// links.

#include "game/GameDrive.h"

#include "game/core/MusicController.h"
#include "game/core/Settings.h"
#include "game/online/BackendController.h"
#include "game/settings/LanguageNavigationPanel.h"
#include "game/settings/SettingsUI.h"
#include "game/settings/SwitchToggle.h"

#include "engine/host/Application.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

struct SettingsScreen : ::testing::Test {
    Testing::GameDrive game;
    // Null until Open finds the screen in the current world. After a relaunch, call Open again
    // before using it.
    SettingsUI* settings = nullptr;

    void SetUp() override { game.LaunchToLobby(); }
    void Open() {
        game.Run("tap Navigation/tabs/settings");
        settings = Engine::World::Current().FindFirst<SettingsUI>();
        ASSERT_NE(settings, nullptr);
    }
    // Looked up on each call instead of kept, so the tests can go on using it after a relaunch.
    static Engine::Audio& Audio() { return Engine::Application::Current().GetAudio(); }
    static MusicController& Music() { return *MusicController::Instance(); }
    // The handle's horizontal offset: positive when the switch is on, and the same distance to the
    // negative side when it is off.
    static float Knob(SwitchToggle& toggle) {
        return toggle.Owner().FindChild("handle")->Transform().AnchoredPosition().x;
    }
    // A read yields only the links opened since the read before it: the rate button's check
    // expects one link although four were opened earlier in the same test. Read once per step and
    // compare the whole list.
    std::vector<std::string> Links() { return game.State()["links"].get<std::vector<std::string>>(); }
};

} // namespace

TEST_F(SettingsScreen, TheSwitchesShowTheStoredFlagsAndSetTheMixerAndTheFlags) {
    Music().SetIsMusicEnabled(false);
    Audio().SetParameter("BGM Volume", -7); // untouched while the screen only shows the flags
    Open();
    EXPECT_FALSE(settings->musicTogle->IsOn());
    EXPECT_TRUE(settings->soundTogle->IsOn());
    // -7 is neither of the two levels a tap sets, 0 and -80, so finding it unchanged proves that
    // building the screen wrote nothing to the mixer.
    EXPECT_EQ(Audio().GetParameter("BGM Volume"), -7);
    float on = Knob(*settings->soundTogle);
    EXPECT_GT(on, 0);
    EXPECT_EQ(Knob(*settings->musicTogle), -on);

    struct Case {
        std::string path, parameter;
        bool (MusicController::*flag)() const;
    };
    for (const Case& c :
         {Case{"SettingsUI/panel/music/musicTogle", "BGM Volume", &MusicController::IsMusicEnabled},
          Case{"SettingsUI/panel/sound/soundTogle", "SFX Volume", &MusicController::IsSfxEnabled}}) {
        // The starting flag is read because the two switches start differently. Music is off, so
        // its taps give 0 and then -80; sound is on, so its taps give -80 and then 0.
        bool was = (Music().*c.flag)();
        game.Run("tap " + c.path);
        EXPECT_EQ((Music().*c.flag)(), !was) << c.path;
        EXPECT_EQ(Audio().GetParameter(c.parameter), was ? -80 : 0) << c.path;
        game.Run("tap " + c.path);
        EXPECT_EQ((Music().*c.flag)(), was) << c.path;
        EXPECT_EQ(Audio().GetParameter(c.parameter), was ? 0 : -80) << c.path;
    }
    // Two taps brought the music back to off, so its handle must be at the off position again and
    // not somewhere between.
    EXPECT_EQ(Knob(*settings->musicTogle), -on);

    // The switch holds in the next run.
    game.Run("tap SettingsUI/panel/sound/soundTogle");
    // The loop left the sound on, so the single tap before this turned it off. The flag and the
    // mixer level are both checked afterwards, since the new run has to restore the level from the
    // stored flag.
    game.Relaunch();
    EXPECT_FALSE(Music().IsSfxEnabled());
    EXPECT_EQ(Audio().GetParameter("SFX Volume"), -80);
}

TEST_F(SettingsScreen, ALanguageTabSwitchesTheGameAndEveryScreenFollows) {
    Open();
    auto& tabs = *settings->languageNavigationPanel;
    ASSERT_EQ(tabs.Buttons().size(), 2u);
    EXPECT_EQ(tabs.Selected()->Language(), Settings::Language::English);
    EXPECT_TRUE(game.Shows("Version 1.0.0-100"));

    Testing::LogLines info(Engine::LogLevel::Info);
    game.Run("tap SettingsUI/panel/languageNavigationPanel/russian");
    // The switch takes effect over some frames, so the texts and the tabs are read only after
    // these have passed.
    game.Frames(30);
    EXPECT_EQ(Settings::CurrentLanguage(), Settings::Language::Russian);
    EXPECT_EQ(tabs.Selected()->Language(), Settings::Language::Russian);
    EXPECT_EQ(tabs.Selected()->image->GetSprite(), tabs.active);
    // With two tabs and the Russian one selected, the first must be the other one. Its sprite has
    // to go back to inactive, or both tabs would look chosen.
    EXPECT_EQ(tabs.Buttons()[0]->image->GetSprite(), tabs.inactive);
    EXPECT_NE(std::ranges::find(info.Lines(), "Selected Russian"), info.Lines().end());
    EXPECT_TRUE(game.Shows("Версия 1.0.0-100"));
    EXPECT_TRUE(game.Shows("Звуковые эффекты"));
    EXPECT_TRUE(game.Shows("Настройки"));
    game.Run("tap Navigation/tabs/main");
    EXPECT_TRUE(game.Shows("Главная"));
    EXPECT_FALSE(game.Shows("Translation error"));

    // Tapping the current language's tab only selects it again; the choice holds in the next run.
    game.Run("tap Navigation/tabs/settings");
    game.Run("tap SettingsUI/panel/languageNavigationPanel/russian");
    EXPECT_EQ(Settings::CurrentLanguage(), Settings::Language::Russian);
    game.RelaunchToLobby();
    Open();
    EXPECT_EQ(settings->languageNavigationPanel->Selected()->Language(), Settings::Language::Russian);
}

TEST_F(SettingsScreen, TheIdIsCopiedAndGildedOnceTheAccountIsLinked) {
    Open();
    // Taken before the account is linked, so the comparison at the end can show that linking did
    // not replace the user.
    auto uid = BackendController::Instance()->UID();
    EXPECT_EQ(settings->IdText->Text(), uid);
    EXPECT_FALSE(settings->IdText->VerticalGradient().has_value());
    game.Run("tap SettingsUI/panel/id/copyIDButton");
    EXPECT_EQ(Engine::Application::Current().GetHost().Clipboard(), uid);

    game.Run("tap SettingsUI/panel/linkGoogleButton");
    // The account sheet is not there at once after the tap, so the script waits for the entry
    // before tapping it.
    game.Run("until AccountSheet/account");
    game.Run("tap AccountSheet/account");
    game.Run("wait 2");
    EXPECT_TRUE(BackendController::Instance()->IsAuthenticated());
    EXPECT_EQ(settings->IdText->Text(), uid) << "a link keeps the user";
    EXPECT_EQ(settings->IdText->VerticalGradient(), settings->gradientOnAuth);
}

TEST_F(SettingsScreen, TheLinksTheRateButtonAndTheSupportMail) {
    Open();
    for (auto button : {"socialGroupButton", "socialPageButton", "messengerButton", "privacyPolicyButton"})
        game.Run(std::string("tap SettingsUI/panel/links/") + button);
    EXPECT_EQ(Links(), (std::vector<std::string>{
                           "https://social.verelta.example/group", "https://pictures.verelta.example/verelta",
                           "https://chat.verelta.example/join/verelta", "https://verelta.example"}));
    EXPECT_FALSE(Settings::HaveRatedGame());
    game.Run("tap SettingsUI/panel/links/rateButton");
    EXPECT_EQ(Links(), std::vector<std::string>{Settings::GooglePlayLink()});
    EXPECT_TRUE(Settings::HaveRatedGame());

    game.Run("tap SettingsUI/panel/links/supportButton");
    // The body is percent-encoded for the mail link: "Hello!" becomes "Hello%21".
    EXPECT_EQ(Links(),
              std::vector<std::string>{"mailto:support@verelta.example?subject=Subject&body=Hello%21"});
    game.Run("tap SettingsUI/panel/languageNavigationPanel/russian");
    game.Frames(30);
    game.Run("tap SettingsUI/panel/links/supportButton");
    // Only the body follows the language; the subject stays as it was. Letters outside ASCII are
    // encoded as the bytes of their UTF-8 form, so the first letter, П, becomes %D0%9F.
    EXPECT_EQ(Links(), std::vector<std::string>{"mailto:support@verelta.example?subject=Subject&body="
                                                "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%21"});
}

TEST(SettingsWithoutCloud, TheScreenWorksWithNoIdToShow) {
    Testing::GameDrive game;
    game.Run("fault cloud-dependencies on");
    game.Launch();
    game.Run("tap NotificationMenu/accept"); // the notice that the cloud did not start
    game.Run("wait 3");
    // The daily reward may or may not be up in this run. Try reports the answer as a value, so the
    // button is tapped only if it is there.
    if (game.Try("expect DailyRewardUI/receiveButton").value("ok", false))
        game.Run("tap DailyRewardUI/receiveButton");
    game.Run("tap Navigation/tabs/settings");
    auto* settings = Engine::World::Current().FindFirst<SettingsUI>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IdText->Text().empty());
    // Asking for the id throws without the cloud, yet the screen above opened with an empty text.
    // The screen therefore has to cope with this error while it fills itself in.
    EXPECT_THROW(SettingsUI::GetId(), Engine::Error);
    game.Run("tap SettingsUI/panel/music/musicTogle");
    EXPECT_FALSE(MusicController::Instance()->IsMusicEnabled());
}

TEST_F(SettingsScreen, TheMenuMusicStartsOnceARunAndALeftStoryRestartsItWhateverTheSwitch) {
    // Stored before the relaunch, so the new run begins with the music off and has not yet used up
    // its one start of the menu track.
    Music().SetIsMusicEnabled(false);
    game.RelaunchToLobby();
    EXPECT_FALSE(Audio().IsMusicPlaying());
    EXPECT_EQ(Audio().GetParameter("BGM Volume"), -80);

    Music().SetIsMusicEnabled(true);
    game.Frames(30);
    EXPECT_EQ(Audio().CurrentMusic(), "audio/Menu") << "switched on for the first time in the run";
    // Stopping is a task whose result is not needed here; the frames that follow let it finish.
    // The track has to be gone before the switch goes off and on, or the check for a second start
    // would prove nothing.
    Engine::Forget(Audio().StopMusic());
    game.Frames(30);
    Music().SetIsMusicEnabled(false);
    Music().SetIsMusicEnabled(true);
    game.Frames(30);
    EXPECT_FALSE(Audio().IsMusicPlaying()) << "started once a run only";

    // Leaving a story plays the menu track again with the music off; the muted group silences it.
    Music().SetIsMusicEnabled(false);
    MusicController::SetGroupVolume("Master/BGM", "BGM Volume", false);
    // Stop is what leaving a story calls. Its task is kept, so the test can see that it completed
    // within the 30 frames.
    auto stopped = Music().Stop();
    game.Frames(30);
    EXPECT_TRUE(stopped.IsSucceeded());
    EXPECT_EQ(Audio().CurrentMusic(), "audio/Menu");
    // The track is current but its gain is 0, which tells a muted track from a stopped one.
    // Checking for silence alone would accept both.
    EXPECT_EQ(Audio().MusicGain(), 0);
}
