/*
 * Checks how coroutine tasks start, wait, finish, fail and get cancelled. Tasks run at once up to
 * their first real wait; after that the tests advance a scheduler by hand, one frame at a time, so
 * time passes only when they say so. Results, errors and cancellation travel from an awaited task
 * to the one awaiting it. Where an outcome is checked without running a frame, it has to arrive
 * inside the call that caused it.
 */
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

/// Runs frames of a fixed length on a scheduler of its own.
struct Frames {
    // Delay and NextFrame are given no scheduler, yet these frames drive them, so tests declare
    // their Frames before starting any wait.
    Scheduler scheduler;
    void Run(int count = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            scheduler.BeginFrame(seconds);
            scheduler.RunDue();
        }
    }
};

Task<int> Immediate(int value) { co_return value; }

// The trace is kept as a pointer in the coroutine, so the vector must outlive the task.
Task<int> AfterDelay(double seconds, int value, std::vector<std::string>* trace = nullptr) {
    if (trace) trace->push_back("start");
    co_await Delay(seconds);
    if (trace) trace->push_back("end");
    co_return value;
}

Task<> Throws() {
    // Waiting first makes the error surface while a frame runs rather than in the call that starts
    // the task.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

} // namespace

TEST(Task, RunsEagerlyAndAwaitingAFinishedTaskCostsNoFrame) {
    Frames frames;
    std::vector<std::string> trace;
    auto task = AfterDelay(0.5, 3, &trace);
    EXPECT_EQ(trace, std::vector<std::string>{"start"});
    // The co_await binds tighter than the +, so 3 + 1 is what goes to Immediate. The lambda
    // captures nothing; its task parameter is moved into the coroutine, which therefore does not
    // depend on the closure.
    auto outer = [](Task<int> inner) -> Task<int> { co_return co_await Immediate(co_await inner + 1); };
    auto result = outer(std::move(task));
    // Half a second is 30 frames of 1/60 s. The checks sit at 29 and 31, so rounding in the summed
    // time cannot decide the outcome.
    frames.Run(29);
    EXPECT_FALSE(result.IsCompleted());
    frames.Run(2);
    ASSERT_TRUE(result.IsSucceeded());
    EXPECT_EQ(result.Result(), 4);
}

TEST(Task, ZeroDelayStillCostsAFrame) {
    Frames frames;
    auto task = Delay(0);
    EXPECT_FALSE(task.IsCompleted());
    frames.Run();
    EXPECT_TRUE(task.IsSucceeded());
}

TEST(Task, ScaledTimeIsCappedAndScaledWhileUnscaledIsReal) {
    Frames frames;
    frames.scheduler.SetTimeScale(0.5);
    auto scaled = Delay(0.2, TimeKind::Scaled);
    // 0.9 s lies above the 0.25 s cap but below the real 1 s frame, so one frame ends this wait
    // only if its time is uncapped.
    auto unscaled = Delay(0.9, TimeKind::Unscaled);
    frames.Run(1, 1.0); // a long frame: 0.25 s capped, times 0.5
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_TRUE(unscaled.IsSucceeded());
    EXPECT_DOUBLE_EQ(frames.scheduler.DeltaTime(TimeKind::Scaled), 0.125);
    // The second frame brings the scaled time to 0.25 s, past the 0.2 s asked for.
    frames.Run(1, 1.0);
    EXPECT_TRUE(scaled.IsSucceeded());
}

TEST(Task, CancellationEndsTheWaitWithItsOwnError) {
    Frames frames;
    CancellationSource source;
    auto waiting = Delay(10, source.Token());
    auto watching = [](Task<> inner) -> Task<std::string> {
        try {
            co_await inner;
            co_return "finished";
        } catch (const CancelledError&) {
            co_return "cancelled";
        }
    }(std::move(waiting));
    source.Cancel();
    // No frame has run: cancelling resumes the waiter at once, and since it catches the error, its
    // own task succeeds.
    ASSERT_TRUE(watching.IsSucceeded());
    EXPECT_EQ(watching.Result(), "cancelled");
}

TEST(Task, LinkedAndTimedSourcesCancel) {
    Frames frames;
    CancellationSource parent;
    auto linked = CancellationSource::Linked({parent.Token()});
    parent.Cancel();
    EXPECT_TRUE(linked.IsCancelled());

    CancellationSource timed;
    timed.CancelAfter(1.0);
    frames.Run(30, 1.0 / 60);
    EXPECT_FALSE(timed.IsCancelled());
    // A suspension of the app does not count towards a time-out.
    frames.scheduler.BeginFrame(5.0, 5.0);
    frames.scheduler.RunDue();
    EXPECT_FALSE(timed.IsCancelled());
    // Half a second had passed before the suspension; 31 more frames bring the total to about
    // 1.017 s, just over the limit.
    frames.Run(31, 1.0 / 60);
    EXPECT_TRUE(timed.IsCancelled());
}

TEST(Task, AttachedCancellationEndsTheWaitButNotTheWork) {
    Frames frames;
    CancellationSource source;
    auto work = AfterDelay(1.0, 7);
    // The task is moved away next, so its state is kept here to watch the work go on after the
    // wrapper is cancelled.
    auto workState = work.SharedState();
    auto wrapped = AttachExternalCancellation(std::move(work), source.Token());
    source.Cancel();
    EXPECT_TRUE(wrapped.IsCancelled());
    EXPECT_FALSE(workState->Done());
    frames.Run(61);
    EXPECT_EQ(workState->status, TaskStatus::Succeeded);

    CancellationSource already;
    already.Cancel();
    // A token cancelled beforehand wins even over a task that has already finished.
    EXPECT_TRUE(AttachExternalCancellation(Immediate(1), already.Token()).IsCancelled());
}

TEST(Task, WhenAllAndWhenAny) {
    Frames frames;
    std::vector<Task<>> all;
    all.push_back(Delay(0.1));
    all.push_back(Delay(0.3));
    auto both = WhenAll(std::move(all));
    std::vector<Task<>> any;
    any.push_back(Delay(0.3));
    any.push_back(Delay(0.1));
    auto first = WhenAny(std::move(any));
    // 10 frames are about 0.167 s, between the two delays. WhenAny gives the position in the
    // vector, here 1 for the shorter delay.
    frames.Run(10);
    EXPECT_FALSE(both.IsCompleted());
    ASSERT_TRUE(first.IsSucceeded());
    EXPECT_EQ(first.Result(), 1u);
    frames.Run(15);
    EXPECT_TRUE(both.IsSucceeded());
}

TEST(Task, WaitUntilChecksAtOnceThenEveryFrame) {
    Frames frames;
    bool flag = true;
    EXPECT_TRUE(WaitUntil([&] { return flag; }).IsSucceeded());
    flag = false;
    auto waiting = WaitUntil([&] { return flag; });
    frames.Run(3);
    EXPECT_FALSE(waiting.IsCompleted());
    flag = true;
    frames.Run();
    EXPECT_TRUE(waiting.IsSucceeded());
}

TEST(Task, AnErrorNobodyAwaitsIsReportedOnce) {
    Frames frames;
    std::vector<std::string> reported;
    frames.scheduler.onUnobservedError.Connect([&](const std::string& text) { reported.push_back(text); });
    // Nobody holds this task, so its error goes to the scheduler's event; the one kept below holds
    // its error until Result throws it.
    Forget(Throws());
    auto awaited = Throws();
    frames.Run();
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});
    EXPECT_TRUE(awaited.IsFaulted());
    EXPECT_THROW(awaited.Result(), std::runtime_error);
}

TEST(Task, AGroupKillsItsTasksAndWhatTheyAwait) {
    Frames frames;
    std::vector<std::string> trace;
    struct Probe {
        std::vector<std::string>* trace;
        // Runs when the coroutine's frame is destroyed, which shows that a killed task releases
        // its locals.
        ~Probe() { trace->push_back("released"); }
    };
    auto inner = [](std::vector<std::string>* trace) -> Task<> {
        Probe probe{trace};
        co_await Delay(1);
        trace->push_back("inner ran on");
    };
    // The coroutine reaches the captured inner through this closure, so the closure must outlive
    // the task.
    auto outer = [inner](std::vector<std::string>* trace) -> Task<> {
        co_await inner(trace);
        trace->push_back("outer ran on");
    };
    {
        TaskGroup group;
        group.Add(outer(&trace));
        EXPECT_EQ(group.RunningCount(), 1u);
    }
    // Two seconds go well past the one-second delay, so a task that survived its group would have
    // resumed and left a trace.
    frames.Run(120);
    EXPECT_EQ(trace, std::vector<std::string>{"released"});
}

TEST(Task, ACompletionHandsItsResultToWhoeverAwaits) {
    TaskCompletion<int> completion;
    auto doubled = [](Task<int> value) -> Task<int> { co_return 2 * co_await value; }(completion.GetTask());
    EXPECT_FALSE(doubled.IsCompleted());
    // The awaiting task resumes inside this call, which is why no scheduler is needed here.
    completion.SetResult(21);
    completion.SetResult(5); // only the first outcome counts
    ASSERT_TRUE(doubled.IsSucceeded());
    EXPECT_EQ(doubled.Result(), 42);

    TaskCompletion<> cancelled;
    auto waiting = [](Task<> inner) -> Task<> { co_await inner; }(cancelled.GetTask());
    cancelled.SetCancelled();
    EXPECT_TRUE(waiting.IsCancelled());
}
