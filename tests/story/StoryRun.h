#pragma once

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"
#include "story/services/StoryEngine.h"
#include "support/Stage.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace StoryTesting {

/// Scripts of a test story by name, written to `scripts/<name>.story` (and `.ru.tsv` texts by
/// "<name>.ru").
using ScriptFiles = std::map<std::string, std::string>;

/// Writes the pictures and sounds of the test story and its scripts into a content folder:
/// backgrounds Room and Street, the plain character Tom (default, smile), the layered character
/// Maren (two races with two emotions each, two hairstyles), the sounds tune and bell.
void WriteContent(const std::filesystem::path& root, const ScriptFiles& scripts);

/// One run of a game with the story engine: an offscreen stage, audio, and the engine with the
/// test story's configuration, on a preferences store that may outlive the run.
class StoryRun {
public:
    /// `configure` adjusts the test story's configuration before the engine starts.
    explicit StoryRun(std::shared_ptr<Engine::Preferences> preferences, const ScriptFiles& scripts = {},
                      std::vector<Story::ServiceRecipe> overrides = {},
                      const std::function<void(Story::ConfigurationProvider&)>& configure = {});
    ~StoryRun();

    void Frame(double seconds = 1.0 / 60);
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    /// Runs frames until the task completes, then gives its result. Pictures decode on a worker,
    /// so the frames go on for as long as that takes, within a bound that only a fault reaches.
    template <typename T>
    decltype(auto) Await(Engine::Task<T> task) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp)
            Frame();
        if (!task.IsCompleted()) throw std::runtime_error("a task did not complete");
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return T(task.Result());
    }
    /// A tap on the story where nothing of the interface is.
    void TapStory();

    template <typename T>
    static T& Service() {
        return Story::StoryEngine::GetService<T>();
    }

    Engine::Testing::Stage stage;
    Engine::Audio audio{*stage.assets};
    /// Errors logged during the run.
    std::vector<std::string> errors;

private:
    int listener = 0;
};

/// A preferences store in a folder of its own that lives as long as it is held.
std::shared_ptr<Engine::Preferences> NewPreferences();

} // namespace StoryTesting
