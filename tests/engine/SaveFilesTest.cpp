/*
 * Exercises a store that keeps one encrypted JSON value per identifier, each in its own file with
 * a backup of the value before. The fixture's Store() opens a new SaveFiles on the same folder and
 * Disk each time, so a test can write with one and read with another. Most tests save twice first,
 * because a backup exists only from the second save on. Damage is done by writing to the file at
 * PathOf(), and write failures by setting faults on the Disk.
 */
#include "engine/storage/SaveFiles.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;
using nlohmann::json;
using testing::HasSubstr;

namespace {

constexpr const char* Password = "lantern42";

class SaveFilesTest : public testing::Test {
protected:
    // Password is the default; a different one makes a store whose files the others cannot read.
    SaveFiles Store(const char* password = Password) const {
        return SaveFiles(folder.Path(), password, disk);
    }

    TempFolder folder;
    std::shared_ptr<Disk> disk = std::make_shared<Disk>();
};

} // namespace

TEST_F(SaveFilesTest, KeepsAnEncryptedValueForAnyIdentifierInsideItsFolder) {
    // The identifiers hold path separators, dots, non-ASCII letters and a null byte, none of which
    // may reach the file system as they are. The length of 8 keeps the part after the null.
    const std::pair<std::string, json> saves[] = {
        {"Stars", 120},
        {"Stats", json::array({{{"name", "Tactics"}, {"base", 2}}})},
        {"IntroducedCharacters", json::array({"Tom", "Ann"})},
        {"../../outside", "a path of its own"},
        {"a/b\\c:d", true},
        {"Ключ", "not ASCII"},
        {std::string("nul\0byte", 8), nullptr},
        {".", 1.5},
    };
    {
        auto store = Store();
        for (const auto& [id, value] : saves)
            store.Save(id, value);
        EXPECT_FALSE(store.Load("Tickets").has_value());
        EXPECT_FALSE(store.Exists("Tickets"));
    }
    auto store = Store();
    for (const auto& [id, value] : saves) {
        EXPECT_TRUE(store.Exists(id)) << id;
        // A saved null must come back as a value that is present, unlike the empty result for an
        // identifier that was never saved.
        EXPECT_EQ(store.Load(id), value) << id;
    }
    // One plain file per identifier, all directly in the folder, none showing its value.
    auto names = folder.Names();
    // Equal counts also show that a first save leaves no backup file.
    ASSERT_EQ(names.size(), std::size(saves));
    for (const auto& name : names) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
        EXPECT_TRUE(name.ends_with(".save")) << name;
        EXPECT_THAT(ReadFile(folder / name), testing::Not(HasSubstr("Tactics")));
    }
    // Saves already on players' disks are found by this name: the identifier's bytes in lower-case hex.
    EXPECT_EQ(store.PathOf("Ключ").filename(), "d09ad0bbd18ed187.save");

    // The limit counts bytes, not letters, and is inclusive: MaxIdBytes is accepted and one more
    // is refused, as is an empty identifier.
    EXPECT_THROW(store.Save("", 1), PreconditionError);
    EXPECT_THROW(store.Save(std::string(SaveFiles::MaxIdBytes + 1, 'x'), 1), PreconditionError);
    EXPECT_NO_THROW(store.Save(std::string(SaveFiles::MaxIdBytes, 'x'), 1));
}

TEST_F(SaveFilesTest, ASaveThatCannotBeReadNamesItsIdentifierAndItsBackupHoldsTheValueBefore) {
    auto store = Store();
    store.Save("Other", "another save");
    struct Case {
        const char* id;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"Rubbish", [](const auto& file) { WriteFile(file, "not a save at all, just some bytes"); }},
        {"Truncated",
         [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1); }},
        {"Flipped",
         [](const auto& file) {
             auto bytes = ReadFile(file);
             // Changes a single bit, the smallest damage there can be, and loading must still
             // notice it.
             bytes[bytes.size() / 2] ^= 1;
             WriteFile(file, bytes);
         }},
        {"Swapped",
         [&](const auto& file) {
             // This file is intact and has the right password but belongs to another identifier,
             // so a save must be tied to the identifier it was made for.
             std::filesystem::copy_file(store.PathOf("Other"), file,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
        {"OtherPassword", [this](const auto&) { Store("another99").Save("OtherPassword", 2); }},
    };
    for (const auto& [id, damage] : cases) {
        // The two saves leave 2 in the file and 1 in the backup.
        store.Save(id, 1);
        store.Save(id, 2);
        damage(store.PathOf(id));
        // Read now, because the save of 3 below puts a new file in this place.
        auto damaged = ReadFile(store.PathOf(id));
        EXPECT_THAT(ErrorText([&] { (void)store.Load(id); }), HasSubstr(fmt::format("\"{}\"", id)));
        EXPECT_TRUE(store.Exists(id));
        EXPECT_EQ(store.LoadBackup(id), json(1)) << id;

        // A good backup is never given up for a damaged copy, and the damaged bytes are kept aside.
        store.Save(id, 3);
        EXPECT_EQ(store.Load(id), json(3)) << id;
        EXPECT_EQ(store.LoadBackup(id), json(1)) << id;
        int kept = 0;
        // Counts the files that have both the right name and the same bytes, so exactly one copy
        // must have been kept.
        for (const auto& name : folder.Names())
            kept += name.starts_with(store.PathOf(id).filename().string() + ".damaged-") &&
                    ReadFile(folder / name) == damaged;
        EXPECT_EQ(kept, 1) << id;
    }
}

TEST_F(SaveFilesTest, ADamagedSaveIsMovedAsideUnderANameNeverUsedBefore) {
    FixedClock clock; // both moves happen in the same second
    ClockScope scope(clock);
    auto store = Store();
    std::vector<std::filesystem::path> aside;
    for (const char* bytes : {"first damage", "second damage"}) {
        store.Save("Tickets", 4);
        store.Save("Tickets", 5);
        WriteFile(store.PathOf("Tickets"), bytes);
        aside.push_back(store.MoveAside("Tickets"));
        EXPECT_FALSE(store.Exists("Tickets"));
        // The backup is not used in place of a missing save: Load() gives nothing, and the caller
        // has to ask LoadBackup() for the 4.
        EXPECT_EQ(store.Load("Tickets"), std::nullopt);
        EXPECT_EQ(store.LoadBackup("Tickets"), json(4));
    }
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_EQ(ReadFile(aside[0]), "first damage");
    EXPECT_EQ(ReadFile(aside[1]), "second damage");
    // The last round already moved the save away, so there is nothing left to move and the call
    // must fail.
    EXPECT_THAT(ErrorText([&] { store.MoveAside("Tickets"); }), HasSubstr("\"Tickets\""));
}

TEST_F(SaveFilesTest, AWriteCutOffAtAnyStepLeavesTheOldValueOrTheNew) {
    int failures = 0;
    // Each round lets one more disk step succeed before the fault, until a save gets through
    // whole. Round 0 fails at the first step.
    for (int steps = 0;; ++steps) {
        ASSERT_LT(steps, 100) << "a save never got through";
        // A new folder each round, so that leftovers of one cut-off save cannot influence the
        // next.
        TempFolder run;
        bool failed = false;
        {
            SaveFiles store(run.Path(), Password, disk);
            store.Save("Stars", 1);
            store.Save("Stars", 2);
            // From this step on everything fails, the clean-up too: a full disk, or a kill.
            disk->FailAfterSteps(steps);
            try {
                store.Save("Stars", 3);
            } catch (const Error& error) {
                failed = true;
                EXPECT_THAT(error.what(), HasSubstr("\"Stars\""));
                EXPECT_THAT(error.what(), HasSubstr(run.Path().string()));
            }
            // Lifts the step limit too; the saves made by the next store have to succeed.
            disk->SetWriteFault(false);
        }
        SaveFiles next(run.Path(), Password, disk);
        auto value = next.Load("Stars");
        // Before the save the file held 2 and the backup 1. A cut may fall before or after either
        // is replaced, but neither may be missing or unreadable.
        ASSERT_TRUE(value == json(2) || value == json(3))
            << "after step " << steps << ": " << value.value_or("none");
        auto backup = next.LoadBackup("Stars");
        ASSERT_TRUE(backup == json(1) || backup == json(2)) << "after step " << steps;
        // Whatever was left behind does not stand in the way of the next save.
        next.Save("Stars", 4);
        EXPECT_EQ(next.Load("Stars"), json(4));
        if (!failed) {
            EXPECT_EQ(value, json(3));
            EXPECT_EQ(backup, json(2));
            break;
        }
        ++failures;
    }
    // More than one failed round shows that a save takes several steps and that the loop really
    // cut between them.
    EXPECT_GT(failures, 1);
}

TEST_F(SaveFilesTest, DeletingTouchesOnlyTheFilesOfTheStore) {
    auto store = Store();
    // Saved twice so that each identifier has a backup, which the deletions must remove as well.
    for (const char* id : {"Stars", "Tickets", "Mascots"}) {
        store.Save(id, 1);
        store.Save(id, 2);
    }
    store.Delete("Mascots");
    EXPECT_FALSE(store.Exists("Mascots"));
    EXPECT_EQ(store.LoadBackup("Mascots"), std::nullopt);
    EXPECT_TRUE(store.Exists("Stars"));

    // Near misses of the store's own names: not hex, upper-case hex, an odd number of digits, and
    // good hex with another extension.
    const std::vector<std::string> foreign = {"notes.txt", "Stars.save", "ABCD.save", "abc.save",
                                              "4142.json"};
    for (const auto& name : foreign)
        WriteFile(folder / name, name);
    // A save moved aside is no longer the store's to delete, so it joins the files expected to
    // remain.
    WriteFile(store.PathOf("Tickets"), "damaged");
    auto aside = store.MoveAside("Tickets").filename().string();
    store.DeleteAll();
    EXPECT_FALSE(store.Exists("Stars"));
    EXPECT_EQ(store.LoadBackup("Tickets"), std::nullopt);
    auto kept = foreign;
    kept.push_back(aside);
    std::sort(kept.begin(), kept.end());
    // Comparing the whole folder shows both that these files survived and that nothing of the
    // store is left; the list is sorted because Names() is.
    EXPECT_EQ(folder.Names(), kept);
}
