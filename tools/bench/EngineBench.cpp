// The engine's frame cost: a screen of 1,000 interface objects, one frame of work before drawing.

#include "engine/assets/Assets.h"
#include "engine/scene/World.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layouts.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace Engine;

/// A component that works every frame, as counters and timers do.
class Ticker : public Component {
public:
    double elapsed = 0;

private:
    // Adds the unscaled delta, so time scaling does not affect the sum.
    void Update() override { elapsed += Time::UnscaledDelta(); }
};

// Builds the scene once, outside the timed loop, so that only the frame work is measured. The loop
// repeats the order of Stage::Frame without waiting for or polling assets.
void FrameOfAThousandObjects(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    Renderer renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    Scheduler scheduler;
    TweenManager tweens;
    World world;
    Interface interface(world);
    Assets assets(std::filesystem::path(VERELTA_CONTENT_DIR), &renderer);

    int objects = 0;
    // Captures by reference: `objects` is filled in when LoadSceneNow runs this builder, and is
    // read only after the loop.
    world.RegisterScene("Bench", [&](Scene& scene) {
        auto& canvas = scene.Root().AddChild("canvas");
        canvas.Transform().Stretch();
        canvas.Add<Canvas>();
        auto& column = canvas.AddChild("column");
        column.Transform().Stretch();
        column.Add<VerticalLayoutGroup>();
        // Canvas and column make 2, and 100 rows of one panel and nine cells make 1,000, so the
        // reported count is 1,002; the scene's root is left out.
        objects += 2;
        for (int row = 0; row < 100; ++row) {
            auto& panel = column.AddChild("row");
            panel.Add<Image>();
            panel.Add<HorizontalLayoutGroup>();
            ++objects;
            for (int cell = 0; cell < 9; ++cell, ++objects) {
                auto& item = panel.AddChild("cell");
                auto& image = item.Add<Image>();
                // Cell 0 is tested first because 0 % 3 is also 0. In each row cell 0 gets a label,
                // cells 3 and 6 a button, cells 1, 4 and 7 a Ticker, and cells 2, 5 and 8 stay
                // plain images.
                if (cell == 0) {
                    auto& label = item.Add<Label>();
                    label.SetText("Row " + std::to_string(row));
                } else if (cell % 3 == 0) {
                    item.Add<Button>().targetGraphic = &image;
                } else if (cell % 3 == 1) {
                    item.Add<Ticker>();
                }
            }
        }
    });
    world.LoadSceneNow("Bench");
    for (auto _ : state) {
        // Every iteration simulates the same sixtieth of a second, however long it really takes.
        scheduler.BeginFrame(1.0 / 60);
        world.Update();
        scheduler.RunDue();
        tweens.Update(scheduler.DeltaTime(TimeKind::Scaled), scheduler.DeltaTime(TimeKind::Unscaled));
        interface.Layout();
        world.EndFrame();
    }
    state.counters["objects"] = objects;
    world.Shutdown();
    // The native renderer is destroyed before the window it draws to.
    SDL_DestroyRenderer(renderer.Native());
    SDL_DestroyWindow(window);
}
BENCHMARK(FrameOfAThousandObjects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
