// The restart list over a story's page, in the real game: which chapters it offers, and what
// restarting one rolls back and starts.

#include "game/GameDrive.h"
#include "game/TestChapters.h"

#include "game/core/Localization.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/RestartMenu.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/EngineServices.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/wardrobe/WardrobeController.h"
#include "game/wardrobe/WardrobeData.h"

#include "story/services/StoryEngine.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

StoryConfig& Bell() { return StoryController::Instance()->Config().GetModel(0); }
// Looked up at each call and not kept, because some tests kill the game and launch it again, and
// then have to ask the services of the new run.
auto& Slots() { return Story::StoryEngine::GetService<SyncSaveStateManager>().GameSlotManager(); }
int Tactics() { return StatsController::Instance()->GetTotalValue(Stats::Tactics); }

// The overrides go to the game's driver before SetUp launches anything, so a derived fixture can
// change a setting that the game has from its start. By default nothing is overridden.
struct Restart : ::testing::Test {
    explicit Restart(const nlohmann::json& overrides = nlohmann::json::object())
        : game(Testing::RoadChapters(), overrides) {}
    Testing::GameDrive game;

    void SetUp() override { game.LaunchToLobby(); }
    /// The story page of the first story, then the restart tab.
    void OpenList() {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap Navigation/tabs/restart");
        game.Frames(1); // the rows are laid out on the frame after they are made
    }
    // Call it with the list open, as it reads the menu found in the world. Empty entries are
    // skipped, and the numbers come in the order the menu holds them, counted from 1.
    static std::vector<int> Rows() {
        std::vector<int> rows;
        for (auto& item : Engine::World::Current().FindFirst<RestartMenu>()->Items())
            if (item) rows.push_back(item->Chapter());
        return rows;
    }
    /// Each chapter's index gets a Tactics point of its own.
    static void PlayedUpTo(int passed) {
        // The points are powers of two, so the total tells which chapters still contribute.
        // PlayedUpTo(2) gives 1 + 2 + 4 = 7; a total of 1 then means that index 0 alone is left.
        // The loop includes the index equal to the count, one chapter beyond the current one.
        for (int index = 0; index <= passed; ++index)
            StatsController::Instance()->AddModifier(Stats::Tactics, 1 << index, StoryData(0, 0, index));
        Bell().SetPassedChaptersCount(passed);
    }
    /// Leaves the first chapter at its first line, so that the story has a slot.
    void LeaveAChapter() {
        game.PlayAndLeaveAt("Evening.");
        // A failed ASSERT returns from this helper alone; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(Slots().SaveSlotExists(NovelController::SlotName(0)));
        // OpenList starts from the story's preview card, so the lobby is put back on its main tab.
        game.Run("tap Navigation/tabs/main");
    }
};

// Turns the release flag off, which makes the list ignore the progress and go by the language.
struct InternalRestart : Restart {
    InternalRestart() : Restart({{"GlobalSettings", {{"releaseBuild", false}}}}) {}
};

} // namespace

TEST_F(Restart, AReleaseBuildOffersTheChaptersReachedEachWithItsCaption) {
    Bell().SetPassedChaptersCount(2);
    OpenList();
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(RestartItem::Caption(2), "· Chapter 2 " + std::string(36, '.'));
    EXPECT_TRUE(game.Shows(RestartItem::Caption(1)));
    EXPECT_TRUE(game.Shows("Book 3"));

    // Made afresh at each opening: it follows the progress.
    game.Run("tap RestartMenu/sheet/closeButton");
    EXPECT_EQ(LobbyUI::Instance()->CurrentMenu(), &LobbyUI::Instance()->GetStoryMenu()->Owner());
    // The count is set past the three chapters there are, to show that the list is cut at the last
    // of them.
    Bell().SetPassedChaptersCount(5);
    game.Run("tap Navigation/tabs/restart");
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3})) << "no more than are released";
}

TEST_F(InternalRestart, AnyOtherBuildOffersEveryChapterTheLanguageHasUnderItsOwnNumber) {
    // A reference into the live configuration: index 1 is chapter 2, and both the change and the
    // later clearing take effect at the next opening of the list, without a new launch.
    auto& missing = Bell().books[0].chapters[1].unavilbleTranslations;
    missing.push_back(Engine::SystemLanguage::English);
    OpenList();
    // The gap stays: chapter 3 is not renumbered to 2 when the chapter before it is left out.
    EXPECT_EQ(Rows(), (std::vector<int>{1, 3}));
    game.Run("expect RestartMenu/sheet/chapters/content/parentContent/chapter3");
    game.Run("expect-no RestartMenu/sheet/chapters/content/parentContent/chapter2");

    missing.clear();
    game.Run("tap RestartMenu/sheet/closeButton");
    game.Run("tap Navigation/tabs/restart");
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Restart, ARestartRollsTheStatsAndTheLookBackAndStartsTheChapterForATicket) {
    LeaveAChapter();
    PlayedUpTo(2);
    auto& wardrobe = *Wardrobe::WardrobeController::Instance();
    auto& record = *wardrobe.Data();
    record.Save(Wardrobe::DressingData(1, 1, 2, 0), {}, {});
    // Files the first look under chapter index 0. The look saved next is not filed under a
    // chapter, so the restart has to replace it with this one.
    wardrobe.SaveStoryDressing(StoryData(0, 0, 0));
    record.Save(Wardrobe::DressingData(2, 3, 4, 1), {}, {});
    // Read after LeaveAChapter, which has paid for a chapter of its own, so the difference below
    // is the restart's ticket alone.
    int tickets = Wallet::Instance()->Tickets().Count();
    OpenList();
    game.Run("tap chapter2/restartButton");
    EXPECT_TRUE(game.Shows(Localization::Get("submissionMenu_restart_title")));
    game.Run("tap SubmissionMenu/panel/accept");
    // Chapter 2 is index 1, so the points of indexes 1 and 2 go: 7 - 2 - 4 = 1.
    EXPECT_EQ(Tactics(), 1) << "only the chapters from the restarted one on are taken back";
    // The count becomes the number of the restarted chapter, which here is what it was already.
    EXPECT_EQ(Bell().PassedChaptersCount(), 2);
    EXPECT_EQ(record.LastDressing(), Wardrobe::DressingData(1, 1, 2, 0)) << "the look after chapter 1";
    game.Await("The tide is out.");
    EXPECT_EQ(game.State()["state"], "StoryPlaying");
    EXPECT_EQ(Wallet::Instance()->Tickets().Count(), tickets - 1);

    // The first chapter's place went with the restart: what the story resumes now is the restarted
    // chapter, at the line it reached.
    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("The tide is out.");
    EXPECT_FALSE(game.Shows("Evening."));
    EXPECT_EQ(Wallet::Instance()->Tickets().Count(), tickets - 1);
}

// The rollback comes before the ticket is asked for. Restarting chapter 1 takes back 1 + 2 + 4,
// which leaves 0, and moves the count from 2 to 1, though no chapter starts.
TEST_F(Restart, WithoutATicketTheRollbackStaysAndThePlayerStaysOnTheStoryPage) {
    PlayedUpTo(2);
    Wallet::Instance()->Tickets().SetCount(0);
    OpenList();
    game.Run("tap chapter1/restartButton");
    game.Run("tap SubmissionMenu/panel/accept");
    game.Frames(30);
    EXPECT_TRUE(game.Shows(Localization::Get("notification_ticketsNotEnough_text")));
    EXPECT_EQ(Tactics(), 0);
    EXPECT_EQ(Bell().PassedChaptersCount(), 1);
    EXPECT_EQ(game.State()["state"], "Lobby");
    game.Run("tap NotificationMenu/accept");
    game.Run("expect StoryMenu/play");
    game.Run("expect-no RestartMenu/sheet");
}

TEST_F(Restart, CancellingTheConfirmationChangesNothing) {
    PlayedUpTo(2);
    OpenList();
    game.Run("tap chapter1/restartButton");
    game.Run("tap SubmissionMenu/panel/cancel");
    game.Frames(10);
    EXPECT_EQ(Tactics(), 7);
    EXPECT_EQ(Bell().PassedChaptersCount(), 2);
    game.Run("expect RestartMenu/sheet/closeButton");
}

TEST_F(Restart, ARestartTheDiskRefusesLeavesThePlaceAndTheContributions) {
    LeaveAChapter();
    PlayedUpTo(2);
    // Called after PlayedUpTo, so that the points of all three chapters are in place when it
    // saves.
    SaveChapterVariables();
    int tickets = Wallet::Instance()->Tickets().Count();
    OpenList();
    // Switched on once the list is open, so that the restart itself is what meets the failing
    // disk.
    game.Run("fault disk-write on");
    game.Run("tap chapter1/restartButton");
    game.Run("tap SubmissionMenu/panel/accept");
    game.Frames(10);
    EXPECT_EQ(Tactics(), 7);
    EXPECT_EQ(Bell().PassedChaptersCount(), 2);
    game.Run("expect RestartMenu/sheet/closeButton");

    game.Run("fault disk-write off");
    game.Run("tap RestartMenu/sheet/closeButton");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    EXPECT_EQ(Tactics(), 7) << "the place resumes with what was read before it";
    // Neither the refused restart nor the resumed chapter took a ticket.
    EXPECT_EQ(Wallet::Instance()->Tickets().Count(), tickets);
}

TEST_F(Restart, ARestartStoppedAfterThePlaceIsGoneLeavesTheContributionsAsTheyWere) {
    LeaveAChapter();
    PlayedUpTo(2);
    SaveChapterVariables();
    OpenList();
    // The disk takes the slot's deletion and refuses what follows, as a full disk does, or a kill
    // just after it.
    Engine::Application::Current().GetDisk()->FailAfterSteps(1);
    game.Run("tap chapter1/restartButton");
    game.Run("tap SubmissionMenu/panel/accept");
    game.Frames(10);
    // The slot goes before the contributions do. In the other order, a stop between the two steps
    // would leave a slot that resumes its chapter with the points already taken back.
    EXPECT_FALSE(Slots().SaveSlotExists(NovelController::SlotName(0)));
    EXPECT_EQ(Tactics(), 7) << "put back in memory";
    EXPECT_EQ(Bell().PassedChaptersCount(), 2);

    game.Run("fault disk-write off");
    // The new run has to read the contributions from the disk, so values put back in memory alone
    // would not pass.
    game.Run("kill");
    game.LaunchToLobby();
    EXPECT_EQ(Tactics(), 7) << "and on disk";
    EXPECT_FALSE(Slots().SaveSlotExists(NovelController::SlotName(0)));
}
