// Every way into and out of the wardrobe, and every press of a Stars counter's plus, by taps in the
// real game: where each route ends (the menu, the game state, the wardrobe, the story kept or left).

#include "game/GameDrive.h"

#include "game/core/Localization.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/StorySelection.h"
#include "game/wardrobe/WardrobeController.h"
#include "game/wardrobe/WardrobeWidgets.h"

#include <gtest/gtest.h>

using namespace Verelta;
using Wardrobe::WardrobeController;

namespace {

/// Chapter 1 opens its outfits view, then offers a paid choice (c1_candle) beside a free one.
Testing::Scripts RouteChapters() {
    return {{"Story0", R"(@background Bar
@character Maren pos:0.5
Maren: Good evening.
@OpenWardrobe c1_outfits
Maren: Dressed for the night.
@choice "Say nothing and watch" id:c1_pocket goto:.end
@choice "Toast the Unseelie prince" id:c1_candle goto:.end
@stop
== end
Maren: Off we go.
@showUI FinishMenu
@stop
)"}};
}

/// Where a route leaves the game.
enum class End {
    LobbyWardrobe, ///< the wardrobe over the lobby, its tabs and close button shown
    StoryWardrobe, ///< the whole wardrobe over the story, tabs shown, no close button
    StoryView,     ///< a chapter's view over the story: no tabs, no close button
    LobbyMain,     ///< the wardrobe closed, the lobby's story page
    Store,         ///< the wardrobe closed, no story running, the lobby's store screen
    Story,         ///< the wardrobe closed, the story going on
};

struct Routes : ::testing::Test {
    Testing::GameDrive game{RouteChapters()};

    void SetUp() override { game.LaunchToLobby(); }

    static WardrobeController& Controller() { return *WardrobeController::Instance(); }
    static LobbyUI& Lobby() { return *LobbyUI::Instance(); }
    std::string GameState() { return game.State()["state"]; }

    // Where the routes start.
    void LobbyWardrobe() {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap Navigation/tabs/wardrobe");
        game.Frames(30); // the fade-in
    }
    void Play() {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap StoryMenu/play");
        game.Await("Good evening.");
    }
    /// The chapter's own wardrobe command.
    void StoryView() {
        Play();
        for (int i = 0; i < 5 && GameState() != "WardrobeFromStory"; ++i) {
            game.Run("advance");
            game.Frames(30);
        }
    }
    /// The story overlay's wardrobe button.
    void StoryWardrobe() {
        Play();
        game.Run("tap StoryOverlay/eyeButton");
        game.Run("tap StoryOverlay/panel/wardrobeButton");
        game.Frames(30);
    }
    /// The paid choice is offered, and with it the printer's Stars counter.
    void PaidChoice() {
        StoryView();
        game.Run("tap BottomPanel/applyButton");
        game.Await("Dressed for the night.");
        for (int i = 0; i < 5 && !game.Shows("Toast the Unseelie prince"); ++i) {
            game.Run("advance");
            game.Frames(30);
        }
    }

    // What the routes press.
    /// An outfit not owned is under the cursor, for a purse too light for it.
    void PriceyOutfit(bool fromLobby) {
        if (fromLobby) game.Run("tap BottomPanel/tabs/row/Outfit");
        game.Run("tap BottomPanel/next");
        Wallet::Instance()->Stars().SetCount(0);
    }
    void GoToStoreFromDialog(bool fromLobby) {
        PriceyOutfit(fromLobby);
        game.Run("tap BottomPanel/purchaseButton");
        game.Run("tap \"" + Localization::Get("submissionMenu_button_goToStore") + "\"");
    }
    void WardrobePlus(bool fromLobby) {
        PriceyOutfit(fromLobby);
        game.Run("tap Wardrobe/ui/StarsCounter/plusButton");
    }

    /// Whether a line of the chapter is on the screen.
    bool StoryShows() {
        for (auto* line : {"Good evening.", "Dressed for the night.", "Toast the Unseelie prince"})
            if (game.Shows(line)) return true;
        return false;
    }
    void ExpectEnd(End end) {
        game.Frames(60); // the fades and the return into the story
        bool open = end == End::LobbyWardrobe || end == End::StoryWardrobe || end == End::StoryView;
        EXPECT_EQ(Controller().IsOpen(), open);
        EXPECT_EQ(Controller().background->ActiveSelf(), open);
        switch (end) {
        case End::LobbyWardrobe:
            EXPECT_EQ(GameState(), "WardrobeFromMenu");
            game.Run("expect Wardrobe/ui/closeButton");
            game.Run("expect BottomPanel/tabs");
            break;
        case End::StoryWardrobe:
        case End::StoryView:
            EXPECT_EQ(GameState(), "WardrobeFromStory");
            game.Run("expect-no Wardrobe/ui/closeButton");
            EXPECT_EQ(Controller().navigationPanel->Owner().ActiveSelf(), end == End::StoryWardrobe);
            break;
        case End::LobbyMain:
            EXPECT_EQ(GameState(), "Lobby");
            EXPECT_EQ(Lobby().CurrentMenu(), &Lobby().GetStoryMenu()->Owner());
            game.Run("expect StoryMenu/play");
            break;
        case End::Store:
            EXPECT_EQ(GameState(), "Lobby");
            EXPECT_EQ(Lobby().CurrentMenu(), Lobby().storeMenu.Get());
            game.Run("expect ShopUI/starsSegment");
            EXPECT_FALSE(StoryShows()) << "the story is left";
            break;
        case End::Story:
            EXPECT_EQ(GameState(), "StoryPlaying");
            EXPECT_TRUE(StoryShows()) << "the story is kept";
            EXPECT_GT(Lobby().storyOverlay->canvasGroup().Alpha(), 0) << "the story's overlay is back";
            break;
        }
    }
};

struct Route {
    const char* name;
    void (*walk)(Routes&);
    End end;
    friend void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }
};

struct OpenAndClose : Routes, ::testing::WithParamInterface<Route> {};

const Route openAndClose[] = {
    {"LobbyToWardrobe", [](Routes& r) { r.LobbyWardrobe(); }, End::LobbyWardrobe},
    {"ApplyKeepsTheLobbysWardrobeOpen",
     [](Routes& r) {
         r.LobbyWardrobe();
         r.game.Run("tap BottomPanel/applyButton");
     },
     End::LobbyWardrobe},
    {"CloseButtonToLobby",
     [](Routes& r) {
         r.LobbyWardrobe();
         r.game.Run("tap Wardrobe/ui/closeButton");
     },
     End::LobbyMain},
    {"LobbyWardrobeDialogToStore",
     [](Routes& r) {
         r.LobbyWardrobe();
         r.GoToStoreFromDialog(true);
     },
     End::Store},
    {"LobbyWardrobePlusToStore",
     [](Routes& r) {
         r.LobbyWardrobe();
         r.WardrobePlus(true);
     },
     End::Store},
    {"StoryCommandToView", [](Routes& r) { r.StoryView(); }, End::StoryView},
    {"StoryOverlayButtonToWardrobe", [](Routes& r) { r.StoryWardrobe(); }, End::StoryWardrobe},
    {"ApplyFromViewIntoStory",
     [](Routes& r) {
         r.StoryView();
         r.game.Run("tap BottomPanel/applyButton");
     },
     End::Story},
    {"ApplyFromWholeWardrobeIntoStory",
     [](Routes& r) {
         r.StoryWardrobe();
         r.game.Run("tap BottomPanel/applyButton");
     },
     End::Story},
    {"StoryViewDialogToStore",
     [](Routes& r) {
         r.StoryView();
         r.GoToStoreFromDialog(false);
     },
     End::Store},
    {"StoryViewPlusToStore",
     [](Routes& r) {
         r.StoryView();
         r.WardrobePlus(false);
     },
     End::Store},
    {"StoryWardrobePlusToStore",
     [](Routes& r) {
         r.StoryWardrobe();
         r.WardrobePlus(true);
     },
     End::Store},
};

TEST_P(OpenAndClose, EndsWhereItsRowSays) {
    GetParam().walk(*this);
    ExpectEnd(GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Wardrobe, OpenAndClose, ::testing::ValuesIn(openAndClose),
                         [](const auto& info) { return std::string(info.param.name); });

/// A plus pressed in each game state; every press ends in the store, out of any story.
struct PlusPress {
    const char* name;
    void (*reach)(Routes&);
    const char* stateAtPress;
    const char* plus;
    friend void PrintTo(const PlusPress& press, std::ostream* out) { *out << press.name; }
};

struct Plus : Routes, ::testing::WithParamInterface<PlusPress> {};

const PlusPress plusPresses[] = {
    {"LobbyWardrobe",
     [](Routes& r) {
         r.LobbyWardrobe();
         r.PriceyOutfit(true);
     },
     "WardrobeFromMenu", "Wardrobe/ui/StarsCounter/plusButton"},
    {"StoryWardrobe",
     [](Routes& r) {
         r.StoryView();
         r.PriceyOutfit(false);
     },
     "WardrobeFromStory", "Wardrobe/ui/StarsCounter/plusButton"},
    {"StoryPrinter", [](Routes& r) { r.PaidChoice(); }, "StoryPlaying",
     "DialoguePanel/StarsCounter/plusButton"},
    {"LobbyStars", [](Routes&) {}, "Lobby", "CurrenciesPanel/stars/plus"},
    {"LobbyTickets", [](Routes&) {}, "Lobby", "CurrenciesPanel/tickets/plus"},
};

TEST_P(Plus, LeadsToTheStoreOutOfAnyStory) {
    GetParam().reach(*this);
    ASSERT_EQ(GameState(), GetParam().stateAtPress);
    game.Run(std::string("tap ") + GetParam().plus);
    ExpectEnd(End::Store);
}

INSTANTIATE_TEST_SUITE_P(Wardrobe, Plus, ::testing::ValuesIn(plusPresses),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
