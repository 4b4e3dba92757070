// The lobby of the real game: its menus, the navigation bar's two sets of tabs, the carousel and the
// story page's play rule.

#include "game/GameDrive.h"

#include "game/core/Localization.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

// Hands out the first story's model by reference, so what a test changes in it is what the running
// game reads. It needs a launched game.
StoryConfig& Bell() { return StoryController::Instance()->Config().GetModel(0); }

// Launches the game before each test and keeps its lobby and navigation bar at hand. The overrides
// go in through the constructor because the game is built with them, before SetUp launches it.
struct Lobby : ::testing::Test {
    explicit Lobby(nlohmann::json overrides = nlohmann::json::object()) : game({}, overrides) {}
    Testing::GameDrive game;
    LobbyUI* lobby = nullptr;
    Navigation* navigation = nullptr;

    void SetUp() override {
        game.Launch();
        lobby = LobbyUI::Instance();
        navigation = lobby->GetNavigation();
    }
    /// A menu of the test's own, hidden until the lobby shows it.
    Engine::Object& Menu(const std::string& name) {
        auto& menu = lobby->Owner().AddChild(name);
        // Starting hidden makes a later ActiveSelf proof that the lobby showed it.
        menu.SetActive(false);
        return menu;
    }
    // Looks at the whole hierarchy, so a tab under a hidden parent counts as not shown even if it
    // is active itself.
    bool Shows(NavigationPanelButton& tab) { return tab.Owner().ActiveInHierarchy(); }
    // Holds the tabs of both sets, shown or not. The order here is also the order of the names
    // that Bright returns.
    std::vector<NavigationPanelButton*> Tabs() const {
        return {navigation->main.Get(),  navigation->settings.Get(), navigation->shop.Get(),
                navigation->stars.Get(), navigation->restart.Get(),  navigation->wardrobe.Get()};
    }
    // Returns the sprite pointer itself, so comparisons ask whether it is the same sprite object,
    // not an equal picture.
    static const std::shared_ptr<Engine::Sprite>& Look(NavigationPanelButton& tab) {
        return tab.image->GetSprite();
    }
    /// The tabs, shown or not, whose icon is the bright one.
    std::vector<std::string> Bright() const {
        std::vector<std::string> names;
        for (auto* tab : Tabs())
            if (Look(*tab) == tab->active) names.push_back(tab->Owner().Name());
        return names;
    }
};

/// A build for internal review, which plays stories still in development.
struct DevelopmentLobby : Lobby {
    DevelopmentLobby()
        : Lobby({{"GlobalSettings", {{"releaseBuild", false}, {"runStoriesInDevelopment", true}}}}) {}
};

} // namespace

TEST_F(Lobby, AStoryPageBringsItsSetOfTabsAndHomeTheOther) {
    EXPECT_TRUE(Shows(*navigation->settings) && Shows(*navigation->shop));
    EXPECT_FALSE(Shows(*navigation->restart) || Shows(*navigation->wardrobe));
    game.Run("tap StoryPreviewUI/card/playButton");
    EXPECT_TRUE(Shows(*navigation->restart) && Shows(*navigation->wardrobe));
    EXPECT_FALSE(Shows(*navigation->settings) || Shows(*navigation->shop));
    // Restart and wardrobe take places 1 and 2 in the row, the same places that settings and shop
    // take back when home is tapped.
    EXPECT_EQ(navigation->restart->Owner().SiblingIndex(), 1);
    EXPECT_EQ(navigation->wardrobe->Owner().SiblingIndex(), 2);
    EXPECT_EQ(lobby->CurrentMenu(), &lobby->GetStoryMenu()->Owner());

    game.Run("tap Navigation/tabs/main");
    EXPECT_EQ(navigation->settings->Owner().SiblingIndex(), 1);
    EXPECT_EQ(navigation->shop->Owner().SiblingIndex(), 2);
    EXPECT_EQ(lobby->CurrentMenu(), lobby->mainMenu.Get());
    EXPECT_FALSE(lobby->GetStoryMenu()->Owner().ActiveSelf());
}

TEST_F(Lobby, EachTabHasABrightLookAndADimOneAndShowsTheOneAsked) {
    for (auto* tab : Tabs()) {
        SCOPED_TRACE(tab->Owner().Name());
        // Stops the test before the keys are read through a null sprite.
        ASSERT_TRUE(tab->active && tab->inactive);
        EXPECT_NE(tab->active->key, tab->inactive->key);
        // Has to come before the two calls below, which change the look that the launch left.
        EXPECT_EQ(Look(*tab), tab == navigation->main.Get() ? tab->active : tab->inactive)
            << "home is the chosen tab at first";
        tab->SetActive();
        EXPECT_EQ(Look(*tab), tab->active);
        tab->SetInactive();
        EXPECT_EQ(Look(*tab), tab->inactive);
    }
}

TEST_F(Lobby, TheStarsTabAnnouncesNothingAndOnlyLightsItsOwnIcon) {
    int switched = 0;
    Engine::ScopedConnection modes = navigation->OnModeSwitched.Connect([&](NavigationMode) { ++switched; });
    game.Frames(10);
    auto* before = navigation->ActiveNavButton();
    game.Run("tap Navigation/tabs/stars");
    EXPECT_EQ(switched, 0);
    // The highlight stays on home while the stars icon lights as well, so two icons are bright
    // until the next real switch.
    EXPECT_EQ(navigation->ActiveNavButton(), before);
    EXPECT_EQ(Bright(), (std::vector<std::string>{"main", "stars"}));
    game.Run("tap Navigation/tabs/shop");
    EXPECT_EQ(switched, 1);
    game.Frames(10);
    EXPECT_EQ(navigation->ActiveNavButton(), navigation->shop.Get());
    // The shop tab's switch dims both the home icon and the stars icon, which was lit without
    // being the highlighted tab.
    EXPECT_EQ(Bright(), std::vector<std::string>{"shop"});
}

// The ways to a menu that are no tap on its tab light the tab that the highlight goes to.
TEST_F(Lobby, TheBrightIconIsTheHighlightedTabsWhicheverWayTheBarGotThere) {
    game.CloseDailyReward();
    game.Run("tap stars/plus");
    EXPECT_EQ(lobby->CurrentMenu(), lobby->storeMenu.Get());
    EXPECT_EQ(Bright(), std::vector<std::string>{"shop"});
    // The wardrobe tab belongs to the story page's set, so the way to it leads from the store
    // through home and the play button.
    game.Run("tap Navigation/tabs/main");
    game.Run("tap StoryPreviewUI/card/playButton");
    auto openWardrobe = [&] {
        game.Run("tap Navigation/tabs/wardrobe");
        game.Frames(30);
        EXPECT_EQ(Bright(), std::vector<std::string>{"wardrobe"});
    };
    openWardrobe();
    game.Run("tap Wardrobe/ui/closeButton");
    game.Frames(30);
    // Closing the wardrobe hands the highlight to main, but the story page's set of tabs stays, so
    // the wardrobe can be opened again without another tap on play.
    EXPECT_EQ(Bright(), std::vector<std::string>{"main"});
    // A priced outfit shows the Stars, whose plus leads to the store.
    openWardrobe();
    game.Run("tap BottomPanel/tabs/row/Outfit");
    game.Run("tap BottomPanel/next");
    game.Run("tap Wardrobe/ui/StarsCounter/plusButton");
    game.Frames(30);
    EXPECT_EQ(lobby->CurrentMenu(), lobby->storeMenu.Get());
    EXPECT_EQ(Bright(), std::vector<std::string>{"shop"});
}

TEST_F(Lobby, EveryTabGoesThroughTheLobbysSwitchSoOneMenuShows) {
    auto& settings = Menu("settingsMenu");
    auto& store = Menu("storeMenu");
    // The lobby and the navigation bar each keep a pointer to the settings menu. Both must name
    // the same object, or the tab could show one menu while the lobby's switch hides another.
    lobby->settingsMenu = &settings;
    navigation->settingsMenu = &settings;
    lobby->storeMenu = &store;
    game.Run("tap Navigation/tabs/settings");
    EXPECT_TRUE(settings.ActiveSelf());
    EXPECT_FALSE(lobby->mainMenu->ActiveSelf());
    game.Run("tap Navigation/tabs/shop");
    EXPECT_TRUE(store.ActiveSelf());
    EXPECT_FALSE(settings.ActiveSelf()) << "the settings went when the store came";
    game.Run("tap Navigation/tabs/main");
    EXPECT_FALSE(store.ActiveSelf());
    EXPECT_TRUE(lobby->mainMenu->ActiveSelf());
}

TEST_F(Lobby, AnOverlayLeavesTheMenuUnderItAndTheNextSwitchHidesOnlyTheOverlay) {
    auto& restart = Menu("restartMenu");
    auto& other = Menu("other");
    game.Run("tap StoryPreviewUI/card/playButton");
    // With true the menu comes up as an overlay: it becomes the current menu, while the story page
    // under it stays active.
    lobby->SetCurrentMenu(&restart, true);
    auto& page = lobby->GetStoryMenu()->Owner();
    EXPECT_TRUE(restart.ActiveSelf() && page.ActiveSelf());
    // A plain switch hides the current menu, which is now the overlay. The page is no longer
    // current, so it stays up.
    lobby->SetCurrentMenu(&other, false);
    EXPECT_FALSE(restart.ActiveSelf());
    EXPECT_TRUE(page.ActiveSelf());
}

TEST_F(Lobby, SwipingTheCarouselSelectsTheNextStoryAndItsSynopsis) {
    game.Run("swipe CarouselPreview left");
    // Gives the carousel time to settle on the next card before the selection is read.
    game.Frames(60);
    EXPECT_EQ(StoryController::Instance()->CurrentStoryId(), 1);
    EXPECT_TRUE(game.Shows(StoryController::Instance()->Config().GetModel(1).Synopsis()));
}

TEST_F(Lobby, TheEyeOpensAndClosesTheStoryMenuAndHomeLeavesItClosed) {
    auto* overlay = Engine::World::Current().FindFirst<StoryOverlay>();
    ASSERT_NE(overlay, nullptr);
    overlay->OnEyeClicked();
    EXPECT_TRUE(overlay->IsShown() && overlay->panel->ActiveSelf());
    overlay->OnEyeClicked();
    EXPECT_FALSE(overlay->IsShown() || overlay->panel->ActiveSelf());
    // Opens the menu a second time, so that GoHome has something to close.
    overlay->OnEyeClicked();
    overlay->GoHome();
    EXPECT_FALSE(overlay->IsShown());
}

// Three states of one story: a released chapter plays, the same chapter does not while the current
// language is on its list of missing translations, and with four chapters passed there is no
// released one left to play.
TEST_F(Lobby, AReleasedChapterPlaysUnlessItLacksTheLanguageAndALaterOneIsComingSoon) {
    auto& chapter = Bell().books[0].chapters[0];
    game.Run("tap StoryPreviewUI/card/playButton");
    auto* page = lobby->GetStoryMenu();
    EXPECT_TRUE(page->CanPlayThisStory());
    // The edit goes straight into the model, and CanPlayThisStory gives the new answer at once,
    // without a redraw.
    chapter.unavilbleTranslations = {Settings::CurrentLanguage()};
    EXPECT_FALSE(page->CanPlayThisStory());
    chapter.unavilbleTranslations.clear();
    Bell().SetPassedChaptersCount(4);
    EXPECT_FALSE(page->CanPlayThisStory()) << "past the released chapters";
    // The page's texts and buttons do not follow a change in the model by themselves here; the
    // redraw brings up the notice and takes the play button away.
    page->UpdateView();
    EXPECT_TRUE(game.Shows(Localization::Get("storyMenu_chapterComingSoon")));
    game.Run("expect-no StoryMenu/play");
}

TEST_F(Lobby, AStoryInDevelopmentShowsItsCardWithoutTheWayToItsPage) {
    auto& cards = StoryController::Instance()->carouselPreview->Previews();
    // Guards the indexing below. The second story is the one in development, and the first serves
    // as the contrast.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(cards[1]->inDevelopingPanel->ActiveSelf());
    EXPECT_FALSE(cards[1]->playButton->Owner().ActiveSelf());
    EXPECT_FALSE(cards[0]->inDevelopingPanel->ActiveSelf());
}

// The same story and chapter states as in the release build, with other answers: the card of a
// story in development keeps its play button, and neither a missing translation nor the limit of
// released chapters stops play. What does stop it is the end of the written chapters.
TEST_F(DevelopmentLobby, AReviewBuildPlaysWhatIsWrittenButNotReleased) {
    auto& cards = StoryController::Instance()->carouselPreview->Previews();
    EXPECT_TRUE(cards[1]->playButton->Owner().ActiveSelf());
    game.Run("tap StoryPreviewUI/card/playButton");
    auto* page = lobby->GetStoryMenu();
    Bell().books[0].chapters[0].unavilbleTranslations = {Settings::CurrentLanguage()};
    EXPECT_TRUE(page->CanPlayThisStory()) << "an untranslated chapter plays in review";
    Bell().SetPassedChaptersCount(4);
    EXPECT_FALSE(page->CanPlayThisStory()) << "there is no fourth chapter at all";
    // With one chapter released and two passed, the next lies beyond the release but is written.
    // Passing four, as above, runs out of written chapters, so the count has to come down for this
    // check.
    Bell().availableChapters = 1;
    Bell().SetPassedChaptersCount(2);
    EXPECT_TRUE(page->CanPlayThisStory()) << "written, though not released";
}
