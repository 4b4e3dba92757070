#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/base/Faults.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "engine/storage/Disk.h"
#include "engine/storage/Preferences.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Interface.h"
#include "engine/web/Web.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace Engine {

/// One run of the game on a host: the clocks, the objects, the interface and the engine's
/// services. Everything that belongs to the run ends with it, so a test can launch a game, kill it
/// and launch it again in one process.
class Application : public ThreadCurrent<Application> {
public:
    struct Options {
        std::filesystem::path content;
        std::filesystem::path data;
        /// Shared with whoever sets them; a run makes its own when none is given.
        std::shared_ptr<Faults> faults;
        /// For a run that nobody watches (the play-through driver): after its first frame it draws
        /// only for screenshots, so that an animation that never ends costs no drawing.
        bool drawOnlyScreenshots = false;
        /// The first screen's pictures, decoding since before the window opened.
        std::shared_ptr<PicturesAhead> picturesAhead;
    };

    Application(Host& host, Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Runs frames until the run ends, pacing them to the target frame rate.
    void Run();
    /// One frame: the host's events, the clocks, every update and task, destruction, drawing when
    /// something changed.
    void Frame();
    bool Running() const { return running; }

    /// Asks the run to end as closing the window does, at the end of this frame.
    void RequestQuit() { quitRequested = true; }
    /// Focus lost, pause and quit, in that order, then everything is destroyed.
    void Quit();
    /// Ends the run with no callback at all, as a killed process would.
    void Kill();
    void LoseFocus();
    void GainFocus();
    /// Leaves the app (losing focus first) and comes back.
    void Pause();
    void Resume();

    double TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(double framesPerSecond) { targetFrameRate = framesPerSecond; }
    void SetVSync(bool on) { host.SetVSync(on); }

    /// This device's identifier: made once, kept in the data folder, as each phone has its own.
    const std::string& DeviceId();
    /// The version of the program.
    static std::string AppVersion();

    /// How many frames were drawn: a still screen draws none.
    std::int64_t DrawnFrames() const { return drawnFrames; }

    /// Draws the current frame into a PNG file.
    void Screenshot(const std::filesystem::path& path);

    Host& GetHost() { return host; }
    World& GetWorld() { return *world; }
    Interface& GetInterface() { return *interface; }
    /// The sound device opens after the first frame is drawn, unless something asks for it sooner:
    /// opening it can take longer than the whole first frame.
    Audio& GetAudio();
    /// Every file write of the run goes through it.
    const std::shared_ptr<Disk>& GetDisk() { return disk; }
    Web& GetWeb() { return *web; }
    /// The key-value store of the data folder, durable when a call returns.
    Preferences& GetPreferences() { return *preferences; }
    Faults& GetFaults() { return *options.faults; }
    Scheduler& GetScheduler() { return *scheduler; }
    const Options& GetOptions() const { return options; }

    static constexpr glm::vec4 ClearColor{0.078f, 0.055f, 0.18f, 1};

private:
    void HandleEvents();
    void ApplyFaults();
    void DrawIfChanged();

    Host& host;
    Options options;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<World> world;
    std::unique_ptr<Interface> interface;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<Audio> audio;
    std::shared_ptr<Disk> disk;
    std::unique_ptr<Web> web;
    std::unique_ptr<Preferences> preferences;
    ScopedConnection faultsChanged;
    bool running = true;
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    double targetFrameRate = 60;
    std::int64_t drawnFrames = 0;
    std::string deviceId;
    double lastFrame = 0;
    double suspended = 0;
};

} // namespace Engine
