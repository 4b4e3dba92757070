/*
 * Exercises a key-value store kept in a folder: typed values, durability, failed writes and
 * damaged files. The fixture gives each test its own temporary folder and one Disk, which it hands
 * to the stores it opens. What reached the files is checked by opening another store on the same
 * folder, or on a copy of it, since the first could answer from memory. Write faults are switched
 * on through that shared Disk and lifted again before the store is reopened.
 */
#include "engine/storage/Preferences.h"
#include "TestSupport.h"

#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;
using testing::HasSubstr;

namespace {

class PreferencesTest : public testing::Test {
protected:
    std::filesystem::path File() const { return folder / Preferences::FileName; }

    TempFolder folder;
    std::shared_ptr<Disk> disk = std::make_shared<Disk>();
};

} // namespace

TEST_F(PreferencesTest, KeepsOneValueOfOneTypeByKeyAcrossRuns) {
    {
        // The inner scope closes this store, so the reads below come from one that has to load the
        // files.
        Preferences preferences(folder.Path(), disk);
        preferences.SetInt("GamesPlayed", 7);
        preferences.SetFloat("star_regeneraton_seconds_counted", 12.25f);
        preferences.SetFloat("NotANumber", std::nanf(""));
        // The length is passed because the text holds a null byte, at which a plain C string would
        // end: three characters, the null and three more make 7.
        preferences.SetString("offline_time", std::string("-85\0 84", 7));
        preferences.SetInt("Language", 10);
        preferences.SetString("Language", "ru");
        preferences.SetInt("Gone", 1);
        preferences.DeleteKey("Gone");
    }
    Preferences preferences(folder.Path(), disk);
    EXPECT_EQ(preferences.GetInt("GamesPlayed"), 7);
    EXPECT_EQ(preferences.GetFloat("star_regeneraton_seconds_counted"), 12.25f);
    // NaN equals nothing, itself included, hence isnan; the default of 1 shows that the NaN was
    // really stored.
    EXPECT_TRUE(std::isnan(preferences.GetFloat("NotANumber", 1)));
    EXPECT_EQ(preferences.GetString("offline_time"), std::string("-85\0 84", 7));
    // The last set decides the type; a read of another type gives the default.
    EXPECT_EQ(preferences.GetString("Language"), "ru");
    EXPECT_EQ(preferences.GetInt("Language", -1), -1);
    EXPECT_EQ(preferences.GetString("GamesPlayed", "none"), "none");
    EXPECT_EQ(preferences.GetFloat("GamesPlayed", 0.5f), 0.5f);
    EXPECT_FALSE(preferences.HasKey("Gone"));
    EXPECT_EQ(preferences.GetInt("Gone", 3), 3);
    EXPECT_TRUE(preferences.HasKey("NotANumber"));

    preferences.DeleteAll();
    EXPECT_FALSE(preferences.HasKey("GamesPlayed"));
    // Opened while the first store is still open, so the deletion must already have reached the
    // files.
    EXPECT_FALSE(Preferences(folder.Path(), disk).HasKey("Language"));
    EXPECT_THROW(preferences.SetInt("", 1), PreconditionError);
}

TEST_F(PreferencesTest, AValueIsInTheFilesWhenItsCallReturns) {
    Preferences preferences(folder.Path(), disk);
    preferences.SetInt("Stars", 5);
    preferences.SetString("LastEnterDay", "-8584");
    // What a kill would leave on disk now, copied while the store is still open.
    TempFolder killed;
    // Copies every file in the folder, not just File(), so that anything the store keeps beside it
    // comes along.
    for (const auto& name : folder.Names())
        std::filesystem::copy_file(folder / name, killed / name);
    Preferences after(killed.Path(), disk);
    EXPECT_EQ(after.GetInt("Stars"), 5);
    EXPECT_EQ(after.GetString("LastEnterDay"), "-8584");
}

TEST_F(PreferencesTest, AFailedWriteNamesTheKeyAndTheFileAndKeepsTheOldValues) {
    Preferences preferences(folder.Path(), disk);
    preferences.SetInt("MusicEnabled", 1);
    preferences.SetString("current_version", "1.0");
    disk->SetWriteFault(true);
    // Pairs the text an error must contain with the change that raises it. DeleteAll() concerns no
    // single key, so its error speaks of all preferences.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"\"MusicEnabled\"", [&] { preferences.SetInt("MusicEnabled", 0); }},
        {"\"MusicEnabled\"", [&] { preferences.SetFloat("MusicEnabled", 0); }},
        {"\"current_version\"", [&] { preferences.SetString("current_version", "2.0"); }},
        {"\"current_version\"", [&] { preferences.DeleteKey("current_version"); }},
        {"all preferences", [&] { preferences.DeleteAll(); }},
    };
    for (const auto& [names, change] : changes) {
        auto text = ErrorText(change);
        EXPECT_THAT(text, HasSubstr(names));
        EXPECT_THAT(text, HasSubstr(File().string()));
    }
    disk->SetWriteFault(false);
    // GetInt() still finds 1, so the failed SetFloat() changed neither the value nor its type.
    Preferences after(folder.Path(), disk);
    EXPECT_EQ(after.GetInt("MusicEnabled"), 1);
    EXPECT_EQ(after.GetString("current_version"), "1.0");
}

TEST_F(PreferencesTest, ADamagedFileIsLoggedAndMovedAsideNeverOverwrittenAndAFreshStoreStarts) {
    FixedClock clock; // both damaged files are found in the same second
    ClockScope scope(clock);
    // Stands ready before the damaged files are opened, so that it receives what the stores log
    // about them.
    ErrorLog log;
    {
        Preferences preferences(folder.Path(), disk);
        for (int i = 0; i < 200; ++i)
            preferences.SetString(fmt::format("key{}", i), std::string(100, 'x'));
    }
    auto healthy = ReadFile(File());
    // 200 values of 100 bytes make at least 20,000. The second damaged copy keeps the first 4096
    // bytes, so the file must be long enough to leave plenty behind them to overwrite.
    ASSERT_GT(healthy.size(), 8192u);
    // A file that is no database at all, and one whose pages are torn in the middle.
    const std::string damaged[] = {"these bytes were never a database",
                                   healthy.substr(0, 4096) + std::string(healthy.size() - 4096, '\x5a')};
    // Each store closes at the end of its round, so the second damage replaces the fresh file that
    // the first round left.
    for (const auto& bytes : damaged) {
        WriteFile(File(), bytes);
        Preferences preferences(folder.Path(), disk);
        EXPECT_FALSE(preferences.HasKey("key1"));
        preferences.SetInt("Stars", 1);
        EXPECT_EQ(preferences.GetInt("Stars"), 1);
    }
    std::vector<std::string> aside;
    for (const auto& name : folder.Names()) {
        if (name.starts_with(std::string(Preferences::FileName) + ".damaged-")) aside.push_back(name);
    }
    ASSERT_EQ(aside.size(), 2u);
    // The names are read back in sorted order, so this also requires that names given within one
    // second sort in the order of the moves.
    EXPECT_EQ(ReadFile(folder / aside[0]), damaged[0]);
    EXPECT_EQ(ReadFile(folder / aside[1]), damaged[1]);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_THAT(log.Lines()[0], HasSubstr(File().string()));
}
