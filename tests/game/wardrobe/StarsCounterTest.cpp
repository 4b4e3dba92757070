// The Stars counter in the real lobby: it follows the wallet while it shows, and its plus leads to
// the store from the lobby and out of a running story.

#include "game/GameDrive.h"
#include "game/TestChapters.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/LobbyUI.h"
#include "game/wardrobe/WardrobeWidgets.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

struct Counter : ::testing::Test {
    Testing::GameDrive game{Testing::RoadChapters()};
    LobbyUI* lobby = nullptr;
    Engine::Object* store = nullptr;

    void SetUp() override {
        game.Launch();
        game.CloseDailyReward();
        lobby = LobbyUI::Instance();
        store = lobby->storeMenu.Get();
    }
    /// A counter on `parent`, in the top left corner.
    Wardrobe::StarsCounter& Place(Engine::Object& parent) {
        auto& counter = Scenes::BuildStarsCounter(parent, Widgets::At({0, 0}, {360, 120}, {40, 50}));
        game.Frames(1);
        return counter;
    }
    std::string Shown(Wardrobe::StarsCounter& counter) { return counter.starsCounter->Text(); }
};

} // namespace

TEST_F(Counter, ShowsTheStarsAndFollowsThemOnlyWhileEnabled) {
    auto& counter = Place(lobby->Owner());
    auto& stars = Wallet::Instance()->Stars();
    EXPECT_EQ(Shown(counter), std::to_string(stars.Count()));

    stars.Add(7);
    EXPECT_EQ(Shown(counter), std::to_string(stars.Count()));

    counter.Owner().SetActive(false);
    stars.Add(-3);
    EXPECT_NE(Shown(counter), std::to_string(stars.Count())) << "a hidden counter is not listening";
    counter.Owner().SetActive(true);
    EXPECT_EQ(Shown(counter), std::to_string(stars.Count())) << "shown again, it catches up at once";
}

TEST_F(Counter, PlusFromTheLobbyOpensTheStore) {
    Place(lobby->Owner());
    game.Run("tap StarsCounter/plusButton");
    game.Frames(2);
    EXPECT_EQ(lobby->CurrentMenu(), store);
    EXPECT_EQ(game.State()["state"], "Lobby");
}

TEST_F(Counter, PlusInARunningStoryLeavesItAndOpensTheStore) {
    game.Run("tap StoryPreviewUI/card/playButton");
    game.Run("tap StoryMenu/play");
    game.Await("Evening.");
    // Where the story's own counter sits: on a layer that stays over the story.
    Place(lobby->storyOverlay->Owner());
    game.Run("tap StarsCounter/plusButton");
    game.Frames(30);
    EXPECT_EQ(game.State()["state"], "Lobby");
    EXPECT_EQ(lobby->CurrentMenu(), store);
    EXPECT_FALSE(game.Shows("Evening."));
}
