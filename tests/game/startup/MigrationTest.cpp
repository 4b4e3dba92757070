// Data of older releases, brought to the current data version when the lobby is in: stores written
// as those releases left them, then the real game launched on them.

#include "game/GameDrive.h"

#include "game/novel/CharactersIntroductor.h"
#include "game/startup/GameLifeCycle.h"
#include "game/startup/VersionMigrator.h"

#include "engine/host/Application.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFiles.h"

#include <gtest/gtest.h>
#include <set>

using namespace Verelta;
using Characters = std::set<std::string>;

namespace {

struct Migration : ::testing::Test {
    Testing::GameDrive game;

    /// A store as an older release left it, written while no run is going.
    void OldStore(const std::string& version, int passedChapters, bool purchased) {
        Engine::Preferences preferences(game.DataFolder());
        preferences.SetString(VersionMigrator::CurrentVersionKey, version);
        preferences.SetInt("LanguageJustChanged", 1);
        preferences.SetInt("PurchasedMostProfitableProduct", purchased ? 1 : 0);
        Engine::SaveFiles(game.DataFolder(), "harbour13").Save("Story_0_chaptersPassed", passedChapters);
    }
    static Engine::Preferences& Preferences() { return Engine::Application::Current().GetPreferences(); }
    static std::string Version() { return Preferences().GetString(VersionMigrator::CurrentVersionKey); }
    static Characters Introduced() { return CharactersIntroductor::Instance()->Characters(); }
    /// Launches on the old store; the first run only makes the device and its cloud record.
    void LaunchOn(const std::string& version, int passedChapters, bool purchased) {
        game.LaunchToLobby();
        game.Run("quit");
        OldStore(version, passedChapters, purchased);
        game.LaunchToLobby();
        game.Run("wait 2");
    }
};

struct MigratedRelease {
    const char* version;
    int passedChapters;
    Characters introduced;
};

struct Releases : Migration, ::testing::WithParamInterface<MigratedRelease> {};

} // namespace

TEST_F(Migration, AFreshInstallIsStampedAndNothingElseChanges) {
    game.LaunchToLobby();
    EXPECT_EQ(Version(), "0.6.2");
    EXPECT_NE(GameLifeCycle::Instance()->GetVersionMigrator(), nullptr);
    EXPECT_TRUE(Introduced().empty());
    EXPECT_FALSE(game.State()["profile"].contains("IsProfitablePurchased"));
}

TEST_P(Releases, EachKnownReleaseIsMigratedOnce) {
    auto& release = GetParam();
    LaunchOn(release.version, release.passedChapters, true);
    EXPECT_EQ(Version(), "0.6.2");
    EXPECT_EQ(Preferences().GetInt("LanguageJustChanged", -1), 0);
    EXPECT_EQ(Introduced(), release.introduced);
    EXPECT_EQ(game.State()["profile"]["IsProfitablePurchased"], true);

    // A later launch finds the current version and leaves the introductions alone.
    CharactersIntroductor::Instance()->ResetAll();
    game.Relaunch();
    EXPECT_EQ(Introduced(), Characters{});
}

INSTANTIATE_TEST_SUITE_P(Versions, Releases,
                         ::testing::Values(MigratedRelease{"0.6", 3, {"Hunter", "Tom", "Terry", "Mabon"}},
                                           MigratedRelease{"0.6.1", 1, {"Hunter", "Tom"}},
                                           MigratedRelease{
                                               "0.5.2", 6, {"Hunter", "Tom", "Terry", "Mabon", "Ryan"}},
                                           MigratedRelease{"0.6.1.1", 2, {"Hunter", "Tom", "Terry"}}),
                         [](const ::testing::TestParamInfo<MigratedRelease>& info) {
                             std::string name = std::string("From") + info.param.version;
                             std::ranges::replace(name, '.', '_');
                             return name;
                         });

TEST_F(Migration, AnUnknownOldVersionIsLeftAsItIsAtEveryLaunch) {
    Testing::LogLines info(Engine::LogLevel::Info);
    LaunchOn("0.4", 3, true);
    EXPECT_EQ(Version(), "0.4");
    EXPECT_EQ(Preferences().GetInt("LanguageJustChanged"), 1);
    EXPECT_TRUE(Introduced().empty());
    EXPECT_NE(std::ranges::find(info.Lines(), "Return"), info.Lines().end());
    game.Relaunch();
    EXPECT_EQ(Version(), "0.4");
}

TEST_F(Migration, APurchaseNotMadeOnThisDeviceLeavesTheCloudsFlagTrue) {
    LaunchOn("0.6", 1, true);
    game.Run("quit");
    OldStore("0.6", 1, false);
    game.LaunchToLobby();
    game.Run("wait 2");
    EXPECT_EQ(Version(), "0.6.2");
    EXPECT_EQ(game.State()["profile"]["IsProfitablePurchased"], true);
}

/// Without the cloud, or with it but nobody signed in, the purchase has no record to go to.
struct MigrationWithoutTheCloud : Migration, ::testing::WithParamInterface<const char*> {};

TEST_P(MigrationWithoutTheCloud, TheLocalStepsRunAndTheNextLaunchWithTheCloudCopiesThePurchase) {
    // The old release's data on a device that has never signed in to this cloud.
    OldStore("0.6", 2, true);
    game.Run(fmt::format("fault {} on", GetParam()));
    game.Launch();
    game.Try("tap NotificationMenu/accept"); // the notice that the cloud is out of reach, when it shows
    game.CloseDailyReward();
    EXPECT_EQ(Version(), "0.6");
    EXPECT_EQ(Preferences().GetInt("LanguageJustChanged", -1), 0);
    EXPECT_EQ(Introduced(), (Characters{"Hunter", "Tom", "Terry"}));

    game.Run("quit");
    game.Run(fmt::format("fault {} off", GetParam()));
    game.LaunchToLobby();
    game.Run("wait 2");
    EXPECT_EQ(Version(), "0.6.2");
    EXPECT_EQ(game.State()["profile"]["IsProfitablePurchased"], true);
}

// Each run of the local steps clears a pending language reset: one that would come again at the next
// launch for nothing to copy would drop the reset of a language switched in between.
TEST_P(MigrationWithoutTheCloud, WithNoPurchaseToCopyTheDataIsMigratedAtOnce) {
    OldStore("0.6", 2, false);
    game.Run(fmt::format("fault {} on", GetParam()));
    game.Launch();
    game.Try("tap NotificationMenu/accept");
    game.CloseDailyReward();
    EXPECT_EQ(Version(), "0.6.2");
    EXPECT_EQ(Introduced(), (Characters{"Hunter", "Tom", "Terry"}));

    game.Run("tap Navigation/tabs/settings");
    game.Run("tap SettingsUI/panel/languageNavigationPanel/russian");
    ASSERT_EQ(Preferences().GetInt("LanguageJustChanged", -1), 1);
    game.Run("quit");
    game.Launch();
    EXPECT_EQ(Preferences().GetInt("LanguageJustChanged", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, MigrationWithoutTheCloud, ::testing::Values("cloud-dependencies", "sign-in"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(Migration, ThePurchaseCopiedToTheCloudSurvivesAKillWhileItsWriteIsOnItsWay) {
    game.LaunchToLobby();
    game.Run("quit");
    OldStore("0.6", 1, true);
    game.Run("latency 2");
    game.Run("launch");
    for (int frame = 0; frame < 6000 && Version() != "0.6.2"; ++frame)
        game.Frames(1);
    ASSERT_EQ(Version(), "0.6.2");
    game.Run("kill");
    game.Run("latency 0");
    game.Launch();
    EXPECT_EQ(game.State()["profile"]["IsProfitablePurchased"], true);
}
