#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace Verelta::Bench {

/// How long a program took, seen from outside, from just before its exec to the first pixel that
/// its window shows on the X screen.
struct FirstPixel {
    /// Seconds, or nothing when the program ended or showed nothing within the time allowed.
    std::optional<double> seconds;
    /// Why there is no figure.
    std::string failure;
};

/// A client of the X server of $DISPLAY that launches programs and watches the screen for their
/// windows, as a player's eye would: it reads the screen's pixels through the server, never the
/// program's own report. Rows across the window are read rather than all of it, so that watching
/// adds almost nothing to the server's work while the program also talks to it.
class ScreenWatch {
public:
    /// Raises when there is no X display to watch.
    ScreenWatch();
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    /// Executes `arguments` (the program first) as a fresh process with its output discarded,
    /// waits for its first non-black pixel for at most `limitSeconds`, then ends it with SIGTERM
    /// (SIGKILL if it does not go) and waits until its window has left the screen.
    FirstPixel Measure(const std::vector<std::string>& arguments, double limitSeconds = 20);

private:
    struct Geometry {
        int x, y, width, height;
    };
    /// Where the process's viewable window lies on the screen, if it has one yet.
    std::optional<Geometry> ShownWindowOf(pid_t pid);
    bool OwnedBy(unsigned long window, pid_t pid);
    std::optional<Geometry> Viewable(unsigned long window);
    bool ShowsPixel(const Geometry& where);
    bool ScreenBlackAt(const Geometry& where);

    ::_XDisplay* display = nullptr;
    unsigned long root = 0;
    unsigned long pidAtom = 0;
    int screenWidth = 0, screenHeight = 0;
};

} // namespace Verelta::Bench
