#pragma once

// One device of the real game for a test: a data folder, a cloud file and the built content (with
// the test's chapter scripts, when it gives some), played through the driver. Between commands
// the test reaches the run's singletons directly.

#include "game/Phone.h"

#include "engine/ui/Button.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Label.h"

namespace Verelta::Testing {

class GameDrive {
public:
    explicit GameDrive(const Scripts& scripts = {},
                       const nlohmann::json& overrides = nlohmann::json::object())
        : content(ContentWith(root.Path() / "content", overrides, scripts)),
          phone(root.Path() / "data", root.Path() / "cloud.sqlite", content) {}

    /// The device's data folder: preferences and save files, readable while no run is going.
    std::filesystem::path DataFolder() const { return root.Path() / "data"; }

    /// Runs a command that must succeed.
    nlohmann::json Run(const std::string& line) { return phone.Do(line); }
    /// Runs a command and gives its answer, whatever it is.
    nlohmann::json Try(const std::string& line) { return phone.driver.Execute(line); }
    nlohmann::json State() { return phone.State(); }
    /// Launches and plays until the lobby and the wallet are up.
    nlohmann::json Launch() { return phone.Launch(); }
    /// Past the loading screen, which stays for the store's start, and the day's reward popup,
    /// whose reward it takes when the popup shows.
    void CloseDailyReward() {
        Run("wait 3");
        if (Try("expect DailyRewardUI/receiveButton").value("ok", false))
            Run("tap DailyRewardUI/receiveButton");
    }
    /// Launches and takes the day's reward, so that the lobby is in a finger's reach.
    nlohmann::json LaunchToLobby() {
        bool keep = std::exchange(phone.keepDailyReward, true);
        Launch();
        phone.keepDailyReward = keep;
        CloseDailyReward();
        return State();
    }
    nlohmann::json RelaunchToLobby() {
        Run("quit");
        return LaunchToLobby();
    }
    /// Ends the run as closing the window does, and launches again.
    nlohmann::json Relaunch() {
        Run("quit");
        return Launch();
    }
    void Frames(int count) { phone.driver.RunFrames(count); }
    /// Launches leave the day's reward popup up from now on, rather than put it away unpaid.
    void KeepDailyReward() { phone.keepDailyReward = true; }
    /// From the lobby: the first story's card, Play, its chapter up to `text`, and home again, which
    /// keeps the story's slot.
    void PlayAndLeaveAt(const std::string& text) {
        Play(text);
        GoHome();
    }
    /// From the lobby: the first story's card, then its page's Play, up to the line `firstText`.
    void Play(const std::string& firstText) {
        Run("tap StoryPreviewUI/card/playButton");
        Run("tap StoryMenu/play");
        Await(firstText);
    }
    /// From a chapter: the story menu's home, which keeps the story's slot.
    void GoHome() {
        Run("tap StoryOverlay/eyeButton");
        Run("tap StoryOverlay/panel/homeButton");
        Frames(10);
    }
    /// Taps the story's text until `text` shows, at most 20 times.
    void ReadTo(const std::string& text) {
        for (int i = 0; i < 20 && !Shows(text); ++i) {
            Run("advance");
            Frames(30);
        }
        ASSERT_TRUE(Shows(text)) << text;
    }
    /// Whether a visible label holds the text.
    bool Shows(const std::string& text) { return Try("expect \"" + text + "\"").value("ok", false); }
    /// Runs frames until a label shows the text; fails after a simulated minute.
    void Await(const std::string& text) { Run("until \"" + text + "\""); }
    /// Two taps on a control within one frame, as a finger that bounces: `path` from its scene's
    /// root ("LobbyUI/main/StoryMenu/play").
    void DoubleTap(const std::string& path) {
        auto* object = Engine::World::Current().FindObject(path);
        ASSERT_NE(object, nullptr) << path;
        DoubleTap(*object);
    }
    void DoubleTap(Engine::Object& object) {
        auto& interface = Engine::Interface::Current();
        interface.Layout();
        auto center = object.Transform().CanvasCenter();
        for (int i = 0; i < 2; ++i) {
            interface.PointerDown(0, center);
            interface.PointerUp(0, center);
        }
        Frames(1);
    }
    /// The button whose caption holds the text.
    static Engine::Object* ButtonWithText(const std::string& text) {
        for (auto* button : Engine::World::Current().FindAll<Engine::Button>())
            if (auto* label = button->Owner().GetInChildren<Engine::Label>();
                label && label->Text().find(text) != std::string::npos)
                return &button->Owner();
        return nullptr;
    }

private:
    Engine::Testing::TempFolder root;
    std::filesystem::path content;
    Phone phone;
};

} // namespace Verelta::Testing
