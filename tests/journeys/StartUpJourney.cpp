// Journeys through the driver: the real game, its scenes, content and storage, on a simulated clock.

#include "Driver.h"
#include "support/Stage.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

struct Journey {
    // Declared before the driver, so it is destroyed after it: the driver is gone before the
    // folder that holds its data and cloud file.
    Engine::Testing::TempFolder folder;
    std::unique_ptr<Verelta::Drive::Driver> driver;

    explicit Journey(const std::string& language = "en") {
        Verelta::Drive::Options options;
        // Data and cloud file lie in this journey's own folder, so the first launch meets no
        // earlier player.
        options.folders =
            Verelta::ResolveFolders(folder.Path() / "data", std::filesystem::path(VERELTA_CONTENT_DIR),
                                    folder.Path() / "cloud.sqlite");
        options.language = language;
        options.now = "2026-03-01T10:00:00Z";
        driver = std::make_unique<Verelta::Drive::Driver>(options);
    }

    // A missing "ok" counts as a failure. EXPECT lets the journey go on after one, so the answer
    // is returned either way.
    json Do(const std::string& command) {
        auto answer = driver->Execute(command);
        EXPECT_TRUE(answer.value("ok", false)) << command << ": " << answer.dump();
        return answer;
    }
};

// Matches part of a text. The state must hold "texts" as strings: operator[] on a const json does
// not add a missing key, and get throws on another type.
bool HasText(const json& state, const std::string& text) {
    for (auto& each : state["texts"])
        if (each.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

} // namespace

class StartUp : public ::testing::TestWithParam<const char*> {};

TEST_P(StartUp, ANewPlayerReachesTheLobbyWithTheMenuMusicInTheDevicesLanguage) {
    Journey journey(GetParam());
    journey.Do("launch");
    journey.Do("wait 5");
    auto state = journey.Do("state");
    EXPECT_EQ(state["state"], "Lobby");
    EXPECT_EQ(state["music"], "audio/Menu");
    EXPECT_TRUE(state["errors"].empty()) << state["errors"].dump();
    EXPECT_FALSE(HasText(state, "Translation error"));
    journey.Do("expect-no LoadingMenu/progressFill");

    // The language the device chose the first time is the player's from then on.
    journey.Do("quit");
    // The same driver and folder launch again, so this run starts from what the first one stored.
    journey.Do("launch");
    journey.Do("wait 5");
    EXPECT_EQ(journey.Do("state")["state"], "Lobby");
}

INSTANTIATE_TEST_SUITE_P(Languages, StartUp, ::testing::Values("en", "ru"));

TEST(StartUpOffline, StopsAtTheClosingNoticeWhoseButtonQuits) {
    Journey journey("ru");
    journey.Do("fault network on");
    journey.Do("launch");
    journey.Do("wait 10");
    auto state = journey.Do("state");
    EXPECT_EQ(state["state"], "Loading");
    EXPECT_TRUE(HasText(state, "Нет подключения к интернету"));
    int stops = 0;
    // An exact match adds 1, so a total of 1 shows that the load stopped once and did not report
    // the same failure again.
    for (auto& line : state["errors"])
        stops += line == "Unable to load because catched The operation was cancelled";
    EXPECT_EQ(stops, 1) << state["errors"].dump();
    journey.Do("expect LoadingMenu/progressFill");
    journey.Do("tap NotificationMenu/accept");
    EXPECT_FALSE(journey.Do("state")["running"].get<bool>());
}
