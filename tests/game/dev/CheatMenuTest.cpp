// The developer's menu in a build with cheats, and its absence in a release build, in the real game.

#include "game/GameDrive.h"
#include "game/TestChapters.h"

#include "game/core/SaveLoadData.h"
#include "game/dev/CheatMenu.h"
#include "game/dev/DebugConsole.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyController.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/EngineServices.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/wardrobe/WardrobeController.h"
#include "game/wardrobe/WardrobeData.h"
#include "scenes/screens/Screens.h"

#include "engine/host/Application.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

// Settings laid over the game's own at launch. The tests of a release build start the game without
// them.
const nlohmann::json CheatsBuild = {{"GlobalSettings", {{"releaseBuild", false}, {"useCheats", true}}}};

// These helpers look their object up at each call, so they can be used on both sides of a
// relaunch, as the full reset test does with Progress.
auto& Slots() { return Story::StoryEngine::GetService<SyncSaveStateManager>().GameSlotManager(); }
StoryConfig& Progress(int number) { return StoryController::Instance()->Config().GetModel(number); }
Engine::Preferences& Preferences() { return Engine::Application::Current().GetPreferences(); }

// Every test of this fixture starts in the lobby with the menu's panel already open.
struct Cheats : ::testing::Test {
    Testing::GameDrive game{Testing::RoadChapters(), CheatsBuild};

    void SetUp() override {
        game.LaunchToLobby();
        game.Run("tap CheatMenu/showButton");
    }
    // The label can be tapped only while the panel is open. The two frames let the action take
    // effect before the test looks at the result.
    void Action(const std::string& label) {
        game.Run("tap \"" + label + "\"");
        game.Frames(2);
    }
    /// Plays the first story's chapter up to its first line and leaves it, so that its slot is kept.
    void LeaveAChapter() {
        // A tap on the panel closes it and frees the lobby beneath. It stays closed afterwards, so
        // a caller must tap the show button before its next Action.
        game.Run("tap CheatMenu/panel");
        game.PlayAndLeaveAt("Evening.");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(Slots().SaveSlotExists(NovelController::SlotName(0)));
    }
};

} // namespace

TEST(CheatsOff, AReleaseBuildHasNoMenuAndThreeFingersOpenNothing) {
    Testing::GameDrive game;
    game.LaunchToLobby();
    // The true argument includes inactive objects, so a menu that was merely hidden would be found
    // as well.
    EXPECT_EQ(Engine::World::Current().FindFirst<CheatMenu>(true), nullptr);
    game.Run("touches 3");
    game.Run("expect-no CheatMenu/showButton");
    game.Run("expect-no \"Сброс прогресса\"");
}

// The menu removes itself in its first frame but lives to that frame's end, its update included:
// a menu made while the game runs starts in a frame in which three fingers are down.
TEST(CheatsOff, ThreeFingersInTheFrameTheMenuRemovesItselfOpenNothing) {
    Testing::GameDrive game;
    game.LaunchToLobby();
    game.State();
    // The lobby controller leads to the scene that is now loaded, and the menu is built under its
    // root, as a late addition to a running game.
    auto& root = Engine::World::Current().FindFirst<LobbyController>()->Owner().GetScene().Root();
    Scenes::BuildDeveloperMenu(root);
    game.Run("touches 3");
    EXPECT_EQ(Engine::World::Current().FindFirst<CheatMenu>(true), nullptr);
    // The menu object is gone by now and can show nothing, but an opening would have left its
    // event behind.
    auto events = game.State()["events"];
    for (auto& event : events)
        EXPECT_NE(event["name"], "cheatMenu_shown");
}

TEST_F(Cheats, TheButtonAndThreeFingersOpenThePanelWhichATapOnItCloses) {
    auto state = game.State();
    game.Run("expect \"Добавить звёзды\"");
    bool reported = false;
    // Only the end of the version is compared, the application's version followed by "-100"; what
    // comes before it is left open.
    for (auto& event : state["events"])
        reported |=
            event["name"] == "cheatMenu_shown" && event["parameters"]["version"].get<std::string>().ends_with(
                                                      Engine::Application::AppVersion() + "-100");
    EXPECT_TRUE(reported) << state["events"].dump();

    game.Run("tap CheatMenu/panel");
    game.Run("expect-no \"Добавить звёзды\"");
    game.Run("touches 3");
    game.Run("expect \"Добавить звёзды\"");
    // It stays when the lobby scene is loaded again.
    EXPECT_EQ(Engine::World::Current().FindFirst<CheatMenu>()->Owner().GetScene().Name(),
              Engine::World::KeptSceneName);
}

TEST_F(Cheats, StarsAndTicketsAreAddedThroughTheirCounts) {
    auto& wallet = *Wallet::Instance();
    // Read first, so that the test checks the amounts added, 50 and 5, and does not depend on what
    // a new player starts with.
    int stars = wallet.Stars().Count(), tickets = wallet.Tickets().Count();
    Action("Добавить звёзды");
    Action("Добавить билеты");
    EXPECT_EQ(wallet.Stars().Count(), stars + 50);
    EXPECT_EQ(wallet.Tickets().Count(), tickets + 5);
    EXPECT_TRUE(game.Shows(std::to_string(stars + 50))) << "the menu's counter follows";
    // The wallet's count is right at once; the profile is looked at only after these further
    // frames.
    game.Frames(30);
    EXPECT_EQ(game.State()["profile"]["Stars"], stars + 50);
}

TEST_F(Cheats, PassingAChapterCountsItForTheSelectedStory) {
    // Set to 2 so that the step to 3 stands apart from the count of 1 that an untouched story has.
    // Story 0 is the selected one here, since the test chooses no other.
    Progress(0).SetPassedChaptersCount(2);
    Action("Пройти главу");
    EXPECT_EQ(Progress(0).PassedChaptersCount(), 3);
    EXPECT_EQ(Progress(1).PassedChaptersCount(), 1);
}

TEST_F(Cheats, DeletingTheSlotsDropsThoseThatExist) {
    LeaveAChapter();
    // Leaving the chapter went through a closed panel, so it has to be opened again.
    game.Run("tap CheatMenu/showButton");
    Action("Сброс сценария");
    // Only the first story was played. The second never had a slot, so the same action also meets
    // a slot that is absent and must pass over it.
    for (int story = 0; story < 2; ++story)
        EXPECT_FALSE(Slots().SaveSlotExists(NovelController::SlotName(story)));
}

TEST_F(Cheats, TheListingShowsEveryStoryVariableWithItsValue) {
    auto* menu = Engine::World::Current().FindFirst<CheatMenu>();
    // In the lobby the engine holds only the language flag that the music sets.
    EXPECT_EQ(menu->statsText->Text(), "IsInRussia false\n");

    auto& variables = Story::StoryEngine::GetService<Story::ICustomVariableManager>();
    variables.SetVariableValue("toldTruth", "true");
    variables.SetVariableValue("global_endings", "2");
    // Added through the controller and not as a variable, yet it is listed as "Tactics 3": a
    // modifier's total also reaches the engine's variables.
    StatsController::Instance()->AddModifier(Stats::Tactics, 3, StoryData(0, 0, 0));
    // The panel is still open from the set-up, and the text is renewed only when it is shown, so
    // it must be closed and opened once for the new values to appear.
    game.Run("tap CheatMenu/panel");
    game.Run("tap CheatMenu/showButton");
    // Refreshed at each showing: the global variables first, then the chapter's, each by name.
    EXPECT_EQ(menu->statsText->Text(), "global_endings 2\nIsInRussia false\nTactics 3\ntoldTruth true\n");
}

// Each kind of progress is first given a value a new player would not have, then reset. The first
// checks look at the running game, the later ones at what a new run reads back; a store cleared in
// only one of the two places would fail one of the halves.
TEST_F(Cheats, TheFullResetLeavesANewPlayersProgressInMemoryAndOnDisk) {
    LeaveAChapter();
    auto data = StoryData(0, 0, 0);
    // Stats, relationships and mascots are held by three controllers, so each gets a modifier here
    // and is checked by itself after the relaunch.
    StatsController::Instance()->AddModifier(Stats::Tactics, 3, data);
    RelationshipsController::Instance()->AddModifier("Tom_love", 2, data);
    MascotsController::Instance()->AddModifier("fox_mascot", 1, data);
    Progress(0).SetPassedChaptersCount(3);
    CharactersIntroductor::Instance()->Add("Tom");
    auto& wardrobe = *Wardrobe::WardrobeController::Instance();
    // The purchase is added to the list in memory and then written out by Save, so the reset has
    // both to clear.
    wardrobe.PurchasedItems().push_back("outfit_3");
    wardrobe.Data()->Save(Wardrobe::DressingData(1, 2, 3, 1), wardrobe.PurchasedItems(),
                          wardrobe.UnlockedItems());
    auto& wallet = *Wallet::Instance();
    wallet.Stars().SetCount(99);
    game.Run("tap CheatMenu/showButton");
    Action("Сброс прогресса");

    // Compared with the configured starting values and not with fixed numbers, so a change of the
    // wallet's settings does not break the test.
    EXPECT_EQ(wallet.Stars().Count(), wallet.Stars().ValueOnStart());
    EXPECT_EQ(wallet.Tickets().Count(), wallet.Tickets().ValueOnStart());
    EXPECT_FALSE(Slots().SaveSlotExists(NovelController::SlotName(0)));
    EXPECT_FALSE(Preferences().HasKey("Language"));
    // The variable is still there with the text "0": the reset brings the stat's total down to
    // zero in the engine too.
    EXPECT_EQ(Story::StoryEngine::GetService<Story::ICustomVariableManager>().GetVariableValue("Tactics"),
              "0");
    // A new player's count is 1, not 0, for both stories, including the one that was never
    // changed.
    for (int story = 0; story < 2; ++story)
        EXPECT_EQ(Progress(story).PassedChaptersCount(), 1);

    // The save on quit writes what memory holds: nothing of the old progress comes back.
    game.Relaunch();
    // The controllers are fetched anew through Instance after the relaunch; the wallet and
    // wardrobe references taken above belong to the earlier run and are not used again.
    EXPECT_EQ(StatsController::Instance()->GetTotalValue(Stats::Tactics), 0);
    EXPECT_EQ(RelationshipsController::Instance()->GetTotalValue("Tom_love"), 0);
    EXPECT_EQ(MascotsController::Instance()->GetTotalValue("fox_mascot"), 0);
    EXPECT_EQ(Progress(0).PassedChaptersCount(), 1);
    EXPECT_TRUE(CharactersIntroductor::Instance()->Characters().empty());
    // The wardrobe sets itself up in a task. Two frames must be enough to complete it, and its
    // data is read only after that.
    auto setUp = Wardrobe::WardrobeController::Instance()->Initialize();
    game.Frames(2);
    ASSERT_TRUE(setUp.IsCompleted());
    auto& again = *Wardrobe::WardrobeController::Instance();
    EXPECT_EQ(again.Data()->LastDressing(), Wardrobe::DressingData());
    EXPECT_TRUE(again.PurchasedItems().empty());
}

TEST_F(Cheats, TheLogShowsTheLinesLoggedAndCloses) {
    Action("Лог");
    // Logged after the console was opened, so the line shows only if the console takes up new
    // lines while it is on screen.
    Engine::Log::Info("a line for the console");
    game.Frames(1);
    EXPECT_TRUE(game.Shows("a line for the console"));
    game.Run("tap CheatMenu/DebugConsole/sheet/close");
    game.Run("expect-no \"a line for the console\"");
}
