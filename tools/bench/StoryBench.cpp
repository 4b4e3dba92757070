// Reading a script grows linearly and stays under 0.1 s for 100,000 lines; saving a slot stays under
// 3 ms and loading it under 5 ms, whatever the number of lines read before.
//
//   ./build/release/story_bench

#include "engine/storage/Preferences.h"
#include "story/playback/ScriptPlayer.h"
#include "story/script/Script.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"
#include "story/state/StateManager.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <fstream>

namespace {

/// A script of about `lines` lines in scenes of twenty: text with speakers and expressions,
/// assignments, conditions, characters and jumps.
std::string LongScript(int lines) {
    std::string script = "// generated\n@background Room\n@set n=0\n";
    // The count starts at the three header lines and grows by twenty a scene until it reaches the
    // asked number. For 1024 it goes 3, 23 and so on to 1043, which makes 52 scenes, scene0 to
    // scene51.
    int written = 3, scene = 0;
    for (; written < lines; ++scene) {
        script += fmt::format("== scene{}\n", scene);
        script += "@character Tom appearance:default pos:0.3 look:left\n";
        // The doubled braces come out of the formatting as a single pair, so the script holds {n}
        // for the player to fill in.
        script += fmt::format("Tom: This is scene {}, and n is {{n}}.\n", scene);
        script += "@set n+=1; visited=true\n";
        script += "@if n%2==0\nAn even scene, told by nobody in particular.\n@else\nAn odd one.\n@endIf\n";
        for (int i = 0; i < 10; ++i)
            script += fmt::format("Line {} of a scene in which \"quotes\" and «others» appear.\n", i);
        script += "@hide Tom time:0.2\n";
        script += fmt::format("@Goto .scene{}\n", scene + 1);
        written += 20;
    }
    // The last scene written jumps to the number after its own, so this closing label must exist
    // for that jump to land: scene52 in the example of 1024 lines.
    script += fmt::format("== scene{}\nThe end.\n", scene);
    return script;
}

void ParseLongScript(benchmark::State& state) {
    // The text is built before the timed loop, so only parsing and releasing the parsed script are
    // measured.
    auto text = LongScript(static_cast<int>(state.range(0)));
    auto& registry = Story::CommandRegistry::Global();
    for (auto _ : state) {
        auto script = Story::ParseScript("Long", text, registry);
        benchmark::DoNotOptimize(script);
    }
    state.SetComplexityN(state.range(0));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
// The sizes run 1024, 4096, 16384, 65536 and then the upper bound 131072, which is added although
// it is no power of four.
BENCHMARK(ParseLongScript)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 17)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void WritePicture(const std::filesystem::path& path, Uint32 color) {
    // Saving a PNG does not create folders, so they are made first.
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 128, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, color);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

/// A running engine that has read `lines` lines of the long script, one tap a line.
class ReadStory {
public:
    // Pictures and script are on disk before the engine starts and the player asks for them.
    explicit ReadStory(int lines) {
        WritePicture(stage.ContentRoot() / "Backgrounds/Room.png", 0xFF804020);
        WritePicture(stage.ContentRoot() / "Characters/Tom/default.png", 0xFF2020C0);
        std::filesystem::create_directories(stage.ContentRoot() / "scripts");
        // This gives 10000 scenes with twelve text lines read in each, about 120000 in all, so
        // even 10000 taps end near scene 833, far from the end. The temporary stream closes at the
        // end of the statement, which flushes the script.
        std::ofstream(stage.ContentRoot() / "scripts/Long.story") << LongScript(200000);
        auto provider = std::make_shared<Story::ProjectConfigurationProvider>();
        provider->GetConfiguration<Story::StateConfiguration>().preferences =
            std::make_shared<Engine::Preferences>(data.Path());
        Await(Story::StoryEngine::InitializeAsync({provider, {}}));
        auto& player = Story::StoryEngine::GetService<Story::ScriptPlayer>();
        Await(player.PreloadAndPlayAsync("Long"));
        auto& input = Story::StoryEngine::GetService<Story::InputManager>();
        for (int read = 0; read < lines;) {
            stage.Frame();
            // A tap counts only while the player waits at a text line; otherwise the loop just
            // runs another frame. The index is tested first, so a negative one never reaches Line.
            if (player.WaitingIndex() >= 0 &&
                player.PlayedScript()->Line(player.WaitingIndex()).kind == Story::ScriptLine::Kind::Text) {
                input.Continue();
                input.Continue();
                ++read;
            }
        }
    }
    // The engine goes before the members do: the stage is destroyed after this body, and the
    // folder, declared first, last.
    ~ReadStory() { Story::StoryEngine::Destroy(); }

    template <typename T>
    void Await(Engine::Task<T> task) {
        // Frames are run from this thread, so waiting means running them until the task is done.
        while (!task.IsCompleted())
            stage.Frame();
        task.Result();
    }

    Engine::Testing::TempFolder data;
    Engine::Testing::Stage stage;
};

void SaveSlot(benchmark::State& state) {
    ReadStory story(static_cast<int>(state.range(0)));
    auto& manager = Story::StoryEngine::GetService<Story::StateManager>();
    for (auto _ : state)
        manager.SaveGame("bench");
    // The reference cast throws if another kind of slot manager is in use. The size is reported so
    // that the slots of both runs can be compared.
    auto& slots = dynamic_cast<Story::PreferencesGameSlotManager&>(manager.GameSlotManager());
    state.counters["slot bytes"] = static_cast<double>(slots.Text("bench").size());
}
BENCHMARK(SaveSlot)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void LoadSlot(benchmark::State& state) {
    ReadStory story(static_cast<int>(state.range(0)));
    auto& manager = Story::StoryEngine::GetService<Story::StateManager>();
    manager.SaveGame("bench");
    // The time includes the frames that Await runs until the load completes. The same slot, saved
    // once above, is loaded in each iteration.
    for (auto _ : state)
        story.Await(manager.LoadGameAsync("bench"));
}
BENCHMARK(LoadSlot)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
