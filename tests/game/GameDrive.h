#pragma once

// One device of the real game for a test: a data folder, a cloud file and the built content (with
// the test's chapter scripts, when it gives some), played through the driver. Between commands
// the test reaches the run's singletons directly.

#include "game/Phone.h"

namespace Verelta::Testing {

class GameDrive {
public:
    explicit GameDrive(const Scripts& scripts = {},
                       const nlohmann::json& overrides = nlohmann::json::object())
        : content(ContentWith(root.Path() / "content", overrides, scripts)),
          phone(root.Path() / "data", root.Path() / "cloud.sqlite", content) {}

    /// Runs a command that must succeed.
    nlohmann::json Run(const std::string& line) { return phone.Do(line); }
    /// Runs a command and gives its answer, whatever it is.
    nlohmann::json Try(const std::string& line) { return phone.driver.Execute(line); }
    nlohmann::json State() { return phone.State(); }
    /// Launches and plays until the lobby and the wallet are up.
    nlohmann::json Launch() { return phone.Launch(); }
    /// Ends the run as closing the window does, and launches again.
    nlohmann::json Relaunch() {
        Run("quit");
        return Launch();
    }
    void Frames(int count) { phone.driver.RunFrames(count); }

private:
    Engine::Testing::TempFolder root;
    std::filesystem::path content;
    Phone phone;
};

} // namespace Verelta::Testing
