// A chapter from the lobby to its finish, in the real game: what it costs, what a slot keeps, and
// what leaving, finishing, switching the language and tapping twice do.

#include "game/GameDrive.h"
#include "game/GameRun.h"
#include "game/TestChapters.h"

#include "game/core/Localization.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyController.h"
#include "game/novel/ChoicesController.h"
#include "game/novel/EngineServices.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/novel/choices/CustomChoiceHandler.h"
#include "game/novel/views/FinishMenuUI.h"

#include "engine/host/Application.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Verelta;
using Testing::GameDrive;

namespace {

// Asks about the first story's slot, the one these tests play.
bool HasSlot() {
    return Story::StoryEngine::GetService<SyncSaveStateManager>().GameSlotManager().SaveSlotExists(
        NovelController::SlotName(0));
}

StoryConfig& Bell() { return StoryController::Instance()->Config().GetModel(0); }
int TicketCount() { return Wallet::Instance()->Tickets().Count(); }
int StarCount() { return Wallet::Instance()->Stars().Count(); }

// Derived fixtures hand in scripts of their own, and the game is built with them before SetUp
// launches it.
struct Chapter : ::testing::Test {
    explicit Chapter(Testing::Scripts scripts = Testing::RoadChapters()) : game(scripts) {}
    GameDrive game;

    void SetUp() override {
        game.Launch();
        game.CloseDailyReward();
        // The counts below start from the wallet's first Stars, without the day's reward.
        Wallet::Instance()->Stars().SetCount(20);
    }
    void Play(const std::string& firstText) { game.Play(firstText); }
    void GoHome() { game.GoHome(); }
    void ReadTo(const std::string& text) { game.ReadTo(text); }
    // The choice is found by its text, quoted because it may hold spaces. The 30 frames let the
    // pick take effect before the caller looks at the Stars or the story.
    void Pick(const std::string& choice) {
        game.Run("tap \"" + choice + "\"");
        game.Frames(30);
    }
};

} // namespace

TEST_F(Chapter, ANewChapterCostsATicketAndLeavingItResumesForFreeInANewRun) {
    EXPECT_EQ(TicketCount(), 3);
    Play("Evening.");
    EXPECT_EQ(TicketCount(), 2);
    EXPECT_EQ(game.State()["state"], "StoryPlaying");
    // The flag is false while a chapter is under way. It is true after a finish, and also when no
    // chapter has been started.
    EXPECT_FALSE(Bell().IsChapterComplete());
    ReadTo("The bell falls silent.");
    GoHome();
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_TRUE(HasSlot());

    // The new run has nothing in memory, so the line it resumes at comes from what leaving the
    // chapter stored.
    game.Relaunch();
    game.CloseDailyReward();
    Play("The bell falls silent.");
    EXPECT_EQ(TicketCount(), 2) << "resuming costs nothing";
    EXPECT_FALSE(game.Shows("Evening."));
}

// Taps reach a window without its focus, so a chapter may go on after the focus loss wrote its
// slot: leaving the app or closing the window then keeps the line reached since.
struct LeavingAfterAFocusLoss : Chapter, ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(LeavingAfterAFocusLoss, KeepsTheLineReachedSince) {
    Play("Evening.");
    // Read after Play, so that the Ticket paid for the start is not part of the comparison.
    int tickets = TicketCount();
    // This writes the slot at the first line. The commands of the parameter must then write it
    // again, or the chapter would resume at \"Evening.\".
    game.Run("blur");
    ReadTo("The bell falls silent.");
    for (auto& command : GetParam())
        game.Run(command);
    game.Launch();
    game.CloseDailyReward();
    Play("The bell falls silent.");
    EXPECT_EQ(TicketCount(), tickets) << "resuming costs nothing";
    EXPECT_FALSE(game.Shows("Evening."));
}

// A kill gives the game no chance to save, so in the second case the pause before it has to write
// the slot.
INSTANTIATE_TEST_SUITE_P(Chapter, LeavingAfterAFocusLoss,
                         ::testing::Values(std::vector<std::string>{"quit"},
                                           std::vector<std::string>{"pause", "kill"}),
                         [](const auto& info) {
                             // The name is taken from the first command. Test names within a suite
                             // must differ, so a further case needs a name of its own here.
                             return info.param.front() == "quit" ? "Quit" : "PauseThenKill";
                         });

TEST_F(Chapter, WithoutATicketTheNoticeShowsAndNothingChanges) {
    Wallet::Instance()->Tickets().SetCount(0);
    // The points belong to the chapter about to start. If the start reset the chapter before it
    // looked for a Ticket, the total below would be 0 and not 2.
    StatsController::Instance()->AddModifier(Stats::Tactics, 2, StoryData(0, 0, 0));
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Frames(30);
    EXPECT_TRUE(game.Shows(Localization::Get("notification_ticketsNotEnough_text")));
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_EQ(TicketCount(), 0);
    EXPECT_TRUE(Bell().IsChapterComplete());
    EXPECT_EQ(StatsController::Instance()->GetTotalValue(Stats::Tactics), 2) << "the chapter was not reset";
    game.Run("expect StoryMenu/play");
    game.Run("expect-no LoadingScreen/background");
}

TEST_F(Chapter, APaidChoiceCostsItsStarsOnceAndTooFewStarsOfferTheStoreWithTheChoicesKept) {
    EXPECT_EQ(StarCount(), 20);
    int pricedButtons = 0;
    // Connected before the chapter starts, so that no button is missed. The connection is declared
    // after the counter it changes and so ends before it.
    Engine::ScopedConnection priced =
        NovelController::Instance()->OnChoicePricedButtonAdded.Connect([&] { ++pricedButtons; });
    Play("Evening.");
    ReadTo("Toast the Unseelie prince");
    EXPECT_EQ(pricedButtons, 1);
    EXPECT_TRUE(game.Shows("10")) << "the price";
    Pick("Toast the Unseelie prince");
    // 20 - 10 = 10. The next paid choice costs more than what is left, so picking it opens the
    // purchase offer and takes nothing.
    EXPECT_EQ(StarCount(), 10);
    ReadTo("Sit at the prince's table");
    Pick("Sit at the prince's table");
    EXPECT_TRUE(game.Shows(Localization::Get("submissionMenu_purchase_title")));
    EXPECT_EQ(StarCount(), 10);
    EXPECT_FALSE(ChoicesController::Instance()->IsUnlocked("c1_table"));
    game.Run("tap SubmissionMenu/panel/cancel");
    // The set is still there after the offer is cancelled, so another of its choices can be
    // picked.
    Pick("Walk out");
    ReadTo("Chapter complete");
    auto* choices = ChoicesController::Instance();
    EXPECT_TRUE(choices->IsUnlocked("c1_candle"));
    EXPECT_TRUE(choices->IsUnlocked("c1_knock")) << "a free choice is marked too";
    EXPECT_EQ(StarCount(), 10);
}

TEST_F(Chapter, AChoiceTakenOnceBeforeIsOpenWithoutStarsAndShowsAsUnlocked) {
    // Set before the chapter plays, because the choice's button is made either with a price or as
    // unlocked.
    ChoicesController::Instance()->SetChoiceUnlocked("c1_candle", true);
    Wallet::Instance()->Stars().SetCount(0);
    int pricedButtons = 0;
    Engine::ScopedConnection priced =
        NovelController::Instance()->OnChoicePricedButtonAdded.Connect([&] { ++pricedButtons; });
    Play("Evening.");
    ReadTo("Toast the Unseelie prince");
    EXPECT_EQ(pricedButtons, 0);
    EXPECT_TRUE(game.Shows(Localization::Get("choice_unlocked")));
    Pick("Toast the Unseelie prince");
    // Either line will do, so the test does not depend on how far the story has got in the frames
    // that Pick runs.
    EXPECT_TRUE(game.Shows("The prince smiles.") || game.Shows("Then the barman"));
    EXPECT_EQ(StarCount(), 0);
}

TEST_F(Chapter, TheChoicesOfASetBeginJustBelowThePrinter) {
    Play("Evening.");
    auto& world = Engine::World::Current();
    auto* anchor = world.FindObject("Story/Interface/Printers/DialoguePanel/PrinterAnchor");
    ASSERT_NE(anchor, nullptr);
    // Gives the canvas height of the object's pivot. The pivot is a fraction of the size, so (0.5,
    // 1) on an object of 200 by 80 is the local point (100, 80); the third component of 1 lets the
    // matrix apply its translation too.
    auto top = [](Engine::Object& object) {
        auto& transform = object.Transform();
        return (transform.LocalToCanvas() * glm::vec3(transform.Pivot() * transform.Size(), 1)).y;
    };
    // Moved away from where the panel's template puts the choices, so that only the panel's own
    // placing brings them to the printer.
    auto& mark = anchor->Transform();
    float before = top(*anchor);
    mark.SetAnchoredY(mark.AnchoredPosition().y + 150);
    // Makes sure that the move shows on the canvas. Without it, choices left at the template's
    // place could pass the last check.
    ASSERT_GT(std::abs(top(*anchor) - before), 100.0f);
    ReadTo("Toast the Unseelie prince");
    auto* buttons = world.FindObject("Story/Interface/ChoiceHandlers/ChoicePanel/buttons");
    ASSERT_NE(buttons, nullptr);
    EXPECT_NEAR(top(*buttons), top(*anchor), 0.5f);
}

/// Chapter 1 with the longest set that the shipped chapters offer: four choices, one of them paid.
Testing::Scripts FourChoices() {
    // The four choices jump to the same label, so whichever is picked, the chapter goes to its
    // finish screen. The stop after the set keeps the story from running into that label by
    // itself.
    return {{"Story0", R"(@background Bar
Maren: Someone has to move first.
@choice "Take Mabon's offered hand" id:c1_mabon goto:.end
@choice "Sit down beside Ryan" id:c1_ryan goto:.end
@choice "Stay at the counter with Tom" id:c1_tom goto:.end
@choice "Sit at the prince's table" id:c1_table goto:.end
@stop
== end
@showUI FinishMenu
@stop
)"}};
}

struct Four : Chapter {
    Four() : Chapter(FourChoices()) {}
};

TEST_F(Four, FourChoicesFitUnderThePrinterOnTheShortestScreen) {
    Play("Someone has to move first.");
    ReadTo("Sit at the prince's table");
    auto& world = Engine::World::Current();
    auto* buttons = world.FindObject("Story/Interface/ChoiceHandlers/ChoicePanel/buttons");
    auto* printer = world.FindObject("Story/Interface/Printers/DialoguePanel");
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(printer, nullptr);
    auto edges = [](Engine::Object& object) {
        auto& transform = object.Transform();
        auto corner = [&](glm::vec2 at) { return (transform.LocalToCanvas() * glm::vec3(at, 1)).y; };
        auto [top, bottom] = std::minmax(corner({0, 0}), corner(transform.Size()));
        return std::pair{top, bottom};
    };
    // The game runs at 540 x 960 here: a canvas 1920 high, the least any window gives.
    EXPECT_GE(edges(*buttons).first, edges(*printer).second);
    // Heights on the canvas grow downwards, so the buttons' lower edge is the larger number and
    // must not pass the canvas's height.
    EXPECT_LE(edges(*buttons).second, 1920);
    Pick("Sit down beside Ryan");
    EXPECT_FALSE(game.Shows("Sit at the prince's table"));
}

TEST_F(Chapter, TheFinishCountsTheChapterOnceAndLeavingAfterItKeepsNoSlot) {
    Play("Evening.");
    // Added while the chapter runs and under its own index, for the finish screen to show among
    // what the chapter gave.
    StatsController::Instance()->AddModifier(Stats::Intuition, 3, StoryData(0, 0, 0));
    ReadTo("Say nothing and watch");
    Pick("Say nothing and watch");
    ReadTo("Walk out");
    Pick("Walk out");
    ReadTo("Chapter complete");
    // The count starts at 1 and is the number of the chapter to play next, so finishing chapter 1
    // makes it 2.
    EXPECT_EQ(Bell().PassedChaptersCount(), 2);
    EXPECT_TRUE(Bell().IsChapterComplete());
    EXPECT_FALSE(HasSlot());
    EXPECT_TRUE(
        game.Shows(StatDataUI::Format(Stats::Intuition, 3, 3, Localization::GetStat(Stats::Intuition))));
    auto* finish =
        dynamic_cast<FinishMenuUI*>(Story::StoryEngine::GetService<Story::UIManager>().GetUI("FinishMenu"));
    ASSERT_NE(finish, nullptr);
    // Shows the screen again directly. If each showing counted, the count would be 3 and chapter 2
    // would be passed over.
    finish->ShowSelf();
    EXPECT_EQ(Bell().PassedChaptersCount(), 2) << "a second showing counts nothing";

    // Leaves without the screen's own button. Forget lets the exit run without waiting for it, and
    // the frames after it give it time to end.
    Engine::Forget(LobbyController::Instance()->ExitStoryMode(false));
    game.Frames(10);
    EXPECT_FALSE(HasSlot()) << "a finished chapter leaves no slot, whatever way it is left";
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_TRUE(game.Shows("Chapter 2 / 3 (Book 1)"));
    game.Run("tap StoryMenu/play");
    game.Await("The tide is out.");
    // Scripts are numbered from 0 and chapters from 1, so chapter 2 plays Story1.
    EXPECT_EQ(Story::StoryEngine::GetService<Story::ScriptPlayer>().PlayedScript()->Name(), "Story1");
}

TEST_F(Chapter, ASecondExitLeavesTheSlotOfTheFirst) {
    Play("Evening.");
    ReadTo("The bell falls silent.");
    GoHome();
    // The story has been left already. Neither this exit nor the save after it may write over the
    // slot, which would lose the line reached.
    Engine::Forget(NovelController::Instance()->OnExitStory(false));
    NovelController::Instance()->SaveSync();
    game.Frames(5);
    game.Run("tap StoryMenu/play");
    game.Await("The bell falls silent.");
    EXPECT_EQ(TicketCount(), 2);
}

TEST_F(Chapter, ASlotWrittenBeforeTheHeroineFirstAppearsStillResumes) {
    auto resume = [&](const std::string& line, const std::string& logged, bool isLogged) {
        GoHome();
        // Made after GoHome, so it collects the errors of this resume and none from leaving the
        // chapter or from an earlier call.
        Testing::LogLines errors(Engine::LogLevel::Error);
        game.Run("tap StoryMenu/play");
        game.Await(line);
        EXPECT_EQ(game.State()["state"], "StoryPlaying") << line;
        // The whole line must match. The last argument tells whether the message is expected, so
        // one helper checks both its presence and its absence.
        EXPECT_EQ(std::find(errors.Lines().begin(), errors.Lines().end(), logged) != errors.Lines().end(),
                  isLogged)
            << line;
    };
    Play("Evening.");
    // The slot is from the first line, before the heroine has come on. The resume logs that the
    // characters did not load and still reaches the line.
    resume("Evening.", "Персонажи не загрузились", true);
    ReadTo("The bell falls silent.");
    // Once she has come on, the resume finds the heroine and dresses her.
    resume("The bell falls silent.", "Невозможно найти MainCharacter!", false);
}

TEST_F(Chapter, PlayStartsTheStorysCurrentChapterWhateverThePageShowedWhenItWasFilled) {
    game.Run("tap StoryPreviewUI/card/playButton");
    // Changed after the page was filled for chapter 1, so the play button has to read the count
    // again when tapped. A count of 2 is index 1, which is Story1.
    Bell().SetPassedChaptersCount(2);
    game.Run("tap StoryMenu/play");
    game.Await("The tide is out.");
    EXPECT_EQ(Story::StoryEngine::GetService<Story::ScriptPlayer>().PlayedScript()->Name(), "Story1");
}

TEST_F(Chapter, OpeningAStorysPageSelectsThatStory) {
    // Story ids count from 0, so this is the second story. It has no chapter to play yet, which is
    // why the page shows a notice in place of the play button.
    LobbyController::Instance()->OpenStoryMenu(1);
    game.Frames(2);
    EXPECT_EQ(StoryController::Instance()->CurrentStoryId(), 1);
    EXPECT_TRUE(game.Shows("Salt and Lanterns"));
    EXPECT_TRUE(game.Shows(Localization::Get("storyMenu_chapterComingSoon")));
    game.Run("expect-no StoryMenu/play");
}

TEST_F(Chapter, ALanguageSwitchDropsTheSlotsAndTheNextStartTakesEveryChaptersShareBack) {
    Play("Evening.");
    GoHome();
    ASSERT_TRUE(HasSlot());
    auto* stats = StatsController::Instance();
    // Powers of two again, 7 in all, so the total left at the end names the chapters that kept
    // their share.
    stats->AddModifier(Stats::Tactics, 1, StoryData(0, 0, 0));
    stats->AddModifier(Stats::Tactics, 2, StoryData(0, 0, 1));
    stats->AddModifier(Stats::Tactics, 4, StoryData(0, 0, 2));
    auto& preferences = Engine::Application::Current().GetPreferences();
    // Choosing the language already in use is no switch.
    Engine::Forget(Localization::Instance()->UpdateLanguage(Settings::CurrentLanguage()));
    game.Frames(10);
    EXPECT_TRUE(HasSlot());
    // The default of 0 also stands for a flag that was never written.
    EXPECT_EQ(preferences.GetInt("LanguageJustChanged", 0), 0);
    Engine::Forget(Localization::Instance()->UpdateLanguage(Settings::Language::Russian));
    game.Frames(10);
    EXPECT_FALSE(HasSlot());
    // The switch itself drops the slots; the shares are taken back at this start, which also
    // clears the flag so that it happens once.
    game.Run("tap StoryMenu/play");
    game.Frames(60);
    // Chapters 0 and 1 (the count is 1, and one beyond it) are taken back; chapter 2 is not.
    EXPECT_EQ(stats->GetTotalValue(Stats::Tactics), 4);
    EXPECT_EQ(preferences.GetInt("LanguageJustChanged", 0), 0);
    // Three Tickets at first, one for the chapter before the switch and one for this start, which
    // has no slot to resume.
    EXPECT_EQ(TicketCount(), 1) << "the chapter starts anew, for a Ticket";
}

TEST_F(Chapter, ADoubleTapOnTheRoadChargesAndCountsOnce) {
    game.Run("tap StoryPreviewUI/card/playButton");
    game.DoubleTap("LobbyUI/main/StoryMenu/details/play");
    game.Await("Evening.");
    EXPECT_EQ(TicketCount(), 2);
    ReadTo("Toast the Unseelie prince");
    // Looked up as an object because the choice's button is found by its text, while the other
    // double taps go by path.
    auto* toast = GameDrive::ButtonWithText("Toast the Unseelie prince");
    ASSERT_NE(toast, nullptr);
    game.DoubleTap(*toast);
    // A second charge for the same pick would leave 0 of the 20 Stars.
    EXPECT_EQ(StarCount(), 10);
    ReadTo("Walk out");
    Pick("Walk out");
    ReadTo("Chapter complete");
    game.DoubleTap("Story/Views/FinishMenu/adButton");
    // Enough frames for the advert to play to its end and pay its 5 Stars: 10 + 5 = 15.
    game.Frames(6 * 60);
    EXPECT_EQ(StarCount(), 15) << "one advert, paid once";
    game.DoubleTap("Story/Views/FinishMenu/continueButton");
    game.Frames(10);
    // Two counted taps would have made it 3.
    EXPECT_EQ(Bell().PassedChaptersCount(), 2);
    // The story is left at the first tap; the bounce lands on the story page's bar beneath the
    // finger, where the wardrobe's tab is.
    EXPECT_NE(game.State()["state"], "StoryPlaying");
}

TEST_F(Chapter, TheFinishScreensAdvertAsksForOneVideoATapAlsoAfterTheScreenWasSwitchedOffAndOn) {
    Play("Evening.");
    ReadTo("Say nothing and watch");
    Pick("Say nothing and watch");
    ReadTo("Walk out");
    Pick("Walk out");
    ReadTo("Chapter complete");
    auto* screen = Engine::World::Current().FindObject("Story/Views/FinishMenu");
    ASSERT_NE(screen, nullptr);
    // A tap handler connected anew at each showing, with the old one kept, would answer one tap
    // twice. Switching the screen off and on sets up that case.
    screen->SetActive(false);
    game.Frames(1);
    screen->SetActive(true);
    game.Frames(1);
    int before = StarCount();
    // Starts just before the tap, so that errors from the chapter before it do not fail the test.
    Testing::LogLines errors(Engine::LogLevel::Error);
    game.Run("tap FinishMenu/adButton");
    game.Frames(6 * 60);
    EXPECT_EQ(StarCount(), before + 5);
    EXPECT_TRUE(errors.Lines().empty()) << "a second request, refused while the first video shows";
}

TEST_F(Chapter, ABouncingTapOnPlayThatResumesAtAChoiceTakesNoChoice) {
    Play("Evening.");
    ReadTo("Toast the Unseelie prince");
    GoHome();
    ASSERT_TRUE(HasSlot());
    // The slot loads within the first tap, so the bounce lands where the choice's button now is.
    game.DoubleTap("LobbyUI/main/StoryMenu/details/play");
    game.Frames(10);
    // The choice is a paid one, so had the bounce picked it, 10 Stars would be left.
    EXPECT_EQ(StarCount(), 20);
    EXPECT_TRUE(game.Shows("Toast the Unseelie prince")) << "the choice waits for the player";
    EXPECT_FALSE(game.Shows("The prince smiles."));
}

namespace {

/// A choice whose script waits before it jumps, and one that waits and then lets the story go on.
Testing::Scripts PickChapters() {
    // Each pick adds 1 to \"picks\" and then waits, so the variable tells how often the choice's
    // script ran: 2 would mean that a resume ran it again. The first choice then jumps to a label;
    // the second has no jump, and the story goes on after the stop.
    return {{"Story0", R"(@set picks=0
Tom: Pick one.
@choice "Wait and see" id:c1_pocket goto:.later set:"picks=picks+1" do:"@wait 2"
@choice "Pay for it" id:c1_candle set:"picks=picks+1" do:"@wait 2"
@stop
After the pause the night goes on.
@stop
== later
Later that night.
@stop
)"}};
}

struct Pick : Chapter {
    Pick() : Chapter(PickChapters()) {}

    /// Picks, leaves while the choice's script still waits, and resumes in a new run.
    void PickLeaveAndResume(const std::string& choice) {
        Play("Pick one.");
        ReadTo(choice);
        game.Run("tap \"" + choice + "\"");
        // Long enough for the pick to register, and shorter than the script's wait, so the story
        // is left in the middle of it.
        game.Frames(20);
        GoHome();
        game.Relaunch();
        game.CloseDailyReward();
        // Play is not used here because the line to wait for depends on the choice; the calling
        // test awaits it.
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap StoryMenu/play");
    }
    // The state holds variables as text, so callers compare with \"1\" and not with a number.
    std::string Picks() { return game.State()["variables"]["picks"]; }
};

} // namespace

TEST_F(Pick, LeavingBetweenAPickAndItsJumpResumesOnThePickedBranch) {
    // The slot has to keep the jump that was still to come. Without it the story would resume past
    // the set, on the line meant for the other choice.
    PickLeaveAndResume("Wait and see");
    game.Await("Later that night.");
    EXPECT_EQ(Picks(), "1") << "no line of the choice's script runs twice";
}

TEST_F(Pick, APickWithoutAJumpResumesAndPlaysOnAndIsChargedOnce) {
    PickLeaveAndResume("Pay for it");
    game.Await("After the pause the night goes on.");
    EXPECT_EQ(Picks(), "1");
    // 20 - 10 = 10, from the pick before the new run. A charge on resuming would leave 0.
    EXPECT_EQ(StarCount(), 10);
}

namespace {

/// A choice line whose identifier the chapter does not configure, and one for a handler of its own.
Testing::Scripts MisconfiguredChapter() {
    return {{"Story0", R"(Tom: Pick one.
@choice "Nowhere" id:c9_nowhere
@choice "Out back" id:c1_pocket handler:Bare
The night goes on.
@stop
)"}};
}

struct Misconfigured : Chapter {
    Misconfigured() : Chapter(MisconfiguredChapter()) {}
    // A member made after the game and before SetUp, so it collects errors from the launch on.
    Testing::LogLines errors{Engine::LogLevel::Error};

    bool Logged(const std::string& message) {
        // Compares the end of the line, so anything logged in front of the message does not
        // matter.
        return std::any_of(errors.Lines().begin(), errors.Lines().end(),
                           [&](const std::string& line) { return line.ends_with(message); });
    }
};

} // namespace

TEST_F(Misconfigured, AChoiceMissingFromTheChapterFailsWithItsAddressOnceItsHandlerIsThereAndShowsNothing) {
    Play("Pick one.");
    ReadTo("The night goes on.");
    EXPECT_FALSE(game.Shows("Nowhere"));
    // The address counts from 0: the first story, its first book and that book's first chapter.
    EXPECT_TRUE(Logged("Choice config with id c9_nowhere Haven't been found for story_0_book_0_chapter_0"));
    auto& handlers = Story::StoryEngine::GetService<Story::ChoiceHandlerManager>();
    auto* handler = handlers.GetActor(handlers.Configuration().defaultHandlerId);
    ASSERT_NE(handler, nullptr) << "the handler is made before the configuration is looked up";
    EXPECT_FALSE(handler->Visible()) << "and is shown only for a choice it gets";
    EXPECT_TRUE(game.Shows("Out back")) << "a handler with the game's panel offers its choice";
}

TEST_F(Misconfigured, AHandlerWithoutTheGamesPanelOffersNothing) {
    // Registers the handler with plain default metadata, before the chapter reaches its choices.
    // In the test above nothing is registered under this name, and the choice is offered.
    Story::StoryEngine::GetConfiguration<Story::ChoiceHandlersConfiguration>().metadata["Bare"] =
        CustomChoiceHandlerMetadata();
    Play("Pick one.");
    ReadTo("The night goes on.");
    EXPECT_FALSE(game.Shows("Out back"));
    EXPECT_TRUE(Logged("Failed to load `Bare` choice handler resource object. Make sure the handler is "
                       "correctly configured."));
}

TEST_F(Pick, AHandlerThatGoesWhileItsChoicesScriptPlaysEndsThatScriptAndTheStoryStaysWhereItWas) {
    Play("Pick one.");
    ReadTo("Pay for it");
    game.Run("tap \"Pay for it\"");
    game.Frames(20);
    auto& handlers = Story::StoryEngine::GetService<Story::ChoiceHandlerManager>();
    // The pick's script is still in its wait when its handler goes.
    handlers.RemoveActor(handlers.Configuration().defaultHandlerId);
    // Well past the two-second wait, so a script still alive would have let the story go on by
    // now.
    game.Frames(4 * 60);
    EXPECT_FALSE(game.Shows("After the pause the night goes on."));
    // The assignment came before the wait and stays, although the rest of the script was ended.
    EXPECT_EQ(Picks(), "1");
}
