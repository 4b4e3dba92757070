// The game's script commands and the story's views, in the real game: what each command changes and
// shows, what bad input does, the choice timer, and leaving and resuming while each view is up.

#include "game/GameDrive.h"
#include "game/GameRun.h"
#include "game/TestChapters.h"

#include "game/core/Localization.h"
#include "game/lobby/LobbyUI.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryVariables.h"
#include "game/novel/views/ItemViews.h"
#include "game/novel/views/RelationshipsPopup.h"
#include "game/novel/views/StoryViews.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/scene/World.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <gtest/gtest.h>

using namespace Verelta;
using Testing::GameDrive;

namespace {

// Finds a view by its type whether or not it shows: tests read ItemViewUI's items after it has
// faded out. Use Visible to ask about showing.
template <typename T>
T& View() {
    auto* view = Story::StoryEngine::GetService<Story::UIManager>().GetUI<T>();
    EXPECT_NE(view, nullptr);
    return *view;
}

/// An object by its parent's path and its name, shown or not.
Engine::Object& Find(const std::string& parent, const std::string& name) {
    auto* object = Engine::World::Current().FindObject(parent);
    if (object) object = object->FindChild(name);
    // Throws because GoogleTest's fatal assertions work only in functions that return void, and
    // this one has to return a reference. The exception fails the test that asked and ends it
    // there.
    if (!object) throw std::runtime_error(parent + "/" + name + " is missing");
    return *object;
}

Engine::Object& Clock() { return Find("Story/Interface/Printers/DialoguePanel", "clockUI"); }
Engine::Object& StarsCounter() { return Find("Story/Interface/Printers/DialoguePanel", "StarsCounter"); }

// A name that no view has gives false, the same as a hidden view, so spell names exactly as the
// views are registered.
bool Visible(const std::string& name) {
    auto* view = Story::StoryEngine::GetService<Story::UIManager>().GetUI(name);
    return view && view->Visible();
}

// GoogleTest builds this fixture anew for each test, so every test launches its own game on the
// command chapters and starts in the lobby with the daily reward put away.
struct Commands : ::testing::Test {
    GameDrive game{Testing::CommandChapters()};

    void SetUp() override {
        game.Launch();
        game.CloseDailyReward();
    }
    void Play(const std::string& firstText) {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap StoryMenu/play");
        game.Await(firstText);
    }
    // Advances at most 20 times, half a second apart, and not at all if the text is already up.
    // Try is used because a view such as the item's may refuse an advance, which is no failure
    // here. The closing ASSERT ends only this helper; the calling test runs on after it.
    void ReadTo(const std::string& text) {
        for (int i = 0; i < 20 && !game.Shows(text); ++i) {
            game.Try("advance");
            game.Frames(30);
        }
        ASSERT_TRUE(game.Shows(text)) << text;
    }
    // Turns game time into frames at 60 a second, dropping any part of a frame: 2.5 becomes 150
    // frames and 0.1 becomes 6.
    void Seconds(double seconds) { game.Frames(static_cast<int>(seconds * 60)); }
    /// Taps the text until the view shows.
    void ReadToView(const std::string& name) {
        // The same loop as ReadTo, for views such as the picture that have no text of their own to
        // look for.
        for (int i = 0; i < 20 && !Visible(name); ++i) {
            game.Try("advance");
            game.Frames(30);
        }
        ASSERT_TRUE(Visible(name)) << name;
    }
    /// From the start past the locket and the card, to the carousel of tokens.
    void ReadToCarousel() {
        // The order is the script's. The locket has to be accepted, since the story refuses to
        // advance while the item is up, and the picture is closed by its own button before reading
        // on to the first token, the Tide Coin.
        Play("Evening, love.");
        ReadTo("A locket lies on the counter.");
        game.Run("tap ItemView/accept");
        game.Frames(30);
        ReadToView("Image");
        game.Run("tap Image/closeButton");
        ReadTo("Tide Coin");
    }
    /// Home through the overlay, and back into the story in a new run.
    void LeaveAndResume(const std::string& text) {
        // The relaunch means that whatever comes back was read from the slot and not left over in
        // memory. The text is awaited without advancing, so the resume itself must land on it.
        game.Run("tap StoryOverlay/eyeButton");
        game.Run("tap StoryOverlay/panel/homeButton");
        game.Frames(10);
        game.Relaunch();
        game.CloseDailyReward();
        Play(text);
    }
};

} // namespace

// Reads the chapter from top to bottom in one sitting, so each ReadTo carries on from where the
// last one stopped and the steps cannot be reordered.
TEST_F(Commands, EachCommandChangesItsVariablesAndFillsItsView) {
    Play("Evening, love.");
    game.Frames(40);
    EXPECT_TRUE(game.Shows("The Night Market"));
    // Collects from here on, after the chapter has started, so the two lines expected further down
    // come from the commands read in between.
    Testing::LogLines errors(Engine::LogLevel::Error);
    ReadTo("The numbers move.");
    EXPECT_FALSE(Visible("ChapterTitle"));
    EXPECT_EQ(RelationshipsController::Instance()->GetTotalValue("Tom_friendship"), 20);
    EXPECT_EQ(MascotsController::Instance()->GetTotalValue("barnacle_mascot"), 2)
        << "a mascot's value is replaced";
    EXPECT_EQ(StatsController::Instance()->GetTotalValue(Stats::Tactics), 2) << "a stat's name is exact";
    EXPECT_EQ(game.State()["variables"]["Tactics"], "2");
    EXPECT_TRUE(game.Shows("-2 " + Localization::GetStat(Stats::Intuition))) << "never \"+-2\"";

    ReadTo("Nobody has heard of that one.");
    // A stat name that cannot be parsed still brings up a notice, under the name of Stats::None,
    // besides the error checked below.
    EXPECT_TRUE(game.Shows("+1 " + Localization::GetStat(Stats::None)));
    ReadTo("Tom nods slowly.");
    auto& plate = View<PlateUI>();
    EXPECT_TRUE(game.Shows("Tom will remember that."));
    EXPECT_EQ(plate.icon->GetSprite(), plate.relationshipsIcon);
    ReadTo("Outside it is quiet.");
    EXPECT_EQ(plate.icon->GetSprite(), plate.relationshipsIcon) << "an unknown source keeps the icon";
    // One error for each of the two bad commands and none from the good ones. This is an ASSERT
    // because the next lines index into the list.
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_EQ(errors.Lines()[0], "Story0.story:14: `Courage` Unable to parse stat.");
    // rfind with position 0 can match only at the very start, so this is a prefix test: the place
    // and the bad value are fixed, the wording after them is free.
    EXPECT_EQ(errors.Lines()[1].rfind("Story0.story:19: `Thunder`", 0), 0u) << errors.Lines()[1];

    ReadTo("Your phone buzzes.");
    auto& phone = View<PhoneUI>();
    EXPECT_TRUE(game.Shows("Harbour wall, one hour."));
    EXPECT_TRUE(game.Shows(Localization::Get("phone_title")));
    EXPECT_EQ(phone.phone->GetSprite(), phone.phoneDragon);
    EXPECT_EQ(phone.author->GetSprite(), phone.authorDragon);

    ReadTo("A locket lies on the counter.");
    EXPECT_FALSE(Visible("Phone"));
    EXPECT_TRUE(game.Shows("Grandmother's Locket"));
    game.Run("expect-no ItemView/rightButton");
    // Try hands back its outcome instead of failing, which lets the test require that the advance
    // was refused.
    EXPECT_FALSE(game.Try("advance")["ok"]) << "the item is put away before the story reads on";
    game.Run("tap ItemView/accept");
    game.Frames(30);
    EXPECT_FALSE(Visible("ItemView"));
    ReadToView("Image");
    game.Run("tap Image/closeButton");
    // No advance is sent after the picture is closed: closing it is what moves the story on.
    game.Await("The card has no words.");
}

TEST_F(Commands, TheCarouselStepsAroundAndItsAcceptGoesToTheItemShown) {
    ReadToCarousel();
    // From the Tide Coin, three steps right go through the other two tokens and wrap round to it;
    // one step left wraps the other way to the ribbon, and another reaches the feather. Ending on
    // the middle item shows that accept follows the cursor and does not simply take the first or
    // last.
    for (auto [button, shown] : {std::pair{"rightButton", "Moonmoth Feather"},
                                 {"rightButton", "Rose Ribbon"},
                                 {"rightButton", "Tide Coin"},
                                 {"leftButton", "Rose Ribbon"},
                                 {"leftButton", "Moonmoth Feather"}}) {
        game.Run(std::string("tap ItemView/") + button);
        EXPECT_TRUE(game.Shows(shown)) << shown;
    }
    game.Run("tap ItemView/accept");
    // The beat for the press, then the view's fade: the jump lands as the view has gone.
    Seconds(0.1 + View<ItemViewUI>().FadeTime() + 0.1);
    // Only a tenth of a second is left over after the press and the fade, so a jump that waited
    // for a second fade of any greater length would not have landed yet.
    EXPECT_FALSE(Visible("ItemView"));
    EXPECT_TRUE(game.Shows("You take the feather.")) << "the story waits for the fade once";
    EXPECT_TRUE(View<ItemViewUI>().activeItems.Empty());
}

TEST_F(Commands, TheTimerClearsTheChoicesAndGoesOnBelowWhenNobodyPicks) {
    Play("Evening, love.");
    // Plays the script from its "chase" label, which spares the test the views that come before
    // it. Nothing waits for the task here; the frames that ReadTo runs let it get there.
    Engine::Forget(
        Story::StoryEngine::GetService<Story::ScriptPlayer>().PreloadAndPlayAsync("Story0", 0, "chase"));
    ReadTo("Leap the gap");
    auto& clock = Clock();
    EXPECT_TRUE(clock.ActiveSelf());
    Seconds(2);
    auto& clockUI = *clock.Get<ClockUI>();
    // The fraction comes from the timer itself, so the frames ReadTo spent after the choices
    // appeared do not upset the comparison. With a quarter of the time gone the arrow should stand
    // at 90 degrees.
    float passed = static_cast<float>(clockUI.timer->Passed() / clockUI.timer->Total());
    EXPECT_GT(passed, 0.25f);
    EXPECT_NEAR(clockUI.arrow->Transform().Rotation(), 360 * passed, 0.5f)
        << "clockwise, a turn over the time";
    // With the two seconds above, at least eight have passed since the choices came up, which is
    // past the end of the timer.
    Seconds(6);
    EXPECT_FALSE(clock.ActiveSelf());
    EXPECT_FALSE(game.Shows("Leap the gap"));
    game.Await("Too late.");
}

TEST_F(Commands, APickStopsTheTimeOutAndItsJumpSkipsTheLinesBelowTheTimer) {
    Play("Evening, love.");
    Engine::Forget(
        Story::StoryEngine::GetService<Story::ScriptPlayer>().PreloadAndPlayAsync("Story0", 0, "chase"));
    ReadTo("Leap the gap");
    int timeouts = 0;
    // Declared after the counter it captures by reference, so it is destroyed, and disconnected,
    // before the counter goes.
    Engine::ScopedConnection timedOut = NovelController::Instance()->OnTimeout.Connect([&] { ++timeouts; });
    EXPECT_TRUE(StarsCounter().ActiveSelf()) << "a locked paid choice is offered";
    Seconds(4);
    game.Run("tap \"Leap the gap\"");
    EXPECT_FALSE(Clock().ActiveSelf());
    EXPECT_FALSE(StarsCounter().ActiveSelf());
    game.Await("You leap.");
    // Fourteen seconds in all since the choices came up, well beyond the timer's length, so a
    // timeout that outlived the pick would have fired by now.
    Seconds(10);
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(game.Shows("Too late."));
}

// Goes home and back without a relaunch, because only within the same run could the first timer
// still be alive to clear the resumed choices.
TEST_F(Commands, ATimerLeftBehindClearsNothingOfTheResumedStoryWhichTimesItAnew) {
    Play("Evening, love.");
    Engine::Forget(
        Story::StoryEngine::GetService<Story::ScriptPlayer>().PreloadAndPlayAsync("Story0", 0, "chase"));
    ReadTo("Leap the gap");
    Seconds(4);
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/homeButton");
    game.Frames(10);
    game.Run("tap StoryMenu/play");
    game.Await("Leap the gap");
    EXPECT_TRUE(Clock().ActiveSelf());
    Seconds(6);
    EXPECT_TRUE(game.Shows("Take the ladder")) << "the first timer would have run out by now";
    // Eight and a half seconds since the resume: the new timer has run its full time from the
    // start and clears the choices itself.
    Seconds(2.5);
    EXPECT_FALSE(game.Shows("Take the ladder"));
    game.Await("Too late.");
}

// Each stage goes on from the run that the previous resume started, so the chapter is read once
// through with a relaunch at every view. The item, the picture and the choices are also acted on
// after coming back, as being visible does not prove that they still work.
TEST_F(Commands, LeavingAndResumingWhileEachViewIsUpBringsItBackToActOn) {
    Play("Evening, love.");
    LeaveAndResume("Evening, love.");
    EXPECT_TRUE(game.Shows("The Night Market")) << "the title";

    ReadTo("The numbers move.");
    LeaveAndResume("The numbers move.");
    EXPECT_FALSE(Visible("StatsNotification")) << "a notice never comes back";

    ReadTo("Tom nods slowly.");
    LeaveAndResume("Tom nods slowly.");
    EXPECT_TRUE(game.Shows("Tom will remember that.")) << "the plate";
    EXPECT_EQ(View<PlateUI>().icon->GetSprite(), View<PlateUI>().relationshipsIcon);

    ReadTo("Your phone buzzes.");
    LeaveAndResume("Your phone buzzes.");
    EXPECT_TRUE(game.Shows("Harbour wall, one hour.")) << "the phone";
    EXPECT_EQ(View<PhoneUI>().phone->GetSprite(), View<PhoneUI>().phoneDragon);

    ReadTo("A locket lies on the counter.");
    LeaveAndResume("Grandmother's Locket");
    game.Run("tap ItemView/accept");
    game.Frames(30);
    EXPECT_FALSE(Visible("ItemView"));

    ReadToView("Image");
    // The picture has no text to await, so the resume is recognised by the line printed before it.
    LeaveAndResume("A locket lies on the counter.");
    EXPECT_TRUE(Visible("Image")) << "the picture";
    game.Run("tap Image/closeButton");
    game.Await("The card has no words.");

    ReadTo("Tide Coin");
    // Steps off the first token before leaving. The resume must then show the second, and one more
    // step must give the third; a cursor that started over would give the feather again.
    game.Run("tap ItemView/rightButton");
    LeaveAndResume("Moonmoth Feather");
    game.Run("expect ItemView/rightButton");
    game.Run("tap ItemView/rightButton");
    EXPECT_TRUE(game.Shows("Rose Ribbon")) << "the carousel goes on from its cursor";
    game.Run("tap ItemView/accept");
    game.Await("You take the ribbon.");

    ReadTo("Leap the gap");
    LeaveAndResume("Leap the gap");
    EXPECT_TRUE(Clock().ActiveSelf());
    game.Run("tap \"Take the ladder\"");
    game.Await("You climb down.");
}

TEST_F(Commands, LeavingBetweenAnAcceptAndItsJumpResumesWithTheJumpAndLeavesNoItemsBehind) {
    ReadToCarousel();
    // No frames are waited for between the accept and leaving, unlike in the carousel test, so the
    // story is left while its jump is still pending.
    game.Run("tap ItemView/accept");
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/homeButton");
    game.Frames(10);
    EXPECT_TRUE(View<ItemViewUI>().activeItems.Empty()) << "leaving the story empties the carousel";
    EXPECT_FALSE(View<ItemViewUI>().activeItem.has_value());
    game.Run("tap StoryMenu/play");
    // The carousel was never stepped, so the accepted item is the first one, the Tide Coin.
    game.Await("You take the coin.");
    EXPECT_FALSE(Visible("ItemView"));
}

TEST_F(Commands, TheRelationshipsPopupListsTheCharactersMetWithTheirValuesFreshAtEachOpening) {
    auto rows = [] { return Find("StoryOverlay/RelationshipsPopup/card", "views").ChildCount(); };
    auto active = [](const std::string& name) { return Find("StoryOverlay", name).ActiveSelf(); };
    // Starts from a folded overlay panel: the eye button brings it out, and the popup is opened
    // from there. Callers tap the eye button again after closing the popup, or the next call would
    // begin from the wrong state.
    auto open = [&] {
        game.Run("tap StoryOverlay/eyeButton");
        game.Run("tap StoryOverlay/panel/relationshipsButton");
        game.Frames(2);
    };
    Play("Evening, love.");
    open();
    EXPECT_EQ(rows(), 0u) << "nobody has been introduced yet";
    EXPECT_TRUE(active("darkBackground"));
    auto& overlay = *Engine::World::Current().FindFirst<StoryOverlay>(true);
    EXPECT_EQ(overlay.relationshipsImage->GetSprite(), overlay.activeRelationships);
    game.Run("tap StoryOverlay/RelationshipsPopup");
    game.Frames(2);
    EXPECT_FALSE(active("darkBackground"));
    EXPECT_FALSE(active("RelationshipsPopup"));
    EXPECT_EQ(overlay.relationshipsImage->GetSprite(), overlay.inactiveRelationships)
        << "closed by its own control";

    game.Run("tap StoryOverlay/eyeButton");
    ReadTo("The numbers move.");
    // Opens twice because rows kept from the first opening would make the count two at the second.
    for (int opening = 0; opening < 2; ++opening) {
        open();
        ASSERT_EQ(rows(), 1u) << "opening " << opening;
        EXPECT_TRUE(game.Shows("20"));
        EXPECT_TRUE(game.Shows("-5"));
        auto& row = Find("StoryOverlay/RelationshipsPopup/card", "views").Child(0);
        auto* friendship = row.FindChild("friendshipBar")->Get<UI::Filler>();
        auto* love = row.FindChild("relationshipBar")->Get<UI::Filler>();
        // The handle's place is measured from the bar's middle, from -handleLength to
        // +handleLength, so a quarter of the way along is -L + 2L / 4 = -L / 2. The friendship of
        // 20 lies there, while the negative love value stays at the left end and does not run off
        // the bar.
        EXPECT_FLOAT_EQ(friendship->handle->Transform().AnchoredPosition().x, -friendship->handleLength / 2)
            << "a quarter along the bar";
        EXPECT_FLOAT_EQ(love->handle->Transform().AnchoredPosition().x, -love->handleLength)
            << "at the left end";
        game.Run("tap StoryOverlay/RelationshipsPopup");
        game.Frames(2);
        EXPECT_FALSE(active("RelationshipsPopup"));
        game.Run("tap StoryOverlay/eyeButton");
    }
}

// An id without an avatar (a content fault, or one kept from an older version) costs its own row only.
TEST(RelationshipsPopup, ACharacterWithoutAnAvatarIsLoggedAndTheOthersAreListed) {
    GameDrive game{{{"Story0", R"(@background Bar
@Introduce Hunter
@Introduce Ghost
@Introduce Tom
Tom: Evening.
@stop
)"}}};
    game.Launch();
    game.CloseDailyReward();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    game.State();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        game.Run("tap StoryOverlay/eyeButton");
        game.Run("tap StoryOverlay/panel/relationshipsButton");
        game.Frames(2);
        auto& views = Find("StoryOverlay/RelationshipsPopup/card", "views");
        // Three characters are introduced and the Ghost gets no row, which leaves two. The ASSERT
        // guards the loop below, which fetches both rows by index.
        ASSERT_EQ(views.ChildCount(), 2u);
        for (std::size_t row = 0; row < 2; ++row)
            EXPECT_NE(views.Child(row).Require<UI::RelationshipsView>().avatar->GetSprite(), nullptr);
        auto errors = game.State()["errors"];
        // Exactly one error is expected at the second opening as at the first, and it has to name
        // the character that was left out.
        ASSERT_EQ(errors.size(), 1u) << errors;
        EXPECT_NE(errors[0].get<std::string>().find("Ghost"), std::string::npos) << errors;
        game.Run("tap StoryOverlay/RelationshipsPopup");
        game.Frames(2);
        game.Run("tap StoryOverlay/eyeButton");
    }
}

TEST(Cast, EachCharacterOnStageShowsTheirOwnPicturesUnderTheirName) {
    // Hunter comes on with one appearance and changes to another, while Tom names none, so both
    // ways of putting a character on stage are read.
    GameDrive game{{{"Story0", R"(@background Bar
@character Hunter appearance:angry pos:0.3
@character Tom pos:0.7
Hunter: Name and business.
@character Hunter appearance:smile
Tom: Evening.
@stop
)"}}};
    game.Launch();
    game.CloseDailyReward();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Name and business.");
    EXPECT_TRUE(game.Shows("Hunter"));
    for (int i = 0; i < 10 && !game.Shows("Evening."); ++i) {
        // Run and not Try: no view stands in the way in this chapter, so every advance has to be
        // accepted.
        game.Run("advance");
        game.Frames(30);
    }
    auto state = game.State();
    EXPECT_TRUE(state["errors"].empty()) << state["errors"];
    EXPECT_TRUE(game.Shows("Tom"));
}

TEST(WardrobeCommands, AMissingViewOpensNothingAndAFaceWithoutAnEmotionFailsWhileTheStoryGoesOn) {
    GameDrive game{{{"Story0", R"(@background Bar
@character Maren pos:0.5
Maren: Good evening.
@OpenWardrobe nowhere
@ShowEmotion Maren
Maren: Still here.
@stop
)"}}};
    game.Launch();
    game.CloseDailyReward();
    // Set up before the chapter starts, so that an error from any of its lines would be counted.
    Testing::LogLines errors(Engine::LogLevel::Error);
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Good evening.");
    for (int i = 0; i < 10 && !game.Shows("Still here."); ++i) {
        game.Try("advance");
        game.Frames(30);
    }
    ASSERT_TRUE(game.Shows("Still here."));
    EXPECT_FALSE(Wardrobe::WardrobeController::Instance()->IsOpen());
    // Opening must fail before input is taken from the story, or the reader could not go on to the
    // next line.
    EXPECT_TRUE(Story::StoryEngine::GetService<Story::InputManager>().ProcessInput()) << "input stays on";
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_EQ(errors.Lines()[0], "Story0.story:4: Конфигурации наряда nowhere не существует");
    EXPECT_EQ(errors.Lines()[1].rfind("Story0.story:5: ", 0), 0u) << errors.Lines()[1];
}

TEST(ShippedChapters, ReadWithTheGameCommandsAndTheFirstStarts) {
    // Given no scripts of its own, the game runs the chapters it ships with.
    GameDrive game;
    game.Launch();
    game.CloseDailyReward();
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Rain has been falling on Saltmere");
    // Loaded inside the launched game, where the script service is up. Only the first chapter is
    // played, and just to its opening line; the loop checks that each script loads without
    // throwing, and one failure does not keep the others from being tried.
    auto& scripts = Story::StoryEngine::GetService<Story::ScriptManager>();
    for (auto name : {"Story0", "Story1", "Story2"})
        EXPECT_NO_THROW(scripts.LoadScript(name)) << name;
}
