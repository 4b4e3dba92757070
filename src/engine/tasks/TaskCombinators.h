#pragma once

// Included by Task.h: the waits and combinators that tasks are written with.

#include "engine/tasks/Scheduler.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {

/// Suspends until a task state completes or a token is cancelled, whichever comes first.
struct EitherAwaiter {
    struct Shared {
        std::coroutine_handle<> handle;
        bool fired = false;
        void Fire() {
            if (fired || !handle) return;
            fired = true;
            handle.resume();
        }
    };
    std::shared_ptr<TaskStateBase> state;
    CancellationToken token;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    int callback = 0;
    CancellationRegistration registration;

    bool await_ready() const noexcept { return state->Done() || token.IsCancelled(); }
    void await_suspend(std::coroutine_handle<> handle) {
        shared->handle = handle;
        callback = state->OnComplete([shared = shared] { shared->Fire(); });
        registration = token.Register([shared = shared] { shared->Fire(); });
    }
    void await_resume() { Release(); }
    ~EitherAwaiter() { Release(); }

private:
    void Release() {
        shared->handle = {};
        if (callback != 0) state->RemoveCallback(std::exchange(callback, 0));
        registration.Reset();
    }
};

struct FrameAwaiter {
    std::function<bool()> ready;
    CancellationToken token;
    int waiter = 0;
    bool cancelled = false;
    CancellationRegistration registration;

    bool await_ready() {
        token.ThrowIfCancelled();
        return ready && ready();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        auto& scheduler = Scheduler::Current();
        waiter = scheduler.AddFrameWaiter([this, handle] {
            if (ready && !ready()) return false;
            waiter = 0;
            registration.Reset();
            handle.resume();
            return true;
        });
        registration = token.Register([this, handle] {
            Scheduler::Current().RemoveFrameWaiter(std::exchange(waiter, 0));
            cancelled = true;
            handle.resume();
        });
    }
    void await_resume() {
        if (cancelled) throw CancelledError();
    }
    ~FrameAwaiter() {
        if (waiter != 0 && Scheduler::HasCurrent()) Scheduler::Current().RemoveFrameWaiter(waiter);
    }
};

struct TimerAwaiter {
    double seconds;
    TimeKind kind;
    CancellationToken token;
    int timer = 0;
    bool cancelled = false;
    CancellationRegistration registration;

    bool await_ready() {
        token.ThrowIfCancelled();
        return false;
    }
    void await_suspend(std::coroutine_handle<> handle) {
        timer = Scheduler::Current().AddTimer(seconds, kind, [this, handle] {
            timer = 0;
            registration.Reset();
            handle.resume();
        });
        registration = token.Register([this, handle] {
            Scheduler::Current().RemoveTimer(std::exchange(timer, 0));
            cancelled = true;
            handle.resume();
        });
    }
    void await_resume() {
        if (cancelled) throw CancelledError();
    }
    ~TimerAwaiter() {
        if (timer != 0 && Scheduler::HasCurrent()) Scheduler::Current().RemoveTimer(timer);
    }
};

} // namespace Detail

/// Waits `seconds` on a clock; at least one frame, even for 0.
Task<> Delay(double seconds, TimeKind kind = TimeKind::Scaled, CancellationToken token = {});
inline Task<> Delay(double seconds, CancellationToken token) {
    return Delay(seconds, TimeKind::Scaled, std::move(token));
}
/// Waits for the next frame.
Task<> NextFrame(CancellationToken token = {});
/// Completes on the first check that finds `condition` true: at once, or on a later frame.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
/// Completes when every task has; raises the first error among them after all have finished.
Task<> WhenAll(std::vector<Task<>> tasks);
/// Completes with the index of the first task to complete, whatever its outcome.
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

template <typename T>
Task<T> AttachExternalCancellation(Task<T> task, CancellationToken token) {
    token.ThrowIfCancelled();
    co_await Detail::EitherAwaiter{task.SharedState(), token};
    if (!task.IsCompleted()) throw CancelledError();
    co_return co_await std::move(task);
}

} // namespace Engine
