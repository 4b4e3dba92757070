/*
 * Three clocks advance in BeginFrame, and RunDue then runs the timers and polls that have come
 * due. Each entry carries the frame it was added in and is passed over until a later one, so a
 * callback that waits again is not run twice in a frame.
 */
#include "engine/tasks/Scheduler.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <vector>

namespace Engine {
void Scheduler::BeginFrame(double realSeconds, double suspendedSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    suspendedSeconds = std::clamp(suspendedSeconds, 0.0, realSeconds);
    ++frame;
    deltas[static_cast<int>(TimeKind::Unscaled)] = realSeconds;
    deltas[static_cast<int>(TimeKind::Active)] = realSeconds - suspendedSeconds;
    deltas[static_cast<int>(TimeKind::Scaled)] = std::min(realSeconds, MaxScaledDelta) * timeScale;
    for (int i = 0; i < 3; ++i)
        times[i] += deltas[i];
}

void Scheduler::RunDue() {
    // Ids are collected first because a callback may add or remove entries during the loop. Timers
    // fire in id order, not by due time.
    std::vector<int> due;
    for (auto& [id, timer] : timers) {
        if (timer.frame < frame && times[static_cast<int>(timer.kind)] >= timer.due) due.push_back(id);
    }
    for (int id : due) {
        auto found = timers.find(id);
        if (found == timers.end()) continue; // removed by an earlier one
        auto fire = std::move(found->second.fire);
        timers.erase(found);
        fire();
    }
    std::vector<int> polled;
    for (auto& [id, waiter] : waiters) {
        if (waiter.frame < frame) polled.push_back(id);
    }
    for (int id : polled) {
        auto found = waiters.find(id);
        if (found == waiters.end()) continue;
        // The poll may remove itself or others; keep it alive while it runs.
        auto poll = found->second.poll;
        // Erased by id: the poll may have removed its own entry, which leaves `found` invalid.
        if (poll()) waiters.erase(id);
    }
}

double Scheduler::Time(TimeKind kind) const { return times[static_cast<int>(kind)]; }
double Scheduler::DeltaTime(TimeKind kind) const { return deltas[static_cast<int>(kind)]; }

int Scheduler::AddTimer(double seconds, TimeKind kind, std::function<void()> fire) {
    int id = nextId++;
    // A negative wait counts as 0.
    timers.emplace(id, TimerEntry{Time(kind) + std::max(0.0, seconds), kind, frame, std::move(fire)});
    return id;
}

void Scheduler::RemoveTimer(int id) { timers.erase(id); }

int Scheduler::AddFrameWaiter(std::function<bool()> poll) {
    int id = nextId++;
    waiters.emplace(id, WaiterEntry{frame, std::move(poll)});
    return id;
}

void Scheduler::RemoveFrameWaiter(int id) { waiters.erase(id); }

void Scheduler::ReportUnobserved(std::exception_ptr error) {
    std::string text;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        text = CurrentExceptionText();
    }
    Log::Error("Unobserved task error: {}", text);
    onUnobservedError(text);
}

} // namespace Engine
