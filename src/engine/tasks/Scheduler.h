#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/base/Event.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>

namespace Engine {

/// Which clock a wait counts on.
enum class TimeKind {
    Scaled,   ///< game time: capped at 0.25 s a frame and multiplied by the time scale
    Unscaled, ///< real time, a suspension of the app included
    Active,   ///< real time while the app runs: what time-outs count
};

/// The frame clocks and the waits that resume tasks. The frame loop owns one and advances it once a
/// frame; everything that waits finds it through Current().
class Scheduler : public ThreadCurrent<Scheduler> {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts the next frame: moves the clocks by the real seconds since the last frame, of which
    /// `suspendedSeconds` the app spent suspended.
    void BeginFrame(double realSeconds, double suspendedSeconds = 0);
    /// Resumes what is due: timers first, then the per-frame waiters, in the order registered.
    void RunDue();

    double Time(TimeKind kind) const;
    double DeltaTime(TimeKind kind) const;
    std::int64_t FrameCount() const { return frame; }
    double TimeScale() const { return timeScale; }
    void SetTimeScale(double scale) { timeScale = scale; }

    /// A timer fires once, on the first frame after this one at which `seconds` have passed on its
    /// clock. Returns an id for RemoveTimer.
    int AddTimer(double seconds, TimeKind kind, std::function<void()> fire);
    void RemoveTimer(int id);
    /// Called every frame, from the next one on, until it returns true.
    int AddFrameWaiter(std::function<bool()> poll);
    void RemoveFrameWaiter(int id);

    /// An error of a task that nobody awaited: logged, and raised here.
    Event<const std::string&> onUnobservedError;
    void ReportUnobserved(std::exception_ptr error);

    static constexpr double MaxScaledDelta = 0.25;

private:
    struct TimerEntry {
        double due;
        TimeKind kind;
        std::int64_t frame;
        std::function<void()> fire;
    };
    struct WaiterEntry {
        std::int64_t frame;
        std::function<bool()> poll;
    };

    std::map<int, TimerEntry> timers;
    std::map<int, WaiterEntry> waiters;
    int nextId = 1;
    std::int64_t frame = 0;
    double timeScale = 1;
    double times[3] = {0, 0, 0};
    double deltas[3] = {0, 0, 0};
};

} // namespace Engine
