// Files damaged between runs: the preferences database, a save file (with a good last copy and
// without one), a story's slot and the cloud's file. The game reports each, starts, and never writes over the
// damaged bytes: they are still in the data folder when the run is over.

#include "game/Phone.h"
#include "game/TestChapters.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/novel/NovelController.h"
#include "game/startup/GameLifeCycle.h"

#include "engine/storage/Preferences.h"
#include "story/services/Configuration.h"

#include <fmt/ranges.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Verelta;
using ::testing::HasSubstr;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// Overwrites `count` bytes from `at` with a pattern no file of the game holds.
std::string Damage(const std::filesystem::path& file, std::size_t at, std::size_t count) {
    auto bytes = ReadFile(file);
    EXPECT_GT(bytes.size(), at) << file;
    for (std::size_t i = at; i < std::min(bytes.size(), at + count); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ i);
    WriteFile(file, bytes);
    return bytes;
}

/// Whether some file of the folder holds exactly these bytes.
bool Kept(const std::filesystem::path& folder, const std::string& bytes) {
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && ReadFile(entry.path()) == bytes) return true;
    return false;
}

std::filesystem::path SaveFileOf(const std::filesystem::path& data, std::string_view id) {
    std::string hex;
    for (unsigned char byte : id)
        hex += fmt::format("{:02x}", byte);
    return data / (hex + ".save");
}

std::string SlotKey() { return Story::StateConfiguration{}.gameSlotKeyPrefix + NovelController::SlotName(0); }

/// One device on the road's test chapters, its cloud file in its data folder as by default. Unless
/// the cloud is the file under test, the cloud does not start, so that the save files decide.
struct Device {
    Engine::Testing::TempFolder folder;
    std::filesystem::path data = folder.Path() / "data";
    std::filesystem::path cloud = data / "cloud.sqlite";
    std::filesystem::path content =
        Testing::ContentWith(folder.Path() / "content", nlohmann::json::object(), Testing::RoadChapters());
    Testing::Phone phone{data, cloud, content};

    explicit Device(bool withCloud) {
        if (!withCloud) phone.Do("fault cloud-dependencies on");
    }

    /// Starts the game and closes the notice that the cloud did not start.
    nlohmann::json Launch() {
        auto state = phone.Launch();
        if (phone.driver.Execute("expect NotificationMenu/panel/accept")["ok"] == true)
            phone.Do("tap NotificationMenu/panel/accept");
        return state;
    }

    void SaveStars(int count) {
        Wallet::Instance()->Stars().SetCount(count);
        GameLifeCycle::Instance()->Save();
    }
};

struct Case {
    const char* name;
    /// Plays the first run, which leaves the file to damage.
    std::function<void(Device&)> first;
    /// Damages it, and gives its damaged bytes.
    std::function<std::string(Device&)> damage;
    /// What the second run does before it quits.
    std::function<void(Device&)> second;
    const char* reported;
    bool withCloud = false;
};

void Nothing(Device&) {}

void TwoSaves(Device& device) {
    device.SaveStars(11);
    device.SaveStars(12);
}

void LeaveAChapter(Device& device) {
    device.phone.Do("tap StoryPreviewUI/card/playButton");
    device.phone.Do("tap StoryMenu/play");
    device.phone.Do("until \"Evening.\"");
    device.phone.Do("tap StoryOverlay/eyeButton");
    device.phone.Do("tap StoryOverlay/panel/homeButton");
    device.phone.driver.RunFrames(10);
}

void ResumeTheChapter(Device& device) {
    device.phone.Do("tap StoryPreviewUI/card/playButton");
    device.phone.Do("tap StoryMenu/play");
    device.phone.driver.RunFrames(30);
    EXPECT_EQ(device.phone.State()["state"], "Lobby");
    device.SaveStars(13);
}

void SaveAgain(Device& device) { device.SaveStars(14); }

const Case Cases[] = {
    {"PreferencesHeader", Nothing,
     [](Device& device) { return Damage(device.data / Engine::Preferences::FileName, 0, 100); }, SaveAgain,
     "is damaged"},
    {"PreferencesPage", TwoSaves,
     [](Device& device) { return Damage(device.data / Engine::Preferences::FileName, 4096, 16); }, SaveAgain,
     "is damaged"},
    {"SaveFileWithAGoodBackup", TwoSaves,
     [](Device& device) { return Damage(SaveFileOf(device.data, "Stars"), 40, 8); }, SaveAgain,
     "cannot be read"},
    {"SaveFileAndItsBackup", TwoSaves,
     [](Device& device) {
         auto file = SaveFileOf(device.data, "Stars");
         Damage(file.string() + ".bak", 40, 8);
         return Damage(file, 40, 8);
     },
     SaveAgain, "cannot be read"},
    {"Slot", LeaveAChapter,
     [](Device& device) {
         Engine::Preferences preferences(device.data);
         EXPECT_TRUE(preferences.HasKey(SlotKey()));
         preferences.SetString(SlotKey(), "{\"records\": [damaged");
         return std::string();
     },
     ResumeTheChapter, "Невозможно загрузить из слота"},
    {"CloudFile", TwoSaves, [](Device& device) { return Damage(device.cloud, 0, 100); }, SaveAgain,
     "The cloud cannot start", true},
};

class Damaged : public ::testing::TestWithParam<Case> {};

TEST_P(Damaged, TheGameReportsItStartsAndKeepsTheDamagedBytes) {
    const auto& damaged = GetParam();
    Device device(damaged.withCloud);
    device.Launch();
    damaged.first(device);
    device.phone.Do("quit");
    auto bytes = damaged.damage(device);

    Testing::LogLines errors(Engine::LogLevel::Error);
    auto state = device.Launch();
    EXPECT_EQ(state["state"], "Lobby");
    damaged.second(device);
    EXPECT_THAT(fmt::format("{}", fmt::join(errors.Lines(), "\n")), HasSubstr(damaged.reported));
    device.phone.Do("quit");
    // A second start finds a working store.
    EXPECT_EQ(device.Launch()["state"], "Lobby");
    device.phone.Do("quit");

    if (bytes.empty()) {
        Engine::Preferences preferences(device.data);
        EXPECT_EQ(preferences.GetString(SlotKey()), "{\"records\": [damaged");
    } else {
        EXPECT_TRUE(Kept(device.data, bytes)) << "the damaged file was written over";
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, Damaged, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
