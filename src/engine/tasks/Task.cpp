/*
 * Tasks end here in two ways: by completing, or by Kill, which destroys the suspended frame. The
 * waits are small coroutines around awaiters that the scheduler or a token resumes. Running tasks
 * are tracked by weak pointers, per thread and per TaskGroup, so tracking neither keeps a result
 * alive nor hinders a task from ending.
 */
#include "engine/tasks/Task.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace Engine {
namespace Detail {

void ReportUnobservedError(std::exception_ptr error) {
    if (Scheduler::HasCurrent()) {
        Scheduler::Current().ReportUnobserved(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (...) {
        Log::Error("Unobserved task error: {}", CurrentExceptionText());
    }
}

namespace {
thread_local std::vector<std::weak_ptr<TaskStateBase>> runningTasks;
}

void RegisterRunning(const std::shared_ptr<TaskStateBase>& state) {
    // Sweeps ended tasks only when the size is a power of two from 256 up: 256 & 255 is 0 and
    // sweeps, 257 & 256 is 256 and does not.
    if (runningTasks.size() >= 256 && (runningTasks.size() & (runningTasks.size() - 1)) == 0)
        std::erase_if(runningTasks, [](auto& weak) {
            auto locked = weak.lock();
            return !locked || locked->Done();
        });
    runningTasks.push_back(state);
}

void TaskStateBase::Kill() {
    if (Done() || killed) return;
    killed = true;
    if (auto child = awaiting.lock(); child && !child->Done()) {
        // Detached first, or the child's completion would resume the frame that is destroyed just
        // below.
        if (child->awaiter == frame) child->awaiter = {};
        child->Kill();
    }
    // `frame` is emptied before the destroy, whose destructors may run other code; a nested Kill
    // stops at `killed`. A TaskCompletion has no frame, so nothing is destroyed for it.
    if (auto running = std::exchange(frame, {})) running.destroy();
    status = TaskStatus::Cancelled;
    error = std::make_exception_ptr(CancelledError("The task ended with its owner"));
    observed = true;
    if (auto next = Complete()) next.resume();
}

} // namespace Detail

Task<> Delay(double seconds, TimeKind kind, CancellationToken token) {
    co_await Detail::TimerAwaiter{seconds, kind, std::move(token)};
}

// With no condition the first poll succeeds, and that comes a frame later.
Task<> NextFrame(CancellationToken token) { co_await Detail::FrameAwaiter{nullptr, std::move(token)}; }

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    // Raised inside the coroutine, so the error ends up in the returned task and not at the call.
    Require(static_cast<bool>(condition), "WaitUntil needs a condition");
    co_await Detail::FrameAwaiter{std::move(condition), std::move(token)};
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    // The tasks already run, so awaiting them in turn adds no delay. The error kept is the first
    // by position, not by time: if task 0 fails after task 1, task 0's is raised.
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
    Require(!tasks.empty(), "WhenAny needs at least one task");
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Among tasks already complete the lowest index wins. Asking for its exception marks the
        // error as seen, so it is not reported.
        if (tasks[i].IsCompleted()) {
            (void)tasks[i].Exception();
            co_return i;
        }
    }
    struct Shared {
        std::coroutine_handle<> handle;
        std::optional<std::size_t> winner;
    };
    auto shared = std::make_shared<Shared>();
    std::vector<int> callbacks;
    struct AnyAwaiter {
        std::shared_ptr<Shared> shared;
        bool await_ready() const noexcept { return shared->winner.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { shared->handle = handle; }
        std::size_t await_resume() const { return *shared->winner; }
        // If this coroutine is killed while it waits, callbacks left on the tasks find no handle
        // and resume nothing.
        ~AnyAwaiter() { shared->handle = {}; }
    };
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        callbacks.push_back(tasks[i].SharedState()->OnComplete([shared, i] {
            if (shared->winner) return;
            shared->winner = i;
            if (auto handle = std::exchange(shared->handle, {})) handle.resume();
        }));
    }
    std::size_t winner = co_await AnyAwaiter{shared};
    for (std::size_t i = 0; i < tasks.size(); ++i)
        tasks[i].SharedState()->RemoveCallback(callbacks[i]);
    (void)tasks[winner].Exception();
    co_return winner;
}

void KillAllTasks() {
    // Killing one may let another start; a bounded number of passes ends them all.
    for (int pass = 0; pass < 8 && !Detail::runningTasks.empty(); ++pass) {
        // Taken out of the list because a kill can resume an awaiter that starts a task, which
        // would change the vector during the loop.
        auto states = std::move(Detail::runningTasks);
        Detail::runningTasks.clear();
        for (auto& weak : states)
            if (auto state = weak.lock()) state->Kill();
    }
}

void TaskGroup::KillAll() {
    auto states = std::move(running);
    running.clear();
    for (auto& weak : states) {
        if (auto state = weak.lock()) state->Kill();
    }
}

std::size_t TaskGroup::RunningCount() const {
    // Ended tasks stay listed until the next Add, so the vector's size would count too many.
    return static_cast<std::size_t>(std::count_if(running.begin(), running.end(), [](auto& weak) {
        auto state = weak.lock();
        return state && !state->Done();
    }));
}

} // namespace Engine
