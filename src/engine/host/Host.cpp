/*
 * Wraps SDL as the machine the game runs on: the constructor brings up video, window and renderer
 * in that order, and the destructor takes them down in reverse. Once per frame the owner is
 * expected to drain PollEvents and pace itself with WaitForFrame, both of which follow the clock
 * and window kept here. SIGINT and SIGTERM reach the same event list through a process-wide flag.
 * DataFolderLock stands apart and keeps a second process off the same data folder.
 */
#include "engine/host/Host.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Engine {
namespace {

// Written by the signal handler and consumed by PollEvents. It belongs to the process, not to one
// Host.
std::atomic<bool> quitSignal{false};

// Only stores to the atomic: hardly anything else is allowed inside a signal handler.
void OnSignal(int) { quitSignal = true; }

// Keeps the window's shape while neither side drops below 1080x1920. A 1080x2400 window has aspect
// 2.22, above 1.78, so the canvas is 1080x2400; a 1920x1080 window has aspect 0.5625 and gets
// about 3413x1920. An empty window gets the base size, which also avoids dividing by zero.
glm::vec2 CanvasFor(glm::vec2 window) {
    if (window.x <= 0 || window.y <= 0) return {1080, 1920};
    float aspect = window.y / window.x;
    if (aspect >= 1920.0f / 1080.0f) return {1080, 1080 * aspect};
    return {1920 / aspect, 1920};
}

} // namespace

Host::Host(HostOptions hostOptions) : options(std::move(hostOptions)) {
    if (options.offscreen) {
        // The driver is chosen while the video subsystem starts, so the hint must be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Offscreen frames are drawn in software: nothing to gain from loading a GL stack.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        throw Error("No display: Verelta needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set)");
    }
    // SDL would otherwise turn the signals into a quit event only; the flag covers both.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw Error(fmt::format("No display: {}", SDL_GetError()));
    // Initialisation can succeed with a driver that shows nothing, for instance one named in the
    // environment, so success alone does not prove there is a display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy"))
        throw Error(fmt::format("No display: SDL found only its {} driver", driver));
    // A program that handles the signals itself keeps its own handlers.
    for (int number : {SIGINT, SIGTERM}) {
        struct sigaction current{};
        // A null new action only queries the current handler. An ignored signal counts as
        // unhandled here and is taken over too.
        if (sigaction(number, nullptr, &current) == 0 &&
            (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN))
            std::signal(number, OnSignal);
    }

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.windowSize.x, options.windowSize.y, flags);
    if (!window) throw Error(fmt::format("Could not open a window: {}", SDL_GetError()));
    SDL_Renderer* native = SDL_CreateRenderer(
        window, -1,
        options.offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a usable accelerated renderer the game still runs, drawn in software.
    if (!native) native = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!native) throw Error(fmt::format("Could not draw in the window: {}", SDL_GetError()));
    renderer = std::make_unique<Renderer>(native);
    lastFrame = Seconds();
}

// The Renderer does not own its SDL renderer, so it is destroyed here, before the window it draws
// in. SDL frees a renderer's textures along with it, so every Texture must be released before the
// Host goes.
Host::~Host() {
    if (renderer) {
        SDL_DestroyRenderer(renderer->Native());
        renderer.reset();
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::vec2 Host::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Measured from output pixels, which outnumber window units on a high-density display.
glm::vec2 Host::CanvasSize() const { return CanvasFor(renderer->OutputSize()); }

// One factor serves both axes because the canvas has the window's shape. With a 540 wide window
// and a 1080 wide canvas it is 2, so (100, 200) becomes (200, 400).
glm::vec2 Host::WindowToCanvas(glm::vec2 position) const {
    glm::vec2 window = WindowSize();
    return window.x > 0 ? position * (CanvasSize().x / window.x) : position;
}

double Host::Seconds() const {
    if (options.simulatedClock) return simulatedSeconds;
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Host::AdvanceClock(double seconds) {
    Require(options.simulatedClock, "Only a simulated clock can be moved");
    // Negative steps count as zero, so simulated time never runs backwards.
    simulatedSeconds += std::max(0.0, seconds);
}

void Host::WaitForFrame(double framesPerSecond) {
    // Simulated time does not pass while waiting, so there is nothing to wait for.
    if (options.simulatedClock) return;
    double due = lastFrame + 1.0 / std::max(1.0, framesPerSecond);
    double now = Seconds();
    // Given a null event, SDL_WaitEventTimeout leaves what woke it in the queue, where PollEvents
    // still finds it.
    if (now < due) {
        auto milliseconds = static_cast<int>((due - now) * 1000);
        // The offscreen driver cannot wait for events: SDL would poll every millisecond instead.
        if (options.offscreen)
            SDL_Delay(static_cast<Uint32>(milliseconds));
        else
            SDL_WaitEventTimeout(nullptr, milliseconds);
    }
    // Counting from the due time rather than from now keeps small delays from adding up. After a
    // long stall the schedule is at most 0.1 s behind: due at 10.02 but finished at 10.5, it
    // continues from 10.4 instead of rushing through every missed frame.
    lastFrame = std::max(due, Seconds() - 0.1);
}

void Host::SetVSync(bool on) { SDL_RenderSetVSync(renderer->Native(), on ? 1 : 0); }

bool Host::QuitSignalled() { return quitSignal.load(); }

std::vector<HostEvent> Host::PollEvents() {
    std::vector<HostEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            events.push_back({HostEvent::Kind::Quit});
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches, marked with SDL_TOUCH_MOUSEID. Fingers
            // are reported by their own cases below, so without this check one touch would arrive
            // twice.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                events.push_back({HostEvent::Kind::PointerDown,
                                  0,
                                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                events.push_back({HostEvent::Kind::PointerUp,
                                  0,
                                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                events.push_back({HostEvent::Kind::PointerMove,
                                  0,
                                  {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            glm::vec2 window = WindowSize();
            auto kind = event.type == SDL_FINGERDOWN ? HostEvent::Kind::PointerDown
                        : event.type == SDL_FINGERUP ? HostEvent::Kind::PointerUp
                                                     : HostEvent::Kind::PointerMove;
            // Finger positions come as fractions of the window: 0.5 across a 540 wide window is
            // 270. Pointer 0 is the mouse, hence the added 1: finger id 2003 becomes pointer 4.
            events.push_back({kind,
                              static_cast<int>(event.tfinger.fingerId % 1000) + 1,
                              {event.tfinger.x * window.x, event.tfinger.y * window.y}});
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                events.push_back({HostEvent::Kind::FocusGained});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.push_back({HostEvent::Kind::FocusLost});
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                events.push_back({HostEvent::Kind::Minimised});
                break;
            case SDL_WINDOWEVENT_RESTORED:
                events.push_back({HostEvent::Kind::Restored});
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
                events.push_back({HostEvent::Kind::Resized});
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    // Reading and clearing in one step turns a signal into one Quit event; several signals between
    // two polls merge into one.
    if (quitSignal.exchange(false)) events.push_back({HostEvent::Kind::Quit});
    return events;
}

std::string Host::Clipboard() const {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void Host::SetClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

bool Host::OpenLink(const std::string& url) {
    // Recorded before the attempt, so a link that fails to open is listed too. The list grows
    // until TakeOpenedLinks empties it.
    openedLinks.push_back(url);
    if (options.offscreen) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

std::string Host::Platform() const { return options.platform.empty() ? SDL_GetPlatform() : options.platform; }

std::string Host::SystemLanguage() const {
    if (!options.language.empty()) return options.language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string language = locales[0].language ? locales[0].language : "";
        // The list and its strings are a single allocation, so the language is copied out before
        // this call.
        SDL_free(locales);
        if (!language.empty()) return language.substr(0, 2);
    }
    return "en";
}

// The lock is tied to the open descriptor, not to the file's existence: the system drops it when
// the process dies, so a leftover .lock file blocks nobody. O_CLOEXEC keeps programs started from
// here from inheriting it.
DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    auto path = folder / ".lock";
    descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) throw Error(fmt::format("The data folder {} is not writable", folder.string()));
    // LOCK_NB fails at once instead of waiting for the other copy. The descriptor is closed here
    // because no destructor runs for an object whose constructor throws.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        descriptor = -1;
        throw Error(fmt::format("Another copy of Verelta is running on the data folder {}", folder.string()));
    }
}

DataFolderLock::~DataFolderLock() {
    if (descriptor >= 0) ::close(descriptor);
}

} // namespace Engine
