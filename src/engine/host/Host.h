#pragma once

#include "engine/host/Renderer.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace Engine {

struct HostOptions {
    std::string title = "Verelta";
    glm::ivec2 windowSize{540, 960};
    /// A hidden window on SDL's offscreen driver, for the driver and tests; otherwise a display is
    /// required, and its absence is an error rather than an invisible game.
    bool offscreen = false;
    /// The clock moves only when told to (the driver's simulated time).
    bool simulatedClock = false;
    /// The device's language as a two-letter code; empty: the system's.
    std::string language;
    /// The operating system as SDL names it ("Linux", "Android"); empty: the one it runs on.
    std::string platform;
};

/// What the window and the system report between frames.
struct HostEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        FocusGained,
        FocusLost,
        Minimised,
        Restored,
        Resized,
        Quit
    };
    Kind kind;
    int pointer = 0;
    glm::vec2 position{0, 0}; ///< window pixels
};

/// The machine under the game: the window and its renderer, input, the clocks, the clipboard,
/// links, the system's language. One per process.
class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Renderer& GetRenderer() { return *renderer; }
    glm::vec2 WindowSize() const;
    /// The canvas for the window's shape: 1080x1920, grown in one direction.
    glm::vec2 CanvasSize() const;
    glm::vec2 WindowToCanvas(glm::vec2 position) const;
    bool Offscreen() const { return options.offscreen; }

    /// Seconds on a monotonic clock; on a simulated clock, what AdvanceClock added up.
    double Seconds() const;
    void AdvanceClock(double seconds);
    bool SimulatedClock() const { return options.simulatedClock; }
    /// Waits until the next frame is due at `framesPerSecond`, waking early for input.
    void WaitForFrame(double framesPerSecond);
    void SetVSync(bool on);

    std::vector<HostEvent> PollEvents();
    /// True once SIGINT or SIGTERM arrived.
    static bool QuitSignalled();

    std::string Clipboard() const;
    void SetClipboard(const std::string& text);
    /// Opens a link in the system's browser or mail program, with no shell in between.
    bool OpenLink(const std::string& url);
    /// The links opened since the last call (an offscreen host records them instead of opening).
    std::vector<std::string> TakeOpenedLinks() { return std::exchange(openedLinks, {}); }
    /// The system's language as a two-letter code ("en", "ru").
    std::string SystemLanguage() const;
    /// The operating system the game runs on, as SDL names it: "Linux", "Android", "Windows".
    std::string Platform() const;

private:
    HostOptions options;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    double simulatedSeconds = 0;
    std::vector<std::string> openedLinks;
    double lastFrame = 0;
};

/// Refuses a second copy on the same data folder: holds a lock file there while it lives.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int descriptor = -1;
};

} // namespace Engine
