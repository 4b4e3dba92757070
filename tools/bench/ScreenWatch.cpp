#include "ScreenWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Verelta::Bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// Rows read across the window at each look: a frame is presented whole, so a few rows see it.
constexpr int Rows = 16;
/// Between two looks; far below a frame, and little enough for the server to notice.
constexpr auto LookInterval = std::chrono::microseconds(250);

/// A window can go between two requests about it; that is no reason to end the watch.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

/// Waits for the process to end, for at most `seconds`; true when it has.
bool Reaped(pid_t pid, double seconds) {
    auto start = Clock::now();
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || done < 0) return true;
        if (Since(start) > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

ScreenWatch::ScreenWatch() : display(XOpenDisplay(nullptr)) {
    if (!display) throw std::runtime_error("no X display to watch (run under xvfb-run -a)");
    XSetErrorHandler(IgnoreErrors);
    root = DefaultRootWindow(display);
    pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    screenWidth = DisplayWidth(display, DefaultScreen(display));
    screenHeight = DisplayHeight(display, DefaultScreen(display));
}

ScreenWatch::~ScreenWatch() { XCloseDisplay(display); }

std::optional<ScreenWatch::Geometry> ScreenWatch::ShownWindowOf(pid_t pid) {
    // SDL names its process on its windows, the hidden ones it makes for itself too; a window
    // manager would put a frame around the window, so one level below the root's children is
    // searched as well.
    std::vector<Window> level{root};
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<Window> next;
        for (Window parent : level) {
            Window rootReturn = 0, parentReturn = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count)) continue;
            for (unsigned int i = 0; i < count; ++i) {
                next.push_back(children[i]);
                if (!OwnedBy(children[i], pid)) continue;
                if (auto geometry = Viewable(children[i])) {
                    XFree(children);
                    return geometry;
                }
            }
            if (children) XFree(children);
        }
        level = std::move(next);
    }
    return std::nullopt;
}

bool ScreenWatch::OwnedBy(unsigned long window, pid_t pid) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &value) != Success ||
        !value)
        return false;
    // Xlib hands 32-bit items over as longs.
    bool owned = format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(value)) == pid;
    XFree(value);
    return owned;
}

std::optional<ScreenWatch::Geometry> ScreenWatch::Viewable(unsigned long window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) return std::nullopt;
    // Only the part on the screen can be seen.
    int left = std::max(0, x), top = std::max(0, y);
    int right = std::min(screenWidth, x + attributes.width),
        bottom = std::min(screenHeight, y + attributes.height);
    if (right <= left || bottom <= top) return std::nullopt;
    return Geometry{left, top, right - left, bottom - top};
}

bool ScreenWatch::ShowsPixel(const Geometry& where) {
    // The screen's own pixels where the window lies: what is shown, whatever the window's visual.
    for (int row = 0; row < Rows; ++row) {
        int y = where.y + (2 * row + 1) * where.height / (2 * Rows);
        XImage* image =
            XGetImage(display, root, where.x, y, static_cast<unsigned>(where.width), 1, AllPlanes, ZPixmap);
        if (!image) continue;
        unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
        bool lit = false;
        for (int x = 0; x < where.width && !lit; ++x)
            lit = (XGetPixel(image, x, 0) & colour) != 0;
        XDestroyImage(image);
        if (lit) return true;
    }
    return false;
}

FirstPixel ScreenWatch::Measure(const std::vector<std::string>& arguments, double limitSeconds) {
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    FirstPixel result;
    pid_t pid = 0;
    auto start = Clock::now();
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {std::nullopt, "could not execute " + arguments.front()};

    std::optional<Geometry> seen;
    bool ended = false;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            result.failure = arguments.front() + " ended before it showed anything";
            break;
        }
        if (auto geometry = ShownWindowOf(pid); geometry && ShowsPixel(*geometry)) {
            result.seconds = Since(start);
            seen = geometry;
            break;
        }
        if (Since(start) > limitSeconds) {
            result.failure = arguments.front() + " showed nothing in time";
            break;
        }
        std::this_thread::sleep_for(LookInterval);
    }
    if (!ended) {
        kill(pid, SIGTERM);
        if (!Reaped(pid, 10)) {
            kill(pid, SIGKILL);
            Reaped(pid, 10);
        }
    }
    // The next program must find the screen as this one did.
    if (seen)
        for (auto gone = Clock::now(); !ScreenBlackAt(*seen) && Since(gone) < 2;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result;
}

bool ScreenWatch::ScreenBlackAt(const Geometry& where) {
    XSync(display, False);
    return !ShowsPixel(where);
}

} // namespace Verelta::Bench
