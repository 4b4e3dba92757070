/*
 * Checks the store that keeps saved values, inside a running game and against real files on disk.
 * A value saved under an id has to come back in a later run, an absent one gives the caller's
 * default, and an unreadable one falls back on its previous copy where there is one. The tests
 * reach the store through a scene that holds it and damage its files behind its back. After a
 * relaunch they open the store again instead of using the earlier reference.
 */
#include "game/core/SaveLoadData.h"
#include "game/GameRun.h"
#include "game/core/SaveKeys.h"
#include "game/novel/StoryVariables.h"
#include "game/wardrobe/WardrobeData.h"

#include "engine/storage/SaveFiles.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Verelta;

namespace {

struct SaveStore : ::testing::Test {
    Testing::DeviceClock clock;
    Testing::GameRun run{clock};

    // The store is a component, so a scene must be registered and loaded before FindFirst can
    // return it. A test that relaunches calls this again to get the store of the new run.
    SaveLoadData& Open() {
        auto& world = run.App().GetWorld();
        world.RegisterScene("Saves", [](Engine::Scene& scene) {
            scene.Root().AddChild("store").Add<SaveLoadData>("harbour13");
        });
        world.LoadSceneNow("Saves");
        return *world.FindFirst<SaveLoadData>();
    }
    void Relaunch() { run.Launch(); }
    // The string must be the one given to the store in Open, so that the path names the file the
    // store itself writes.
    std::filesystem::path FileOf(const std::string& id) {
        return Engine::SaveFiles(run.App().GetOptions().data, "harbour13").PathOf(id);
    }
};

void Damage(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "not a save";
}

} // namespace

TEST_F(SaveStore, AValueLivesOnInANewRunAndAnAbsentOneGivesTheDefault) {
    auto& store = Open();
    EXPECT_EQ(store.Load<int>("Stars", 20), 20);
    // A value found neither in the store nor in a default, so that it shows TryLoad leaves its
    // output alone when the key is absent.
    int untouched = 7;
    EXPECT_FALSE(store.TryLoad("Stars", untouched));
    EXPECT_EQ(untouched, 7);
    store.Save("Stars", 35);
    store.Save("IntroducedCharacters", std::set<std::string>{"Tom", "Hunter"});
    Relaunch();
    auto& again = Open();
    EXPECT_EQ(again.Load<int>("Stars", 20), 35);
    EXPECT_EQ(again.Load<std::set<std::string>>("IntroducedCharacters", {}),
              (std::set<std::string>{"Hunter", "Tom"}));
    again.DeleteSaves();
    EXPECT_EQ(again.Load<int>("Stars", 20), 20);
}

TEST_F(SaveStore, AnUnreadableFileIsNeverSavedOverButReadFromItsLastGoodCopy) {
    Testing::LogLines errors(Engine::LogLevel::Error);
    auto& store = Open();
    store.Save("Tickets", 2);
    store.Save("Tickets", 3); // the 2 is now the last good copy
    Damage(FileOf("Tickets"));
    EXPECT_EQ(store.Load<int>("Tickets", 0), 2);
    ASSERT_FALSE(errors.Lines().empty());
    EXPECT_NE(errors.Lines().front().find("\"Tickets\""), std::string::npos);

    // With no good copy, the file goes aside under a name of its own and reads as absent.
    store.Save("Stats", 1);
    Damage(FileOf("Stats"));
    EXPECT_EQ(store.Load<int>("Stats", -1), -1);
    EXPECT_FALSE(std::filesystem::exists(FileOf("Stats")));
    // Counted by prefix, because the test leaves open what follows ".damaged" in the name. One
    // match shows that the single failed load moved the file once.
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(run.App().GetOptions().data))
        if (entry.path().filename().string().find(FileOf("Stats").filename().string() + ".damaged") == 0)
            ++aside;
    EXPECT_EQ(aside, 1);
}

TEST_F(SaveStore, ACountOutOfRangeIsUnreadableAndItsLastGoodCopyIsRead) {
    Testing::LogLines errors(Engine::LogLevel::Error);
    auto& store = Open();
    store.Save("Stars", 35);
    // Only a file written by something else than the game holds such a count.
    store.Save("Stars", 1e34);
    EXPECT_EQ(store.Load<int>("Stars", 20), 35);
    // This is 2 to the power 32, so cutting it down to 32 bits would give 0. The default of 3
    // tells a refusal from such a cut.
    store.Save("Tickets", 4294967296u);
    EXPECT_EQ(store.Load<int>("Tickets", 3), 3);
    // The same for a whole number inside a record.
    store.Save("Stats",
               nlohmann::json::array({{{"key", "Tactics"},
                                       {"baseValue", 1},
                                       {"statType", 1},
                                       {"modifiers",
                                        {{{"value", -1e34},
                                          {"source", ""},
                                          {"storyData", {{"story", 0}, {"book", 0}, {"chapter", 0}}}}}}}}));
    EXPECT_TRUE(store.Load<std::vector<Stat>>("Stats", {}).empty());
    // 3e9 lies above 2147483647, the largest 32-bit int. The bad number costs the whole record:
    // the load gives the empty default, without a dressing.
    store.Save("Wardrobe", nlohmann::json{{"dressing", {{"Hairstyle", 3e9}}}});
    EXPECT_FALSE(store.Load<Wardrobe::WardrobeData>("Wardrobe", {}).dressing.has_value());
    ASSERT_FALSE(errors.Lines().empty());
    EXPECT_NE(errors.Lines().front().find("\"Stars\""), std::string::npos);
}

TEST_F(SaveStore, TheOfflineStampIsStoredOnlyAtTheFirstSaveOfARun) {
    auto& store = Open();
    auto& preferences = run.App().GetPreferences();
    store.SaveOnQuit();
    auto first = preferences.GetString(SaveKeys::OfflineTime);
    EXPECT_FALSE(first.empty());
    // An hour later a new stamp would differ, so an equal one shows that the second save wrote
    // none.
    clock.Advance(3600);
    store.SaveOnQuit();
    EXPECT_EQ(preferences.GetString(SaveKeys::OfflineTime), first);
}
