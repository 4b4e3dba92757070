#pragma once

#include "engine/base/Error.h"
#include "engine/tasks/Cancellation.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Cancelled };

template <typename T = void>
class Task;

namespace Detail {

void ReportUnobservedError(std::exception_ptr error);
struct TaskStateBase;
/// Every task started on this thread is known until it ends, so a run can end them all.
void RegisterRunning(const std::shared_ptr<TaskStateBase>& state);

/// What a task and its awaiters share. It outlives the coroutine frame, so a finished task can be
/// asked for its status and result as long as anyone holds it.
struct TaskStateBase {
    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr error;
    bool observed = false;
    bool killed = false;
    std::coroutine_handle<> frame;         // while pending
    std::coroutine_handle<> awaiter;       // the coroutine that awaits it directly
    std::weak_ptr<TaskStateBase> awaiting; // the task this one waits on now
    std::map<int, std::function<void()>> callbacks;
    int nextCallback = 1;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() {
        if (status == TaskStatus::Faulted && !observed) ReportUnobservedError(error);
    }

    bool Done() const { return status != TaskStatus::Pending; }
    int OnComplete(std::function<void()> callback) {
        int id = nextCallback++;
        callbacks.emplace(id, std::move(callback));
        return id;
    }
    void RemoveCallback(int id) { callbacks.erase(id); }

    void Fail(std::exception_ptr exception) {
        error = exception;
        try {
            std::rethrow_exception(exception);
        } catch (const CancelledError&) {
            status = TaskStatus::Cancelled;
        } catch (...) {
            status = TaskStatus::Faulted;
        }
    }

    /// Runs the completion callbacks and hands back the direct awaiter to resume.
    std::coroutine_handle<> Complete() {
        frame = {};
        auto next = std::exchange(awaiter, {});
        while (!callbacks.empty()) {
            auto first = callbacks.begin();
            auto callback = std::move(first->second);
            callbacks.erase(first);
            callback();
        }
        return next;
    }

    void Rethrow() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }

    /// Ends a suspended task and whatever it waits on, without running the rest of it; whoever
    /// awaits it from outside gets a CancelledError.
    void Kill();
};

template <typename T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <typename T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            // The frame goes now; what follows must not touch it.
            auto keep = self.promise().state;
            self.destroy();
            auto next = keep->Complete();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() { state->Fail(std::current_exception()); }
};

template <typename T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
        this->state->status = TaskStatus::Succeeded;
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() { state->status = TaskStatus::Succeeded; }
};

/// Awaits a task state from a coroutine, and lets go of it if that coroutine is destroyed first.
template <typename T>
struct StateAwaiter {
    std::shared_ptr<TaskState<T>> state;
    std::coroutine_handle<> waiting;
    int callback = 0;

    StateAwaiter(std::shared_ptr<TaskState<T>> state) : state(std::move(state)) {}
    StateAwaiter(StateAwaiter&& other) noexcept
        : state(std::move(other.state)), waiting(std::exchange(other.waiting, {})),
          callback(std::exchange(other.callback, 0)) {}
    StateAwaiter(const StateAwaiter&) = delete;
    ~StateAwaiter() { Release(); }

    bool await_ready() const noexcept { return state->Done(); }

    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        waiting = handle;
        if constexpr (requires { handle.promise().state->awaiting; })
            handle.promise().state->awaiting = state;
        if (!state->awaiter) {
            state->awaiter = handle;
        } else {
            callback = state->OnComplete([this] {
                callback = 0;
                auto resume = std::exchange(waiting, {});
                resume.resume();
            });
        }
    }

    T await_resume() {
        waiting = {};
        state->Rethrow();
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }

private:
    void Release() {
        if (!state || !waiting) return;
        if (state->awaiter == waiting) state->awaiter = {};
        if (callback != 0) state->RemoveCallback(callback);
        waiting = {};
    }
};

} // namespace Detail

/// An eager coroutine task: it runs up to its first real wait inside the call. Dropping it does not
/// stop it; an error that nobody awaits is reported through the scheduler.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;
    using State = Detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state(std::move(state)) {}
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /// A task that has already succeeded.
    template <typename U>
        requires(!std::is_void_v<T> && std::is_convertible_v<U, T>)
    static Task FromResult(U&& value) {
        auto done = std::make_shared<State>();
        done->value.emplace(std::forward<U>(value));
        done->status = TaskStatus::Succeeded;
        return Task(done);
    }

    bool Valid() const { return state != nullptr; }
    TaskStatus Status() const { return state ? state->status : TaskStatus::Succeeded; }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCancelled() const { return Status() == TaskStatus::Cancelled; }

    /// The result of a finished task; raises its error, or PreconditionError while it runs.
    decltype(auto) Result() const {
        Require(state != nullptr && state->Done(), "Task::Result asked of a task that has not finished");
        state->Rethrow();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state->value);
    }

    /// Marks the error as seen so it is not reported, and gives it back.
    std::exception_ptr Exception() const {
        if (!state) return nullptr;
        state->observed = true;
        return state->error;
    }

    auto operator co_await() && {
        Require(state != nullptr, "Awaiting an empty task");
        return Detail::StateAwaiter<T>(state);
    }
    auto operator co_await() & {
        Require(state != nullptr, "Awaiting an empty task");
        return Detail::StateAwaiter<T>(state);
    }

    const std::shared_ptr<State>& SharedState() const { return state; }

private:
    std::shared_ptr<State> state;
};

namespace Detail {
template <typename T>
Task<T> Promise<T>::get_return_object() {
    this->state->frame = std::coroutine_handle<Promise<T>>::from_promise(*this);
    RegisterRunning(this->state);
    return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() {
    state->frame = std::coroutine_handle<Promise<void>>::from_promise(*this);
    RegisterRunning(state);
    return Task<void>(state);
}
} // namespace Detail

/// A task that code completes by hand: the bridge from callbacks to awaiting.
template <typename T = void>
class TaskCompletion {
public:
    using State = Detail::TaskState<T>;

    TaskCompletion() : state(std::make_shared<State>()) {}

    Task<T> GetTask() const { return Task<T>(state); }
    bool IsDone() const { return state->Done(); }

    template <typename U>
        requires(!std::is_void_v<T>)
    void SetResult(U&& value) {
        if (state->Done()) return;
        state->value.emplace(std::forward<U>(value));
        Finish(TaskStatus::Succeeded);
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!state->Done()) Finish(TaskStatus::Succeeded);
    }
    void SetException(std::exception_ptr error) {
        if (state->Done()) return;
        state->Fail(error);
        Resume();
    }
    void SetCancelled() { SetException(std::make_exception_ptr(CancelledError())); }

private:
    void Finish(TaskStatus status) {
        state->status = status;
        Resume();
    }
    void Resume() {
        auto keep = state;
        if (auto next = keep->Complete()) next.resume();
    }

    std::shared_ptr<State> state;
};

/// Lets a task run on with nobody awaiting it; its error is reported.
template <typename T>
void Forget(Task<T> task) {
    (void)task;
}

/// Ends every task of this thread that is still suspended, without running the rest of it: the end
/// of a run, so that no frame outlives what it refers to.
void KillAllTasks();

/// Ends a wait, not the work: completes as cancelled the moment `token` is cancelled, or as `task`
/// completes. The task keeps running, so it must own what it uses.
template <typename T>
Task<T> AttachExternalCancellation(Task<T> task, CancellationToken token);

/// The tasks that an owner started; KillAll ends those still suspended when the owner goes.
class TaskGroup {
public:
    TaskGroup() = default;
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    ~TaskGroup() { KillAll(); }

    template <typename T>
    void Add(Task<T> task) {
        if (!task.Valid() || task.IsCompleted()) return; // a finished one reports its error as it goes
        std::erase_if(running, [](auto& weak) { return weak.expired() || weak.lock()->Done(); });
        running.push_back(task.SharedState());
    }
    void KillAll();
    std::size_t RunningCount() const;

private:
    std::vector<std::weak_ptr<Detail::TaskStateBase>> running;
};

} // namespace Engine

#include "engine/tasks/TaskCombinators.h"
