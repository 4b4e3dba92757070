#pragma once

#include "engine/tasks/Scheduler.h"

#include <limits>
#include <memory>

namespace Verelta {

/// Process-wide state that belongs to the run: a T made on first use and dropped with the run's
/// frame clock, so that a run launched after another, in the same process, starts afresh.
template <typename T>
T& RunLocal() {
    thread_local std::weak_ptr<T> live;
    if (auto existing = live.lock()) return *existing;
    auto made = std::make_shared<T>();
    // A scheduler drops what its timers hold as it goes; this timer is never due.
    Engine::Scheduler::Current().AddTimer(std::numeric_limits<double>::infinity(), Engine::TimeKind::Unscaled,
                                          [made] { (void)made; });
    live = made;
    return *made;
}

} // namespace Verelta
