/*
 * Hosts the engine on a hidden offscreen window for tests and moves it on one hand-fed frame at a
 * time. The constructor brings up SDL, a software renderer, the assets and a scene with one
 * canvas, and the destructor takes them down in dependency order. Time advances by the seconds
 * passed to Frame; Tap and Drag send pointer events and then run frames so that the scene can
 * respond.
 */
#include "support/Stage.h"

#include <SDL.h>
#include <random>
#include <stdexcept>

namespace Engine::Testing {

TempFolder::TempFolder() {
    std::random_device random;
    // The random suffix keeps test processes that run side by side out of each other's folders.
    path = std::filesystem::temp_directory_path() / fmt::format("verelta-test-{:x}", random());
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor; what
    // could not be removed stays behind.
    std::filesystem::remove_all(path, ignored);
}

namespace {
void CopyFont(const std::filesystem::path& from, const std::filesystem::path& fonts,
              const std::string& name) {
    // A font that is not installed is skipped, and the stage is still built.
    if (std::filesystem::exists(from)) std::filesystem::copy_file(from, fonts / name);
}
} // namespace

Stage::Stage(glm::ivec2 windowSize, Content source) {
    // SDL reads the driver hint when video starts, so it must be set before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Offscreen frames are drawn in software: nothing to gain from loading a GL stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    window = SDL_CreateWindow("Verelta test", 0, 0, windowSize.x, windowSize.y, SDL_WINDOW_HIDDEN);
    if (!window) throw std::runtime_error(SDL_GetError());
    SDL_Renderer* native = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!native) throw std::runtime_error(SDL_GetError());
    renderer = std::make_unique<Renderer>(native);
    auto fonts = content.Path() / "fonts";
    std::filesystem::create_directories(fonts);
    CopyFont("/usr/share/fonts/opentype/inter/Inter-Regular.otf", fonts, "Inter-Regular.otf");
    CopyFont("/usr/share/fonts/opentype/inter/Inter-Bold.otf", fonts, "Inter-Bold.otf");
    CopyFont("/usr/share/fonts/truetype/vollkorn/Vollkorn-Regular.ttf", fonts, "Vollkorn-Regular.ttf");
    CopyFont("/usr/share/fonts/truetype/vollkorn/Vollkorn-Bold.ttf", fonts, "Vollkorn-Bold.ttf");
    assets = std::make_unique<Assets>(source == Content::Game ? std::filesystem::path(VERELTA_CONTENT_DIR)
                                                              : content.Path(),
                                      renderer.get());
    float aspect = static_cast<float>(windowSize.y) / static_cast<float>(windowSize.x);
    // The canvas is at least 1080 by 1920 and grows along one side: a 540x1080 window gives
    // 1080x2160, a 960x960 one gives 1920x1920.
    world.SetCanvasSize(aspect >= 1920.0f / 1080.0f ? glm::vec2(1080, 1080 * aspect)
                                                    : glm::vec2(1920 / aspect, 1920));
    world.RegisterScene("Test", [this](Scene& scene) {
        canvas = &scene.Root().AddChild("Canvas");
        canvas->Transform().Stretch();
        canvas->Add<Engine::Canvas>();
    });
    // `canvas` is null until the scene's builder has run, so the scene is loaded before anyone can
    // call Canvas().
    world.LoadSceneNow("Test");
}

Stage::~Stage() {
    // The world shuts down while assets and renderer still stand. The assets hold a raw pointer to
    // the renderer, so they go before it, and the window goes last.
    world.Shutdown();
    assets.reset();
    if (renderer) {
        SDL_DestroyRenderer(renderer->Native());
        renderer.reset();
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Stage::Frame(double seconds) {
    // Sets the deltas that the tweens read below. Layout follows updates, due tasks and tweens so
    // that it takes in their changes.
    scheduler.BeginFrame(seconds);
    assets->WaitForDecoding();
    assets->Poll();
    world.Update();
    scheduler.RunDue();
    tweens.Update(scheduler.DeltaTime(TimeKind::Scaled), scheduler.DeltaTime(TimeKind::Unscaled));
    interface.Layout();
    world.EndFrame();
}

void Stage::Frames(int count, double seconds) {
    for (int i = 0; i < count; ++i)
        Frame(seconds);
}

void Stage::Draw(const std::filesystem::path& png) {
    // Lays out again so that changes made since the last frame are drawn.
    interface.Layout();
    interface.Draw(*renderer, {0.08f, 0.05f, 0.18f, 1});
    if (!png.empty()) renderer->SavePng(png);
}

void Stage::Tap(glm::vec2 point) {
    interface.PointerDown(0, point);
    interface.PointerUp(0, point);
    Frame();
}

void Stage::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    interface.PointerDown(0, from);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100, with a frame after
        // each. With 0 steps there are no moves, only the press and the release.
        interface.PointerMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frame();
    }
    interface.PointerUp(0, to);
    Frame();
}

} // namespace Engine::Testing
