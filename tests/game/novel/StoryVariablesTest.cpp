/*
 * Checks the stats, relationships and mascots that chapters change. A change is kept as a modifier
 * under its chapter's address, which lets a total be summed up and one chapter's share be taken
 * back later. Totals that change are also pushed as text to the story engine's variables, and the
 * tests compare both sides. The controllers are fetched again after each launch.
 */
#include "game/novel/StoryVariables.h"
#include "game/GameDrive.h"
#include "game/GameRun.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"

#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

/// The copy of a variable in the story engine's own map, where the totals are pushed.
std::optional<std::string> EngineCopy(const std::string& name) {
    // Gives nullopt for a name the engine does not hold, so a variable that was never pushed can
    // be told from one pushed as "0".
    for (auto& [each, value] :
         Story::StoryEngine::GetService<Story::ICustomVariableManager>().GetAllVariables())
        if (each == name) return value;
    return std::nullopt;
}

// Holds pointers to the three controllers of the current run. They are null until SetUp has
// launched the game.
struct Variables : ::testing::Test {
    Testing::GameDrive game;
    StatsController* stats = nullptr;
    RelationshipsController* relationships = nullptr;
    MascotsController* mascots = nullptr;

    void SetUp() override {
        game.Launch();
        Take();
    }
    void Relaunch() {
        game.Relaunch();
        Take();
    }
    // Must follow every launch, because the pointers were fetched from the run before. Relaunch
    // does both; a test that launches through game itself has to call this too.
    void Take() {
        stats = StatsController::Instance();
        relationships = RelationshipsController::Instance();
        mascots = MascotsController::Instance();
    }
};

// The last number is the chapter's index from zero, so ChapterThree prints as
// story_0_book_0_chapter_2.
const StoryData ChapterOne(0, 0, 0), ChapterTwo(0, 0, 1), ChapterThree(0, 0, 2);

} // namespace

TEST_F(Variables, AFreshPlayerHasTheFiveStatsAtNothing) {
    ASSERT_EQ(stats->stats.size(), 5u);
    std::vector<std::string> keys;
    for (auto& stat : stats->stats) {
        keys.push_back(stat.key);
        EXPECT_EQ(stat.TotalValue(), 0);
    }
    // The comparison covers the order of the stats as well as their keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"Tactics", "Intuition", "HonorOfTheSeelie",
                                              "HonorOfTheUnseelie", "RespectOfTheCourts"}));
    EXPECT_FALSE(mascots->isLoading);
    EXPECT_EQ(EngineCopy("Tactics"), std::nullopt) << "stat totals are not pushed at load";
}

TEST_F(Variables, AChapterAddsToAStatAndARelationshipButSetsAMascot) {
    // Two changes in the same chapter share one modifier. The stat adds up to 2 + 3 = 5 and the
    // relationship to 1 + 1 = 2, while the mascot keeps the last value, 3.
    stats->AddModifier(Stats::Tactics, 2, ChapterOne);
    stats->AddModifier(Stats::Tactics, 3, ChapterOne);
    relationships->AddModifier("Hunter_love", 1, ChapterOne);
    relationships->AddModifier("Hunter_love", 1, ChapterOne);
    mascots->AddModifier("barnacle_mascot", 2, ChapterOne);
    mascots->AddModifier("barnacle_mascot", 3, ChapterOne);
    EXPECT_EQ(stats->GetStat(Stats::Tactics).modifiers.size(), 1u);
    EXPECT_EQ(stats->GetTotalValue(Stats::Tactics), 5);
    EXPECT_EQ(relationships->GetTotalValue("Hunter_love"), 2);
    EXPECT_EQ(mascots->GetTotalValue("barnacle_mascot"), 3);
    EXPECT_EQ(EngineCopy("Tactics"), "5");
    EXPECT_EQ(EngineCopy("barnacle_mascot"), "3");
}

TEST_F(Variables, ResettingAChapterTakesItsShareBackEverywhereAndStoresTheLists) {
    stats->AddModifier(Stats::Intuition, 2, ChapterOne);
    stats->AddModifier(Stats::Intuition, 4, ChapterThree);
    relationships->AddModifier("Tom_friendship", 1, ChapterThree);
    mascots->AddModifier("barnacle_mascot", 1, ChapterThree);
    // Has to exist before the reset, as the line looked for below is logged during it.
    Testing::LogLines info(Engine::LogLevel::Info);
    ResetChapterVariables(ChapterThree);
    EXPECT_NE(std::find(info.Lines().begin(), info.Lines().end(), "ResetForChapter story_0_book_0_chapter_2"),
              info.Lines().end());
    // Intuition stood at 2 + 4 = 6. Taking back the 4 of the third chapter leaves the 2 of the
    // first.
    EXPECT_EQ(stats->GetTotalValue(Stats::Intuition), 2);
    EXPECT_EQ(EngineCopy("Intuition"), "2");
    // A total that falls to nothing is pushed as "0"; the engine's variable is not removed.
    EXPECT_EQ(EngineCopy("Tom_friendship"), "0");
    Relaunch();
    EXPECT_EQ(stats->GetTotalValue(Stats::Intuition), 2) << "the reset stored the lists";
    EXPECT_EQ(relationships->GetTotalValue("Tom_friendship"), 0);
    EXPECT_EQ(mascots->GetTotalValue("barnacle_mascot"), 0);
}

TEST_F(Variables, AStatCountsEveryStoryARelationshipOnlyTheSelectedOne) {
    stats->AddModifier(Stats::Tactics, 2, StoryData(1, 0, 0));
    relationships->AddModifier("Ryan_love", 3, StoryData(1, 0, 0));
    // The base value counts whichever story is selected, the modifier just with its own story.
    // With story 0 selected the total is 1, and with story 1 it is 1 + 3 = 4.
    relationships->GetRelationship("Ryan_love").baseValue = 1;
    EXPECT_EQ(stats->GetTotalValue(Stats::Tactics), 2);
    EXPECT_EQ(relationships->GetTotalValue("Ryan_love"), 1) << "story 0 is selected";
    StoryController::Instance()->UpdatePreview(1);
    EXPECT_EQ(relationships->GetTotalValue("Ryan_love"), 4);
}

TEST_F(Variables, TheChapterJustFinishedIsTheOneBeforeTheCurrentAndAReadMakesAVariable) {
    stats->AddModifier(Stats::RespectOfTheCourts, 2, ChapterOne);
    // With a passed count of 1 the current chapter is index 0 and none lies before it, so the
    // result is 0 even though that chapter holds a 2. Raising the count to 2 makes index 1
    // current, and index 0 becomes the chapter just finished.
    EXPECT_EQ(stats->GetTotalValueFromCurrentChapter(Stats::RespectOfTheCourts), 0)
        << "nothing before chapter 1";
    StoryController::Instance()->CurrentStory().SetPassedChaptersCount(2);
    EXPECT_EQ(stats->GetTotalValueFromCurrentChapter(Stats::RespectOfTheCourts), 2);

    // Asking for an unknown name returns 0 and also creates the relationship. The save that
    // follows therefore writes it, and the next run finds this single entry.
    EXPECT_EQ(relationships->GetTotalValue("Mabon_love"), 0);
    relationships->SaveVariables();
    Relaunch();
    ASSERT_EQ(relationships->relationships().size(), 1u);
    EXPECT_EQ(relationships->relationships()[0].name, "Mabon_love");
}

TEST_F(Variables, TheLifeCycleStoresThemWhenTheAppIsLeft) {
    stats->AddModifier(Stats::HonorOfTheSeelie, 3, ChapterTwo);
    mascots->AddModifier("barnacle_mascot", 1, ChapterTwo);
    // No save is called in this test: leaving the app through pause and then kill has to be enough
    // for both values to return.
    game.Run("pause");
    game.Run("kill");
    game.Launch();
    Take();
    EXPECT_EQ(stats->GetTotalValue(Stats::HonorOfTheSeelie), 3);
    EXPECT_EQ(mascots->GetTotalValue("barnacle_mascot"), 1);
}
