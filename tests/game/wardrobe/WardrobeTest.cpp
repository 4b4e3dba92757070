// The wardrobe in the real game: from the lobby by taps, from a story through the controller, what
// the record keeps across a kill, what the heroine wears in the story, and the restart rollback.

#include "game/GameDrive.h"

#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/core/SaveLoadData.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/EngineServices.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/wardrobe/WardrobeController.h"
#include "game/wardrobe/WardrobeWidgets.h"

#include "story/actors/Characters.h"
#include "story/services/StoryEngine.h"

#include <gtest/gtest.h>

using namespace Verelta;
using namespace Verelta::Wardrobe;
using Mode = WardrobeSelectionMode;

namespace {

/// Chapter 1 shows the heroine, opens its outfits view, then a smile; chapter 2 ends at once.
Testing::Scripts DressingChapters() {
    // The spoken lines serve as markers: tests wait for them by their exact text, and Heroine()
    // looks the actor up as Maren. Changing a line or the name here means changing the tests that
    // use it.
    return {{"Story0", R"(@background Bar
@character Maren pos:0.5
Maren: Good evening.
@OpenWardrobe c1_outfits
Maren: Dressed for the night.
@ShowEmotion Maren.smile
Maren: Off we go.
@showUI FinishMenu
@stop
)"},
            {"Story1", R"(@background Harbour
@character Maren pos:0.5
Maren: The tide is out.
@showUI FinishMenu
@stop
)"}};
}

// Each test starts in a freshly launched lobby with the daily reward closed. Buttons are mostly
// tapped through driver commands, while the controller is called directly where a test needs a
// state or a timing that taps would not give.
struct WardrobeRun : ::testing::Test {
    Testing::GameDrive game{DressingChapters()};
    // Set again by each Launch(), because a menu pointer taken before a relaunch belongs to the
    // run that ended. Tests compare it with CurrentMenu() to tell that the store is open.
    Engine::Object* store = nullptr;

    void SetUp() override { Launch(); }
    void Launch() {
        game.Launch();
        // The reward must be gone before a test taps the lobby beneath it.
        game.CloseDailyReward();
        store = LobbyUI::Instance()->storeMenu.Get();
    }
    // The text is passed to the driver as a command. With "quit" the game ends in the regular way;
    // with "kill" only what was already written can be found by the next launch.
    void Relaunch(const char* how = "quit") {
        game.Run(how);
        Launch();
    }
    // This accessor and the two below fetch their object at each call, so they stay usable after
    // Relaunch(), unlike a reference a test has stored.
    static WardrobeController& Controller() { return *WardrobeController::Instance(); }
    static CharacterModel& Character() { return *Controller().Character(); }
    static Stars& StarsCount() { return Wallet::Instance()->Stars(); }
    // Reads the stored record instead of the controller's memory. Null is the fallback, so
    // Record().is_null() means that no wardrobe save has happened yet.
    static nlohmann::json Record() {
        return SaveLoadData::Instance()->Load("wardrobe_current_id", nlohmann::json());
    }
    /// The story page's wardrobe tab.
    void OpenFromLobby() {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap Navigation/tabs/wardrobe");
        game.Frames(30); // the fade-in
    }
    void Tab(const std::string& mode) { game.Run("tap BottomPanel/tabs/row/" + mode); }
    std::string ItemShown() { return Controller().selector->itemName->Text(); }
    void Play(const std::string& firstText) {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap StoryMenu/play");
        game.Await(firstText);
    }
    // Needs a story in which Maren is already on the scene, as the actor is dereferenced at once.
    // An actor that is not layered makes the reference cast throw.
    static Story::LayeredCharacter& Heroine() {
        auto* actor = Story::StoryEngine::GetService<CustomCharacterManager>().GetActor("Maren");
        return dynamic_cast<Story::LayeredCharacter&>(*actor);
    }
    /// From the first line to the open wardrobe of chapter 1.
    void PlayToWardrobe() {
        Play("Good evening.");
        // Stops as soon as the state changes, so no further advance reaches the open wardrobe. The
        // 30 frames let each tap take effect before the state is read again, and five tries bound
        // the wait.
        for (int i = 0; i < 5 && game.State()["state"] != "WardrobeFromStory"; ++i) {
            game.Run("advance");
            game.Frames(30);
        }
        ASSERT_EQ(game.State()["state"], "WardrobeFromStory");
    }
    /// What the story page does before it opens.
    void SetUpWardrobe() {
        // For tests that work on the wardrobe's data without opening a page. Two frames must be
        // enough for the set-up to complete; otherwise the steps after it would run on half-loaded
        // data.
        auto setUp = Controller().Initialize();
        game.Frames(2);
        ASSERT_TRUE(setUp.IsCompleted());
    }
    void GoHome() {
        game.Run("tap StoryOverlay/eyeButton");
        game.Run("tap StoryOverlay/panel/homeButton");
        game.Frames(10);
    }
};

} // namespace

TEST_F(WardrobeRun, FromTheLobbyABoughtLookIsKeptThroughAKillAndWornInTheStory) {
    OpenFromLobby();
    EXPECT_EQ(game.State()["state"], "WardrobeFromMenu");
    Tab("Outfit");
    // Item 0 of the group is the one worn at the start, which is why it can be applied and no
    // price or Stars are shown.
    EXPECT_EQ(ItemShown(), "Rain Coat");
    game.Run("expect BottomPanel/applyButton");
    game.Run("expect-no StarsCounter");
    game.Run("tap BottomPanel/next");
    EXPECT_EQ(ItemShown(), "Teal Bar Dress");
    game.Run("expect-no BottomPanel/applyButton");
    game.Run("expect StarsCounter");
    EXPECT_TRUE(game.Shows("20")) << "the price on the buy button";

    // The balance equals the price, the smallest that can pay: 20 - 20 = 0. A check demanding more
    // than the price would refuse here.
    StarsCount().SetCount(20);
    game.Run("tap BottomPanel/purchaseButton");
    EXPECT_EQ(StarsCount().Count(), 0) << "exactly the price leaves nothing";
    EXPECT_EQ(Record()["purchasedItems"], nlohmann::json({"outfit_1"}));
    EXPECT_EQ(Record()["dressing"]["Outfit"], 1) << "buying saves the look as it stands";
    game.Run("expect BottomPanel/applyButton");
    // The default of true makes a reply without "ok" count as a successful tap, so the expectation
    // fails instead of passing on an incomplete answer.
    EXPECT_FALSE(game.Try("tap BottomPanel/purchaseButton").value("ok", true)) << "no buying twice";
    game.Run("tap BottomPanel/applyButton");
    EXPECT_EQ(game.State()["state"], "WardrobeFromMenu") << "apply keeps the lobby's wardrobe open";
    // The story's variables hold text, hence "1" here, where the record's dressing holds the
    // number 1.
    EXPECT_EQ(game.State()["variables"]["Outfit"], "1");

    game.Run("tap Wardrobe/ui/closeButton");
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_EQ(LobbyUI::Instance()->CurrentMenu(), &LobbyUI::Instance()->GetStoryMenu()->Owner());

    // A kill gives the game no chance to save on its way out, so the look found below must have
    // been written by the purchase or the apply.
    Relaunch("kill");
    Play("Good evening.");
    EXPECT_EQ(game.State()["variables"]["Outfit"], "1");
    EXPECT_TRUE(Heroine().IsLayerShown("look/outfit_1")) << "a new chapter shows her as the wardrobe has her";
    // One outfit has a front and a back layer, and both have to follow the same item.
    EXPECT_TRUE(Heroine().IsLayerShown("lookBack/outfit_1"));
    EXPECT_FALSE(Heroine().IsLayerShown("look/outfit_0"));
}

// The reset happens within one run, with no relaunch after it, so the ownership held in memory has
// to go as well as the stored one.
TEST_F(WardrobeRun, TheFullResetTakesBackWhatThisRunBought) {
    OpenFromLobby();
    Tab("Outfit");
    game.Run("tap BottomPanel/next");
    StarsCount().SetCount(20);
    game.Run("tap BottomPanel/purchaseButton");
    game.Run("tap Wardrobe/ui/closeButton");
    // Lets the wardrobe finish fading out, so that the reset and the next opening do not fall into
    // the closing.
    game.Frames(30);
    Controller().ResetAll();
    game.Run("tap Navigation/tabs/wardrobe");
    game.Frames(30);
    Tab("Outfit");
    game.Run("tap BottomPanel/next");
    EXPECT_EQ(ItemShown(), "Teal Bar Dress");
    game.Run("expect BottomPanel/purchaseButton");
    game.Run("expect-no BottomPanel/applyButton");
}

TEST_F(WardrobeRun, TooFewStarsOfferTheStoreAndChargeNothing) {
    OpenFromLobby();
    Tab("Outfit");
    game.Run("tap BottomPanel/next");
    // The second step reaches item 2, whose price of 45 has to exceed the Stars a new run starts
    // with; a larger starting balance would turn this into a purchase.
    game.Run("tap BottomPanel/next");
    EXPECT_EQ(Character().CurrentItemPrice(), 45);
    int before = StarsCount().Count();
    game.Run("tap BottomPanel/purchaseButton");
    EXPECT_EQ(StarsCount().Count(), before);
    EXPECT_TRUE(Record().is_null()) << "nothing is written";
    // The label is taken from the localization, so the tap works whatever language the game starts
    // in.
    game.Run("tap \"" + Localization::Get("submissionMenu_button_goToStore") + "\"");
    game.Frames(2);
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_EQ(LobbyUI::Instance()->CurrentMenu(), store);
}

TEST_F(WardrobeRun, ReopeningShowsTheEquippedItemUnderTheCursorAndTheFirstTab) {
    OpenFromLobby();
    Tab("Outfit");
    game.Run("tap BottomPanel/next");
    EXPECT_EQ(ItemShown(), "Teal Bar Dress");
    game.Run("tap Wardrobe/ui/closeButton");
    game.Frames(30); // the fade-out

    game.Run("tap Navigation/tabs/wardrobe");
    game.Frames(30);
    EXPECT_EQ(Controller().navigationPanel->SelectionMode(), Mode::Race) << "the first tab at every opening";
    Tab("Outfit");
    EXPECT_EQ(ItemShown(), "Rain Coat") << "not the dress previewed before";
    int before = StarsCount().Count();
    // Called directly because the panel offers no purchase for an owned item. The controller
    // itself must refuse, without relying on the hidden button.
    Controller().TryPurchaseItem();
    EXPECT_EQ(StarsCount().Count(), before) << "an owned item is never charged for";
    // Previewing, closing and the refused purchase all leave the record unwritten.
    EXPECT_TRUE(Record().is_null());
}

TEST_F(WardrobeRun, ApplyingInAnotherTabPutsAPreviewedItemBackToTheOneKept) {
    OpenFromLobby();
    Tab("Outfit");
    game.Run("tap BottomPanel/next");
    ASSERT_EQ(ItemShown(), "Teal Bar Dress");
    Tab("Race");
    // Apply saves the whole dressing, not just the open tab. The dress is at index 1 but not
    // owned, so Outfit is stored as 0, the item kept before the preview.
    game.Run("tap BottomPanel/applyButton");
    EXPECT_EQ(Record()["dressing"]["Outfit"], 0);
    // The layers are checked as well as the record, since a preview changes which layer is active
    // without changing what is owned.
    auto& outfits = Character().GetGroup(Mode::Outfit);
    EXPECT_FALSE(outfits.GetLayer(1).Owner().ActiveSelf()) << "she shows the look that was kept";
    Tab("Outfit");
    EXPECT_EQ(ItemShown(), "Rain Coat");
    EXPECT_TRUE(outfits.GetLayer(0).Owner().ActiveSelf());
    EXPECT_FALSE(outfits.GetLayer(1).Owner().ActiveSelf()) << "one outfit at a time";
}

TEST_F(WardrobeRun, StepsSkipHiddenItemsUntilAStoryUnlocksThemAndWrapAround) {
    OpenFromLobby();
    Tab("Hairstyle");
    std::vector<std::string> names;
    // From item 0 the three steps go 1, 2, 0, so the last name is the starting item and proves the
    // wrap forward.
    for (int i = 0; i < 3; ++i) {
        game.Run("tap BottomPanel/next");
        names.push_back(ItemShown());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sailor's Braid", "Short Bob", "Auburn Waves"}));
    game.Run("tap BottomPanel/previous");
    EXPECT_EQ(ItemShown(), "Short Bob") << "back wraps to the last";

    Tab("Race");
    // With item 2 hidden the steps go 0, 1, 0. Once it is unlocked below, the same two steps go 0,
    // 1, 2.
    game.Run("tap BottomPanel/next");
    game.Run("tap BottomPanel/next");
    EXPECT_EQ(ItemShown(), "Human") << "the hidden Unseelie is skipped";
    // The key joins the group and the item's index; the value names the chapter that unlocked it,
    // story first and chapter last. The selector sees the new entry without the wardrobe being
    // reopened.
    Controller().UnlockedItems()["race_2"] = StoryData(0, 0, 1);
    game.Run("tap BottomPanel/next");
    game.Run("tap BottomPanel/next");
    EXPECT_EQ(ItemShown(), "Unseelie");
}

TEST_F(WardrobeRun, AStoryViewLimitsTheWardrobeStoresItsUnlocksAndApplyReturnsIntoTheStory) {
    // Has to exist before the wardrobe closes, as the count further down needs the line logged at
    // that moment.
    Testing::LogLines info(Engine::LogLevel::Info);
    PlayToWardrobe();
    EXPECT_FALSE(Controller().navigationPanel->Owner().ActiveSelf()) << "no tabs in a chapter's view";
    game.Run("expect-no Wardrobe/ui/closeButton");
    auto unlocked = Record()["unlockedItems"];
    EXPECT_EQ(unlocked.size(), 2u) << "the unlocks are stored as they happen";
    EXPECT_EQ(unlocked["outfit_1"]["chapter"], 0);

    EXPECT_EQ(ItemShown(), "Rain Coat");
    Controller().selector->ChangeItem(Step::Next);
    EXPECT_EQ(ItemShown(), "Teal Bar Dress");
    Controller().selector->ChangeItem(Step::Next);
    EXPECT_EQ(ItemShown(), "Rain Coat") << "only the view's two items";
    // The steps so far went 0, 1, 0; this one returns to item 1, so that the purchase is made on
    // the dress and not on the owned coat.
    Controller().selector->ChangeItem(Step::Next);
    Controller().TryPurchaseItem();
    ASSERT_TRUE(Character().CurrentLayer().IsOwned());

    // Two applies and a close in the same frame stand for a player tapping on during the fade.
    // Only the first may close the wardrobe, which the count of log lines below confirms.
    Controller().selector->ClickApply();
    Controller().selector->ClickApply();
    Controller().Close(false);
    game.Frames(1);
    EXPECT_EQ(game.State()["state"], "WardrobeFromStory") << "input and the state come back a moment later";
    game.Await("Dressed for the night.");
    game.Frames(20);
    EXPECT_EQ(game.State()["state"], "StoryPlaying");
    // The game logs this text, Russian for "Close the wardrobe", at each closing. Matching the
    // start alone ignores whatever follows it on the line.
    EXPECT_EQ(std::count_if(info.Lines().begin(), info.Lines().end(),
                            [](auto& line) { return line.starts_with("Закрыть гардероб"); }),
              1)
        << "taps during the fade-out find the wardrobe closed";
    game.Frames(30);
    EXPECT_TRUE(Heroine().IsLayerShown("look/outfit_1"));
    EXPECT_TRUE(LobbyUI::Instance()->storyOverlay->canvasGroup().Alpha() > 0) << "the overlay is back";

    // The emotion's layer lies beneath the race's, so the path depends on the race worn, here
    // still 0. It shows that emotions go on working after the outfit was changed.
    for (int i = 0; i < 5 && !Heroine().IsLayerShown("person/race_0/emotions/smile"); ++i) {
        game.Run("advance");
        game.Frames(30);
    }
    EXPECT_TRUE(Heroine().IsLayerShown("person/race_0/emotions/smile"));
}

TEST_F(WardrobeRun, PlusInAStoryWardrobeLeavesTheStoryForTheStoreOnce) {
    PlayToWardrobe();
    // Moves to the dress, which is not owned: the Stars counter and its plus button are shown for
    // an item with a price to pay.
    Controller().selector->ChangeItem(Step::Next);
    game.Run("expect StarsCounter");
    // Two taps in quick succession must lead to one exit; a second one would act on a story
    // already being left.
    game.DoubleTap("Wardrobe/ui/StarsCounter/plusButton");
    game.Frames(60);
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_EQ(LobbyUI::Instance()->CurrentMenu(), store);
    EXPECT_FALSE(game.Shows("Good evening."));
}

TEST_F(WardrobeRun, ClosingIntoAFinishedChapterLeavesTheOverlayHidden) {
    PlayToWardrobe();
    // Sets up by hand the state of a chapter that ended while the wardrobe was open. Closing
    // usually brings the overlay back, but here it has to stay at alpha 0.
    StoryController::Instance()->CurrentStory().SetIsChapterComplete(true);
    LobbyUI::Instance()->ToggleStoryOverlay(false);
    Controller().selector->ClickApply();
    game.Frames(30);
    EXPECT_EQ(LobbyUI::Instance()->storyOverlay->canvasGroup().Alpha(), 0);
}

TEST_F(WardrobeRun, AResumeTakesTheDressingVariablesFromTheWardrobeNotTheSlot) {
    Play("Good evening.");
    GoHome();
    // Makes sure that the run began with race 0, so that the 1 found after the resume can only
    // come from the save below.
    ASSERT_EQ(game.State()["variables"]["Race"], "0");
    // The numbers stand for Race, Hairstyle, Outfit and Accessories, in that order. They are saved
    // after the story was left, so the slot still holds the older values.
    Controller().Data()->Save(DressingData(1, 2, 0, 1), Controller().PurchasedItems(),
                              Controller().UnlockedItems());
    game.Run("tap StoryMenu/play");
    game.Await("Good evening.");
    auto variables = game.State()["variables"];
    EXPECT_EQ(variables["Race"], "1");
    EXPECT_EQ(variables["Hairstyle"], "2");
    EXPECT_EQ(variables["Accessories"], "1");
    game.Frames(30);
    EXPECT_TRUE(Heroine().IsLayerShown("person/race_1"));
    // The race changes the ears along with the body, so both layers are checked.
    EXPECT_TRUE(Heroine().IsLayerShown("ears/race_1"));
    EXPECT_TRUE(Heroine().IsLayerShown("hairBack/hairstyle_2"));
}

TEST_F(WardrobeRun, AFinishedChaptersDressingIsStoredAndARestartReturnsToIt) {
    SetUpWardrobe();
    // Valid for this launch only; after the relaunch the data is fetched from the controller
    // again.
    auto& data = *Controller().Data();
    // outfit_3 belongs to chapter 1 of story 0, the one restarted below, and race_2 to story 1.
    // That difference decides which unlock the restart removes.
    Controller().UnlockedItems() = {{"outfit_3", StoryData(0, 0, 1)}, {"race_2", StoryData(1, 0, 4)}};
    data.Save(DressingData(2, 0, 3, 1), Controller().PurchasedItems(), Controller().UnlockedItems());
    Controller().SaveStoryDressing(StoryData(0, 0, 0));
    data.Save(DressingData(1, 1, 1, 1), Controller().PurchasedItems(), Controller().UnlockedItems());
    // The same chapter is stored a second time, so this replaces the first snapshot. Had the first
    // been kept, the restart below would bring back 2, 0, 3, 1.
    Controller().SaveStoryDressing(StoryData(0, 0, 0));
    Relaunch("kill");

    SetUpWardrobe();
    ASSERT_EQ(Controller().Data()->storyDressing.size(), 1u) << "one snapshot a chapter, the later one";
    // Restarting chapter 1 looks up the snapshot of chapter 0, the state in which the player first
    // entered chapter 1.
    Controller().OnChapterRestart(StoryData(0, 0, 1));
    EXPECT_EQ(Controller().Data()->LastDressing(), DressingData(1, 1, 1, 1));
    Relaunch("kill");

    auto record = Record();
    EXPECT_EQ(record["dressing"],
              nlohmann::json({{"Race", 1}, {"Hairstyle", 1}, {"Outfit", 1}, {"Accessories", 1}}));
    EXPECT_FALSE(record["unlockedItems"].contains("outfit_3")) << "unlocked in the restarted chapter";
    EXPECT_TRUE(record["unlockedItems"].contains("race_2")) << "another story's unlock stays";
    SetUpWardrobe();
    EXPECT_EQ(game.State()["variables"]["Outfit"], "1");

    // The first chapter has none before it, so the look returns to the default dressing, 0 in each
    // group, and no snapshot is needed.
    Controller().OnChapterRestart(StoryData(0, 0, 0));
    EXPECT_EQ(Controller().Data()->LastDressing(), DressingData());
    EXPECT_EQ(Record()["dressing"]["Race"], 0) << "written at once";
    EXPECT_EQ(game.State()["variables"]["Accessories"], "0");
}

TEST_F(WardrobeRun, ARestartWithoutThePreviousSnapshotKeepsTheLook) {
    Testing::LogLines errors(Engine::LogLevel::Error);
    SetUpWardrobe();
    Controller().Data()->Save(DressingData(1, 0, 0, 0), {}, {});
    // Chapter 2 needs the snapshot of chapter 1, and none is stored. The restart logs this and
    // leaves the dressing as it was saved.
    Controller().OnChapterRestart(StoryData(0, 0, 2));
    EXPECT_EQ(Controller().Data()->LastDressing(), DressingData(1, 0, 0, 0));
    EXPECT_NE(std::find(errors.Lines().begin(), errors.Lines().end(),
                        "Can't find data for prev.story. Total size: 0"),
              errors.Lines().end());
}

TEST_F(WardrobeRun, ARollbackToAnItemTheHeroineLacksIsLoggedAndWearsTheFirst) {
    // Opening the wardrobe once brings up the character whose groups the rollback dresses; it can
    // be closed again before the restart.
    OpenFromLobby();
    game.Run("tap Wardrobe/ui/closeButton");
    Testing::LogLines errors(Engine::LogLevel::Error);
    // Plants a snapshot with outfit 9, an index for which the group has no layer. The restart has
    // to log the miss and fall back to item 0.
    Controller().Data()->storyDressing[StoryData(0, 0, 0)] = DressingData(0, 0, 9, 0);
    Controller().OnChapterRestart(StoryData(0, 0, 1));
    EXPECT_EQ(Character().GetGroup(Mode::Outfit).OwnedId(), 0);
    EXPECT_NE(std::find(errors.Lines().begin(), errors.Lines().end(), "У группы нет слоя с id 9"),
              errors.Lines().end());
}

TEST_F(WardrobeRun, TheBottomPanelAlwaysReturnsToItsRestingHeight) {
    OpenFromLobby();
    auto& panel = *Controller().selector->bottomPanel;
    // Read before any movement. The last check compares exactly, so the panel must land on this
    // very height and not merely near it.
    float resting = panel.Transform().AnchoredPosition().y;
    panel.SwitchBottomPanelState();
    game.Frames(20);
    panel.SwitchBottomPanelState(); // during the move: the hide starts again from where it stands
    game.Run("wait 1.5");
    EXPECT_EQ(panel.State(), BottomPanelState::Hidden);
    EXPECT_EQ(panel.hideButton->Transform().LocalScale().y, -1);
    // Only now, with the panel at rest in the hidden state, does a switch bring it back up.
    panel.SwitchBottomPanelState();
    game.Run("wait 1.5");
    EXPECT_EQ(panel.State(), BottomPanelState::Shown);
    EXPECT_EQ(panel.Transform().AnchoredPosition().y, resting);
}

TEST_F(WardrobeRun, IntroductionsAreStoredAsTheyGrow) {
    auto& introduced = *CharactersIntroductor::Instance();
    introduced.Add("Tom");
    // The repeated name must not be stored twice; the characters are kept as a set.
    introduced.Add("Tom");
    Relaunch("kill");
    // Added in a later run than Tom, so finding both afterwards shows that the stored set is
    // loaded and extended, not overwritten.
    CharactersIntroductor::Instance()->Add("Hunter");
    Relaunch("kill");
    EXPECT_EQ(CharactersIntroductor::Instance()->Characters(), (std::set<std::string>{"Hunter", "Tom"}));
    CharactersIntroductor::Instance()->ResetAll();
    Relaunch();
    EXPECT_TRUE(CharactersIntroductor::Instance()->Characters().empty());
}

TEST_F(WardrobeRun, EveryChaptersViewNamesItemsOfItsGroupAndOffersOneForFree) {
    auto& items = Configs::Instance()->wardrobeConfig;
    int views = 0;
    for (auto& story : StoryController::Instance()->Config().Stories())
        for (auto& book : story.Books())
            for (auto& chapter : book.chapters)
                for (auto& view : chapter.wardrobeViews) {
                    ++views;
                    auto group = items.Group(view.ExclusiveLayers().mode);
                    // Begins at false for each view and is set by any item priced 0, so a view
                    // that lists no items fails as well.
                    bool free = false;
                    for (auto& id : view.ExclusiveLayers().layers) {
                        auto key = ItemKey(view.ExclusiveLayers().mode, id);
                        auto found = std::find_if(group.begin(), group.end(),
                                                  [&](auto& item) { return item.key == key; });
                        ASSERT_NE(found, group.end()) << view.Id() << " names " << key;
                        free |= found->price == 0;
                    }
                    EXPECT_TRUE(free) << view.Id();
                }
    // Without this the test would pass on a config that has no views, as the loops would check
    // nothing.
    EXPECT_GT(views, 0);
}

TEST_F(WardrobeRun, TheRestartListRollsTheLookBackToTheChapterBeforeAndTheStoryShowsIt) {
    // Opening the story's page sets the wardrobe up, which the data used next depends on.
    game.Run("tap StoryPreviewUI/card/playButton");
    auto& data = *Controller().Data();
    data.Save(DressingData(1, 0, 2, 0), Controller().PurchasedItems(), Controller().UnlockedItems());
    Controller().SaveStoryDressing(StoryData(0, 0, 0));
    data.Save(DressingData(2, 2, 3, 1), Controller().PurchasedItems(), Controller().UnlockedItems());
    StoryController::Instance()->CurrentStory().SetPassedChaptersCount(2);
    // The page is left and opened again so that the restart list is reached with the new count of
    // passed chapters.
    game.Run("tap Navigation/tabs/main");
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap Navigation/tabs/restart");
    game.Frames(1);
    // The button counts chapters from 1, so chapter2 is index 1 and the rollback uses the snapshot
    // stored for index 0.
    game.Run("tap chapter2/restartButton");
    game.Run("tap SubmissionMenu/panel/accept");
    // The look is already rolled back once the restart is accepted, before the chapter's first
    // line appears, so the story starts with it.
    EXPECT_EQ(data.LastDressing(), DressingData(1, 0, 2, 0));
    game.Await("The tide is out.");
    game.Frames(30);
    EXPECT_TRUE(Heroine().IsLayerShown("person/race_1"));
    EXPECT_TRUE(Heroine().IsLayerShown("look/outfit_2"));
}

TEST_F(WardrobeRun, TheOverlaysWardrobeButtonOpensTheWholeWardrobeOverTheStory) {
    Play("Good evening.");
    game.Run("tap StoryOverlay/eyeButton");
    game.Run("tap StoryOverlay/panel/wardrobeButton");
    game.Frames(30);
    EXPECT_EQ(game.State()["state"], "WardrobeFromStory");
    EXPECT_TRUE(Controller().navigationPanel->Owner().ActiveSelf()) << "every group, with its tabs";
    game.Run("tap BottomPanel/tabs/row/Hairstyle");
    game.Run("tap BottomPanel/next");
    // Apply closes the wardrobe here, as it was opened over a story; opened from the lobby it
    // would stay. The story then goes on at the line it was left on.
    game.Run("tap BottomPanel/applyButton");
    game.Frames(30);
    EXPECT_EQ(game.State()["state"], "StoryPlaying");
    EXPECT_TRUE(Heroine().IsLayerShown("hair/hairstyle_1"));
    EXPECT_TRUE(game.Shows("Good evening."));
}
