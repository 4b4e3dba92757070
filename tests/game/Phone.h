#pragma once

// A device that plays the real game through the driver: real scenes, content and storage, on a
// simulated clock, with a data folder of its own and a cloud file that other devices may share.

#include "Content.h"
#include "Driver.h"
#include "game/GameRun.h"
#include "game/core/ui/UiBases.h"
#include "game/economy/DailyReward.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Verelta::Testing {

using Drive::Scripts;

/// The built content in `folder`, with fields of its configuration files replaced and with
/// `scripts` (when given) as its only scripts.
inline std::filesystem::path ContentWith(const std::filesystem::path& folder, const nlohmann::json& overrides,
                                         const Scripts& scripts = {}) {
    return Drive::ContentWith(VERELTA_CONTENT_DIR, folder, overrides, scripts);
}

class Phone {
public:
    Phone(const std::filesystem::path& data, const std::filesystem::path& cloud,
          const std::filesystem::path& content, std::string now = "2026-03-01T10:00:00Z",
          std::string language = "en")
        : driver(Drive::Options{ResolveFolders(data, content, cloud), std::move(now), std::move(language)}) {}

    /// Runs a driver command that must succeed.
    nlohmann::json Do(const std::string& command) {
        auto answer = driver.Execute(command);
        EXPECT_TRUE(answer.value("ok", false)) << command << ": " << answer.dump();
        return answer;
    }
    /// The state; `onState` sees it first, so that a test can check every screen read on the way.
    nlohmann::json State() {
        auto state = Do("state");
        if (onState) onState(state);
        return state;
    }

    /// Launches and plays until the wallet is up and the lobby is in.
    nlohmann::json Launch() {
        Do("launch");
        return Settle();
    }
    /// Plays until the lobby is in, the wallet is up and the loading screen has gone (or the start
    /// gave up), at most a minute. The day's reward popup is put away unpaid, unless the test keeps it.
    nlohmann::json Settle() {
        for (int i = 0; i < 600; ++i) {
            auto state = State();
            bool loaded = driver.Execute("expect-no LoadingMenu/progressFill").value("ok", false);
            if (state["state"] == "Lobby" && !state["stars"].is_null() && loaded) {
                if (!keepDailyReward) PutAwayDailyReward();
                return state;
            }
            driver.RunFrames(6);
        }
        auto state = State();
        ADD_FAILURE() << "the game did not reach the lobby: it is in " << state["state"] << ", errors "
                      << state["errors"] << ", showing " << state["texts"];
        return state;
    }
    void PutAwayDailyReward() {
        if (!driver.Execute("expect DailyRewardUI/receiveButton").value("ok", false)) return;
        Engine::World::Current().FindFirst<DailyRewardUI>(true)->Get<ScriptableCanvas>()->ChangeVisibility(
            false);
    }

    /// Whether Launch leaves the day's reward popup up; when not, it is put away unpaid.
    bool keepDailyReward = false;
    /// Called with each state read, Launch's and Settle's among them: the log's errors are in a
    /// state only once.
    std::function<void(const nlohmann::json&)> onState;

    Drive::Driver driver;
};

/// The phones of a test: each a data folder under one root, all on one cloud file.
struct Phones : ::testing::Test {
    Engine::Testing::TempFolder root;
    std::filesystem::path cloud = root.Path() / "cloud.sqlite";
    std::filesystem::path content = ContentWith(root.Path() / "content", {});

    Phone MakePhone(const std::string& name) { return Phone(root.Path() / name, cloud, content); }
    /// A phone that starts from nothing: no data folder and no cloud yet.
    Phone FreshPhone(const std::string& name) {
        std::filesystem::remove_all(root.Path() / name);
        std::filesystem::remove(cloud);
        return MakePhone(name);
    }
    /// Uses content with these configuration fields from now on.
    void UseContent(const nlohmann::json& overrides) {
        content = ContentWith(root.Path() / "content", overrides);
    }
};

} // namespace Verelta::Testing
