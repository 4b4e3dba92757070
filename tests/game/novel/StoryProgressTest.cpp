/*
 * Launches the game and checks what it remembers of the player's place in a story and of the
 * choices taken. Two ways of counting meet here: the passed chapters count starts at 1, while
 * StoryData addresses chapters from 0. Stored state is checked by relaunching and asking the
 * controllers again.
 */
#include "game/GameDrive.h"
#include "game/core/Localization.h"
#include "game/novel/ChoicesController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

// Looks the story up on each call, so the tests hold no reference to it across a relaunch.
StoryConfig& Bell() { return StoryController::Instance()->Config().GetModel(0); }

} // namespace

TEST(StoryProgress, AFreshStoryIsAtItsFirstChapterAndACountOutlivesTheRun) {
    Testing::GameDrive game;
    game.Launch();
    auto* stories = StoryController::Instance();
    // A count of 1 on a fresh story means chapter index 0 is the current one, shown to the player
    // as chapter 1.
    EXPECT_EQ(Bell().PassedChaptersCount(), 1);
    EXPECT_TRUE(Bell().IsChapterComplete());
    EXPECT_EQ(stories->CurrentStoryData(), StoryData(0, 0, 0));
    EXPECT_EQ(Bell().GetProgress(), "Chapter 1 / 3 (Book 1)");
    EXPECT_EQ(stories->GetDescription(StoryData(0, 0, 1)), Localization::Get("Story_0_book_0_chapter_1"));

    // 4 is one past the three chapters. The stored count stays 4 after the relaunch, and just the
    // progress text is capped, to 3 / 3.
    Bell().SetPassedChaptersCount(4);
    Bell().SetIsChapterComplete(false);
    game.Relaunch();
    EXPECT_EQ(Bell().PassedChaptersCount(), 4);
    EXPECT_FALSE(Bell().IsChapterComplete());
    EXPECT_EQ(Bell().GetProgress(), "Chapter 3 / 3 (Book 1)") << "the count is shown capped at the total";
}

TEST(StoryProgress, AChoiceIsFoundInTheChapterItsAddressNames) {
    Testing::GameDrive game;
    game.Launch();
    auto* choices = ChoicesController::Instance();
    EXPECT_EQ(choices->GetChoiceConfig("c2_both", StoryData(0, 0, 1))->Price(), 20);
    EXPECT_EQ(choices->GetChoiceConfig("c2_both", StoryData(0, 0, 0)), nullptr);
    EXPECT_EQ(choices->GetCurrentChoiceConfig("c1_candle")->Price(), 10);
    // Each address is wrong in one part: the chapter, the book, then the story. An address that
    // does not exist throws, whereas an unknown choice in an existing chapter, as above, gives
    // nullptr.
    for (auto address : {StoryData(0, 0, 7), StoryData(0, 3, 0), StoryData(9, 0, 0)}) {
        try {
            choices->GetChoiceConfig("c1_candle", address);
            ADD_FAILURE() << address.ToString();
        } catch (const Engine::Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Choice config with id c1_candle Haven't been found for " + address.ToString());
        }
    }
}

TEST(StoryProgress, AChoiceTakenOnceIsOpenUnderItsIdentifierEverywhereAndInLaterRuns) {
    Testing::GameDrive game;
    game.Launch();
    auto candle = ChoicesController::Instance()->GetChoiceConfig("c1_candle", StoryData(0, 0, 0));
    EXPECT_FALSE(candle->IsUnlocked());
    candle->SetIsUnlocked(true);
    game.Relaunch();
    // The mark is looked up twice after the relaunch, by bare identifier and through the choice's
    // config, since both must see the stored unlock. The config is fetched again instead of using
    // the one from the earlier run.
    EXPECT_TRUE(ChoicesController::Instance()->IsUnlocked("c1_candle"));
    EXPECT_TRUE(
        ChoicesController::Instance()->GetChoiceConfig("c1_candle", StoryData(0, 0, 0))->IsUnlocked());
    EXPECT_FALSE(ChoicesController::Instance()->IsUnlocked("c1_table"));
}
