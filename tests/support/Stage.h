#pragma once

#include "engine/assets/Assets.h"
#include "engine/host/Renderer.h"
#include "engine/scene/World.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Interface.h"

#include <filesystem>
#include <memory>

struct SDL_Window;

namespace Engine::Testing {

/// A temporary folder, removed with its contents when it goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

/// An interface on an offscreen window, with the system's fonts in a content folder of its own:
/// enough to lay out, draw and touch widgets without the game.
class Stage {
public:
    enum class Content { SystemFonts, Game };
    /// `Content::Game` reads the built content of the game instead of a folder of fonts.
    explicit Stage(glm::ivec2 windowSize = {540, 960}, Content content = Content::SystemFonts);
    explicit Stage(Content content) : Stage({540, 960}, content) {}
    ~Stage();

    /// One frame of a fixed length: clocks, starts and updates, due tasks, layout, destruction.
    void Frame(double seconds = 1.0 / 60);
    void Frames(int count, double seconds = 1.0 / 60);
    /// Draws the frame (and writes it to a PNG when a path is given).
    void Draw(const std::filesystem::path& png = {});
    /// A tap at a canvas point: press, then release.
    void Tap(glm::vec2 point);
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8);

    /// A scene named "Test" whose root holds one canvas; objects go below Canvas().
    Object& Canvas() { return *canvas; }
    /// Where pictures written by a test go: a folder of the stage's content.
    const std::filesystem::path& ContentRoot() const { return content.Path(); }

    Scheduler scheduler;
    TweenManager tweens;
    World world;
    Interface interface{world};
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Assets> assets;

private:
    TempFolder content;
    SDL_Window* window = nullptr;
    Object* canvas = nullptr;
};

} // namespace Engine::Testing
