/*
 * Checks, in a launched game, the services that the game puts in place of the story engine's own.
 * Scripts reach stats, relationships and mascots through the variable manager, which picks an
 * owning controller by the variable's name and otherwise uses its own store. The tests add
 * modifiers on the controllers and read the totals back through that manager. The last one writes
 * a slot and kills the game at once, to show that the write does not wait for a later frame.
 */
#include "game/novel/EngineServices.h"
#include "game/GameDrive.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryVariables.h"

#include "engine/base/DateTime.h"
#include "engine/host/Application.h"
#include "story/services/StoryEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Verelta;

namespace {

struct EngineServices : ::testing::Test {
    Testing::GameDrive game;
    // Set once in SetUp, so a test that launches the game again has to look the service up anew.
    Story::ICustomVariableManager* variables = nullptr;

    void SetUp() override {
        game.Launch();
        variables = &Story::StoryEngine::GetService<Story::ICustomVariableManager>();
    }
};

} // namespace

TEST_F(EngineServices, TheGamesServicesStandInTheEnginesPlaces) {
    EXPECT_NE(dynamic_cast<VereltaVariableManager*>(variables), nullptr);
    EXPECT_NE(Story::StoryEngine::TryGetService<SyncSaveStateManager>(), nullptr);
    EXPECT_NE(Story::StoryEngine::TryGetService<CustomCharacterManager>(), nullptr);
    // The controller must hold the very same object, or its writes and those of scripts would go
    // to different stores.
    EXPECT_EQ(NovelController::Instance()->variableManager, variables);
}

TEST_F(EngineServices, AScriptReadsTheTotalsOfTheControllersThatOwnTheNames) {
    RelationshipsController::Instance()->AddModifier("Hunter_love", 2, StoryData(0, 0, 0));
    MascotsController::Instance()->AddModifier("barnacle_mascot", 1, StoryData(0, 0, 0));
    // Both owners hold this name, with different totals: only the order of the rules decides.
    RelationshipsController::Instance()->AddModifier("lovely_mascot", 3, StoryData(0, 0, 0));
    MascotsController::Instance()->AddModifier("lovely_mascot", 7, StoryData(0, 0, 0));
    // This value must not show: the read below gives the relationship's total of 2.
    variables->SetVariableValue("Hunter_love", "40");
    struct Case {
        std::string name;
        bool exists;
        std::optional<std::string> value;
    };
    // The order matters, as a read can create a name. The two mascot spellings are separate
    // entries: the rule ignores letter case, but the owner's names do not, hence totals of 0 and
    // 1.
    const Case cases[] = {
        {"Hunter_love", true, "2"},     // the owner's total, whatever was stored under the name
        {"Barnacle_Mascot", true, "0"}, // any letter case of "mascot"; a new name starts at 0
        {"barnacle_mascot", true, "1"},
        {"Tactics", true, "0"}, // a stat by its exact name
        {"tactics", false, std::nullopt},
        {"lovely_mascot", true, "3"},  // "love" wins over "mascot": a relationship
        {"Ann_friendship", true, "0"}, // a relationship never seen starts at 0
        {"toldTruth", false, std::nullopt},
    };
    for (auto& each : cases) {
        // Asked before the value is read, so a relationship or mascot counts as existing even
        // before that read creates it.
        EXPECT_EQ(variables->VariableExists(each.name), each.exists) << each.name;
        EXPECT_EQ(variables->GetVariableValue(each.name), each.value) << each.name;
    }
    // A read of a relationship or mascot never seen creates it with its owner, and only there.
    auto holds = [](std::vector<VariableData>& list, const std::string& name) {
        return std::ranges::any_of(list, [&](const VariableData& each) { return each.name == name; });
    };
    EXPECT_TRUE(holds(RelationshipsController::Instance()->relationships(), "Ann_friendship"));
    EXPECT_TRUE(holds(MascotsController::Instance()->mascots(), "Barnacle_Mascot"));
    EXPECT_FALSE(holds(MascotsController::Instance()->mascots(), "Ann_friendship"));
    EXPECT_FALSE(holds(RelationshipsController::Instance()->relationships(), "Barnacle_Mascot"));
    // An empty name is refused for reading and writing alike, with an exception and not an empty
    // result.
    EXPECT_THROW(variables->GetVariableValue(""), Engine::PreconditionError);
    EXPECT_THROW(variables->SetVariableValue("", "1"), Engine::PreconditionError);
}

TEST_F(EngineServices, AWriteTellsOfAChangeOnly) {
    std::vector<std::optional<std::string>> previous;
    // Records the value before each change. Three writes give two entries: nothing before the
    // first, none for the repeated \"true\", and \"true\" before the last.
    Engine::ScopedConnection updated = variables->OnVariableUpdated.Connect(
        [&](const Story::CustomVariableUpdatedArgs& args) { previous.push_back(args.previousValue); });
    variables->SetVariableValue("toldTruth", "true");
    variables->SetVariableValue("toldTruth", "true");
    variables->SetVariableValue("toldTruth", "false");
    EXPECT_EQ(previous, (std::vector<std::optional<std::string>>{std::nullopt, "true"}));
}

TEST_F(EngineServices, ASlotIsOnDiskWhenItsWriteReturnsWithTheTimeOfTheWrite) {
    auto& state = Story::StoryEngine::GetService<SyncSaveStateManager>();
    // Taken before the write, so a slot carrying an older time would fail the comparison.
    auto before = Engine::DateTime::Now();
    state.QuickSaveGame("NovelScenarioSave7");
    // The cast to a reference throws if the manager is of another type, so the test cannot go on
    // with the wrong one.
    auto& slots = dynamic_cast<Story::PreferencesGameSlotManager&>(state.GameSlotManager());
    ASSERT_TRUE(slots.SaveSlotExists("NovelScenarioSave7"));
    EXPECT_GE(slots.Load("NovelScenarioSave7").saveDateTime, before);
    // No frame runs between the write and the kill, so a write put off to a later frame would be
    // lost here.
    game.Run("kill");
    game.Launch();
    EXPECT_TRUE(Story::StoryEngine::GetService<SyncSaveStateManager>().GameSlotManager().SaveSlotExists(
        "NovelScenarioSave7"));
}
