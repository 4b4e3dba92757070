// The slot that a chapter writes as it starts and as the reader moves on, in the real game: a kill
// in the very frame that charges the chapter, a stat changed before a kill, a failing disk and a slot
// deleted under a live chapter, a chapter left and resumed while the disk fails, the story's wardrobe
// opened and left while it fails and closed once it works, a chapter finished while it fails, and the stats
// stored once it works again. The journeys kill the shipped story at every kind of moment.

#include "game/GameDrive.h"
#include "game/GameRun.h"
#include "game/TestChapters.h"

#include "game/novel/EngineServices.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryVariables.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Verelta;
using Testing::GameDrive;

namespace {

bool HasSlot() {
    return Story::StoryEngine::GetService<SyncSaveStateManager>().GameSlotManager().SaveSlotExists(
        NovelController::SlotName(0));
}

struct SlotWrites : ::testing::Test {
    explicit SlotWrites(const Testing::Scripts& scripts = Testing::RoadChapters()) : game(scripts) {}

    GameDrive game;

    void SetUp() override { game.LaunchToLobby(); }
    void Play(const std::string& firstText) { game.Play(firstText); }
    void GoHome() { game.GoHome(); }
    void ReadTo(const std::string& text) { game.ReadTo(text); }
    int TicketCount() { return game.State()["tickets"]; }
};

/// The road's first chapter changes a stat between two lines.
Testing::Scripts StatChapters() {
    auto scripts = Testing::RoadChapters();
    scripts["Story0"] = R"(@background Bar
Tom: Evening.
@SetStat Tactics value:2
Maren: The bell falls silent.
Tom: Another?
@showUI FinishMenu
@stop
)";
    return scripts;
}

struct SlotWritesOfAStat : SlotWrites {
    SlotWritesOfAStat() : SlotWrites(StatChapters()) {}
    static int Tactics() { return StatsController::Instance()->GetTotalValue(Stats::Tactics); }
    /// Plays past the stat while the disk fails and goes home: the slot is the run's only. Gives the
    /// stat as counted.
    int ReadPastTheStatAndLeaveWhileTheDiskFails() {
        int before = Tactics();
        Play("Evening.");
        game.Run("fault disk-write on");
        ReadTo("Another?");
        int changed = Tactics();
        EXPECT_NE(changed, before);
        GoHome();
        return changed;
    }
};

} // namespace

TEST_F(SlotWrites, LinesReadWhileTheDiskFailsAreLoggedOnceAndTheFirstLineAfterIsWrittenAgain) {
    Play("Evening.");
    int tickets = TicketCount();
    Testing::LogLines errors(Engine::LogLevel::Error);
    game.Run("fault disk-write on");
    ReadTo("Say nothing and watch");
    EXPECT_TRUE(game.Shows("The bell falls silent.")) << "the story goes on";
    game.Run("fault disk-write off");
    game.Run("tap \"Say nothing and watch\"");
    ReadTo("Nothing happens.");
    EXPECT_EQ(std::count_if(errors.Lines().begin(), errors.Lines().end(),
                            [](const std::string& line) {
                                return line.starts_with("The story's place could not be written");
                            }),
              1)
        << "once, until a write works again";

    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Nothing happens.");
    EXPECT_EQ(TicketCount(), tickets);
}

TEST_F(SlotWrites, ASlotDeletedUnderALiveChapterStaysDeletedAsItReadsOn) {
    Play("Evening.");
    EXPECT_TRUE(HasSlot()) << "written as the chapter started";
    NovelController::Instance()->DeleteSaveSlots();
    ReadTo("The bell falls silent.");
    GoHome();
    EXPECT_FALSE(HasSlot());

    int tickets = TicketCount();
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    EXPECT_EQ(TicketCount(), tickets - 1) << "the chapter starts anew, for a Ticket";
    ReadTo("The bell falls silent.");
    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("The bell falls silent.");
    EXPECT_EQ(TicketCount(), tickets - 1) << "the new start writes its slot again";
}

TEST_F(SlotWrites, AChapterLeftWhileTheDiskFailsReturnsToALobbyThatPlaysAgain) {
    Play("Evening.");
    game.Run("fault disk-write on");
    GoHome();
    EXPECT_EQ(game.State()["state"], "Lobby");
    game.Run("fault disk-write off");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    EXPECT_EQ(game.State()["state"], "StoryPlaying");
}

TEST_F(SlotWrites, AFreeChoiceTakenWhileTheDiskFailsStillLeadsOn) {
    Play("Evening.");
    game.Run("fault disk-write on");
    ReadTo("Say nothing and watch");
    game.Run("tap \"Say nothing and watch\"");
    ReadTo("Nothing happens.");
    game.Run("fault disk-write off");
}

TEST_F(SlotWrites, TheWardrobeOpenedWhileTheDiskFailsHandsTheStoryBackAndItsLinesAreWrittenAgain) {
    Play("Evening.");
    game.Run("fault disk-write on");
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/wardrobeButton");
    game.Frames(30);
    EXPECT_EQ(game.State()["state"], "WardrobeFromStory");
    game.Run("tap BottomPanel/tabs/row/Hairstyle");
    game.Run("tap BottomPanel/next");
    game.Run("tap BottomPanel/applyButton");
    game.Frames(30);
    EXPECT_EQ(game.State()["state"], "StoryPlaying") << "the story has its reader back";
    game.Run("fault disk-write off");
    ReadTo("Say nothing and watch");
    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Say nothing and watch");
    EXPECT_EQ(game.State()["variables"]["Hairstyle"], "1") << "the look the slot was written with";
}

TEST_F(SlotWrites, TheWardrobeClosedOnceTheDiskWorksWritesTheLineThatTheFailureKeptBack) {
    Play("Evening.");
    game.Run("fault disk-write on");
    ReadTo("The bell falls silent.");
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/wardrobeButton");
    game.Frames(30);
    game.Run("fault disk-write off");
    game.Run("tap BottomPanel/applyButton");
    game.Frames(30);
    ASSERT_EQ(game.State()["state"], "StoryPlaying");
    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("The bell falls silent.");
    EXPECT_FALSE(game.Shows("Evening.")) << "the line on screen, not the last one the disk took";
}

TEST_F(SlotWrites, ASlotWrittenWhileTheStorysWardrobeIsOpenResumesAStoryThatReadsOn) {
    Play("Evening.");
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/wardrobeButton");
    game.Frames(30);
    ASSERT_EQ(game.State()["state"], "WardrobeFromStory");
    game.Run("pause");
    // Stored as the wardrobe will give the story back: a resume does not open the wardrobe again.
    auto slot = Story::StoryEngine::GetService<SyncSaveStateManager>().GameSlotManager().Load(
        NovelController::SlotName(0));
    EXPECT_TRUE(slot.GetState<Story::InputManager::GameState>().value().processInput);
    EXPECT_TRUE(slot.GetState<Story::UIManager::GameState>().value().visible);
    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    ReadTo("The bell falls silent.");
}

TEST_F(SlotWrites, AKillInTheFrameThatTakesTheTicketResumesTheChapterForFree) {
    int tickets = TicketCount();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    // Frame by frame up to the one that charges the chapter, before any line has been read on.
    for (int i = 0; i < 600 && TicketCount() == tickets; ++i)
        game.Frames(1);
    ASSERT_EQ(TicketCount(), tickets - 1);
    EXPECT_TRUE(HasSlot()) << "the slot is on disk before the Ticket is taken";

    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    EXPECT_EQ(TicketCount(), tickets - 1) << "the chapter is not charged twice";
}

TEST_F(SlotWritesOfAStat, AStatChangedBeforeAKillIsResumedWithTheSlotOnceNeitherLostNorCountedTwice) {
    int before = Tactics();
    Play("Evening.");
    ReadTo("The bell falls silent.");
    int changed = Tactics();
    ASSERT_NE(changed, before);

    // No exit stores the lists here: only the slot's writes can have.
    game.Run("kill");
    game.LaunchToLobby();
    EXPECT_EQ(Tactics(), changed) << "the stat went with the slot";
    Play("The bell falls silent.");
    ReadTo("Another?");
    EXPECT_EQ(Tactics(), changed) << "the resumed slot does not set it again on top";
}

TEST_F(SlotWritesOfAStat, AChapterLeftWhileTheDiskFailsGoesOnInTheRunWhereItWasLeftAndAKillGoesBack) {
    int before = Tactics();
    int changed = ReadPastTheStatAndLeaveWhileTheDiskFails();

    // The run keeps the place it could not store, with the stat it has counted already: going back
    // to the older slot on disk would count the stat again on the way.
    game.Run("tap StoryMenu/play");
    game.Await("Another?");
    EXPECT_EQ(Tactics(), changed);

    // A run that ends meanwhile leaves the slot and the stats as the disk last took them.
    game.Run("fault disk-write off");
    game.Run("kill");
    game.LaunchToLobby();
    EXPECT_EQ(Tactics(), before);
    Play("Evening.");
    ReadTo("Another?");
    EXPECT_EQ(Tactics(), changed);
}

TEST_F(SlotWritesOfAStat, StatsStoredOnceTheDiskWorksAgainGoWithThePlaceTheRunKept) {
    int changed = ReadPastTheStatAndLeaveWhileTheDiskFails();
    game.Run("fault disk-write off");

    // Nothing writes the slot in the lobby, while the quit stores the stats that it counted: the place
    // it was counted up to must reach the disk with them, or the next start counts it again.
    game.RelaunchToLobby();
    EXPECT_EQ(Tactics(), changed);
    Play("Another?");
    EXPECT_EQ(Tactics(), changed);
}

TEST_F(SlotWritesOfAStat, AChapterFinishedWhileTheDiskFailsShowsItsFinishAndIsFinishedAgainNextTime) {
    Play("Evening.");
    ReadTo("Another?");
    int tickets = TicketCount();
    game.Run("fault disk-write on");
    game.Run("advance");
    game.Frames(60);
    auto* poster = Engine::World::Current().FindObject("Story/Views/FinishMenu/poster");
    ASSERT_NE(poster, nullptr);
    EXPECT_NE(poster->Get<Engine::Image>()->GetSprite(), nullptr) << "the finish screen is whole";
    game.Run("tap FinishMenu/continueButton");
    game.Frames(30);
    EXPECT_EQ(game.State()["state"], "Lobby");
    game.Run("fault disk-write off");
    game.Run("kill");
    game.LaunchToLobby();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Another?");
    EXPECT_EQ(TicketCount(), tickets) << "the chapter, not counted, resumes at its end for free";
    EXPECT_EQ(Tactics(), 2);
}
