/*
 * Drives tweens and sequences with hand-made frames and checks values, callbacks and awaiting
 * tasks after each. A test builds its Frames first, since To and Sequence::Create are given no
 * manager, then animates plain numbers and calls Run. Between runs, values change only through the
 * test itself or a handle call such as Complete. Frame lengths are binary fractions such as 0.25,
 * so their sums are exact and end values can be compared with EXPECT_EQ.
 */
#include "engine/base/Log.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

/// Runs frames of a fixed length, updating tweens as the frame loop does.
struct Frames {
    Scheduler scheduler;
    TweenManager tweens;
    // The clock moves first, so that Update gets this frame's two deltas. Update comes last, so a
    // task found released after one Run was released inside Update, not by RunDue.
    void Run(int count = 1, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) {
            scheduler.BeginFrame(seconds);
            scheduler.RunDue();
            tweens.Update(scheduler.DeltaTime(TimeKind::Scaled), scheduler.DeltaTime(TimeKind::Unscaled));
        }
    }
};

/// Two numbers to animate, evenly unless a test says otherwise.
struct Values {
    float x = 0;
    float y = 0;
    // The getter and setter hold this, so a Values must stay where it is while its tweens run.
    // Linear keeps expected values plain fractions: 10 over 1 s stands at 2.5 after one frame.
    Tween X(float end, double seconds) {
        return To([this] { return x; }, [this](float value) { x = value; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    Tween Y(float end, double seconds) {
        return To([this] { return y; }, [this](float value) { y = value; }, end, seconds)
            .SetEase(Ease::Linear);
    }
};

struct Target : Referable {
    float value = 0;
};

// Takes the task by value so that the coroutine keeps it while suspended; trace must outlive the
// wait. The entry is written only if co_await returns normally, so "released" also rules out an
// exception.
Task<> Await(Task<> done, std::vector<std::string>* trace) {
    co_await done;
    trace->push_back("released");
}

} // namespace

// The start must not be read when the tween is built (0) or during the delay (4). The second frame
// ends the 0.5 s delay and reads 6; half a second later x is 6 + (10 - 6) * 0.5 = 8.
TEST(Tween, ReadsItsStartValueWhenItsDelayIsOver) {
    Frames frames;
    Values v;
    auto tween = v.X(10, 1).SetDelay(0.5);
    v.x = 4;
    frames.Run();
    EXPECT_EQ(v.x, 4); // in its delay: not touched
    v.x = 6;
    frames.Run();
    EXPECT_EQ(v.x, 6);
    frames.Run(2);
    EXPECT_FLOAT_EQ(v.x, 8);
    EXPECT_TRUE(tween.IsPlaying());
    frames.Run(2);
    EXPECT_EQ(v.x, 10);
    EXPECT_FALSE(tween.IsActive());
}

TEST(Tween, EasesOutAndSnapsVectorsToWholeNumbers) {
    Frames frames;
    Values v;
    // No SetEase here, so this checks the default: OutQuad at 0.125 is 1 - 0.875 * 0.875 =
    // 0.234375, which puts x at 1.875.
    auto eased = To([&] { return v.x; }, [&](float value) { v.x = value; }, 8, 1);
    glm::vec2 position{0, 0};
    To([&] { return position; }, [&](glm::vec2 value) { position = value; }, glm::vec2{3, 10}, 1)
        .SetEase(Ease::Linear)
        .SetSnapping(true);
    frames.Run(1, 0.125);
    EXPECT_FLOAT_EQ(v.x, 8 * Evaluate(Ease::OutQuad, 0.125));
    EXPECT_EQ(position, glm::vec2(0, 1)); // 0.375 and 1.25
    frames.Run(7, 0.125);
    EXPECT_EQ(position, glm::vec2(3, 10));
}

TEST(Tween, LoopsRestartOrPlayBackwards) {
    struct Case {
        int loops;
        LoopType type;
        float atOneAndAQuarter;
        float last;
    };
    for (auto [loops, type, atOneAndAQuarter, last] :
         {Case{2, LoopType::Restart, 2.5f, 10}, Case{2, LoopType::Yoyo, 7.5f, 0},
          Case{3, LoopType::Yoyo, 7.5f, 10}}) {
        Frames frames;
        Values v;
        auto tween = v.X(10, 1).SetLoops(loops, type);
        // Five frames are 1.25 s, a quarter into the second pass: Restart counts up again to 2.5,
        // Yoyo comes back from 10 to 7.5.
        frames.Run(5);
        EXPECT_FLOAT_EQ(v.x, atOneAndAQuarter) << loops;
        // Runs past the end, so the last value must also hold: two loops get 3.25 s for 2 s of
        // animation. Yoyo ends at 0 after an even number of passes and at 10 after an odd one.
        frames.Run(4 * loops);
        EXPECT_EQ(v.x, last) << loops;
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST(Tween, PausesAndCompletesWhereverItStands) {
    Frames frames;
    Values v;
    std::vector<std::string> trace;
    auto endless =
        v.X(10, 1).SetLoops(InfiniteLoops, LoopType::Yoyo).OnComplete([&] { trace.push_back("x done"); });
    auto paused = v.Y(10, 1);
    paused.Pause();
    frames.Run(10); // 2.5 s: the third pass, forwards again
    EXPECT_FLOAT_EQ(v.x, 5);
    EXPECT_EQ(v.y, 0);
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_TRUE(paused.IsActive());

    endless.Complete(); // finishes its current pass
    EXPECT_EQ(v.x, 10);
    EXPECT_EQ(trace, std::vector<std::string>{"x done"});
    // The 2.5 s spent paused do not count: two frames after Play, y is at 5 and not at its end.
    paused.Play();
    frames.Run(2);
    EXPECT_FLOAT_EQ(v.y, 5);
    paused.Complete();
    EXPECT_EQ(v.y, 10);
    EXPECT_FALSE(paused.IsActive());
}

TEST(Tween, UnscaledTimeRunsWhileTheTimeScaleIsZero) {
    Frames frames;
    Values v;
    frames.scheduler.SetTimeScale(0);
    auto scaled = v.X(10, 1);
    // The step keeps its default time kind; the clock chosen for the sequence drives it, so y gets
    // its full second while the scaled delta stays 0.
    auto unscaled = Sequence::Create().Append(v.Y(10, 1)).SetUpdate(TimeKind::Unscaled);
    frames.Run(4);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 10);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FALSE(unscaled.IsActive());
}

TEST(Tween, PunchShakesAboutItsStartAndEndsThere) {
    struct Case {
        double elasticity;
        bool passesTheStart;
    };
    // Elasticity limits how far the swing may pass the start on the other side: with 0 the lower
    // bound is 1, with 1 it is 1 - 0.2 = 0.8.
    for (auto [elasticity, passesTheStart] : {Case{0, false}, Case{1, true}}) {
        Frames frames;
        glm::vec3 scale{1, 1, 1};
        Punch([&] { return scale; }, [&](glm::vec3 value) { scale = value; }, glm::vec3{0.2f, 0.2f, 0}, 1, 2,
              elasticity)
            .SetEase(Ease::Linear);
        float highest = 1, lowest = 1;
        for (int i = 0; i < 64; ++i) {
            // 64 frames of 1/64 s add up to exactly 1 s, so the last one lands on the tween's end.
            frames.Run(1, 1.0 / 64);
            highest = std::max(highest, scale.x);
            lowest = std::min(lowest, scale.x);
            EXPECT_EQ(scale.z, 1);
        }
        EXPECT_EQ(scale, glm::vec3(1, 1, 1));
        EXPECT_NEAR(highest, 1.2f, 0.005f);
        EXPECT_EQ(lowest < 0.95f, passesTheStart) << lowest;
        EXPECT_GE(lowest, 1 - 0.2f * elasticity - 1e-6f);
    }
}

TEST(TweenSequence, StepsTakeTheirStartValueWhenTheyBegin) {
    Frames frames;
    Values v;
    // Frame 1 is halfway from 2 to 10, at 6. Frame 2 ends the step and, at the same 0.5 s, runs
    // the callback, so the next step starts from 100. Frame 3 is halfway from 100 to 20, at 60.
    auto sequence =
        Sequence::Create().Append(v.X(10, 0.5)).AppendCallback([&] { v.x = 100; }).Append(v.X(20, 0.5));
    v.x = 2; // before the first update
    frames.Run();
    EXPECT_FLOAT_EQ(v.x, 6);
    frames.Run();
    EXPECT_EQ(v.x, 100);
    frames.Run();
    EXPECT_FLOAT_EQ(v.x, 60);
    frames.Run();
    EXPECT_EQ(v.x, 20);
    EXPECT_FALSE(sequence.IsActive());
}

TEST(TweenSequence, JoinInsertAndCallbacksKeepTheirPlaces) {
    Frames frames;
    std::vector<std::string> trace;
    float a = 0, b = 0, c = 0;
    auto now = [&] { return frames.scheduler.Time(TimeKind::Scaled); };
    auto mark = [&](std::string name) {
        return [&, name] { trace.push_back(fmt::format("{} {}", name, now())); };
    };
    auto step = [&](std::string name, float& value, double seconds) {
        // The getter writes to the trace, so the expected list also shows that each step reads its
        // start once. name is copied because the parameter is gone by then; value refers to a, b
        // or c itself.
        return To(
                   [&, name] {
                       trace.push_back(fmt::format("{} begins {}", name, now()));
                       return value;
                   },
                   [&](float next) { value = next; }, 1, seconds)
            .SetEase(Ease::Linear);
    };
    // Insert and InsertCallback take times from the start of the sequence and here leave its end
    // alone. So a runs from 0 to 1, b from 0 to 0.5, c from 0.25 to 0.5, and the interval from 1
    // to 1.5.
    Sequence::Create()
        .Append(step("a", a, 1))
        .Join(step("b", b, 0.5))
        .AppendCallback(mark("one"))
        .Insert(0.25, step("c", c, 0.25))
        .InsertCallback(0.5, mark("half"))
        .AppendInterval(0.5)
        .AppendCallback(mark("end"))
        .OnComplete(mark("complete"));
    // At 0.25 s b is halfway, while c has just begun and still has its start value.
    frames.Run(2, 0.125);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0);
    frames.Run(3, 0.125);
    b = 7; // a finished step leaves its target alone
    frames.Run(7, 0.125);
    EXPECT_EQ((std::vector<float>{a, b, c}), (std::vector<float>{1, 7, 1}));
    EXPECT_EQ(trace, (std::vector<std::string>{"a begins 0.125", "b begins 0.125", "c begins 0.25",
                                               "half 0.5", "one 1", "end 1.5", "complete 1.5"}));
}

TEST(TweenSequence, LoopsRewindOrPlayBackwards) {
    struct Case {
        LoopType type;
        glm::vec2 atOneAndAQuarter, atOneAndThreeQuarters, last;
    };
    for (auto [type, atOneAndAQuarter, atOneAndThreeQuarters, last] :
         {Case{LoopType::Restart, {5, 0}, {10, 5}, {10, 10}},
          Case{LoopType::Yoyo, {10, 5}, {5, 0}, {0, 0}}}) {
        Frames frames;
        Values v;
        auto sequence = Sequence::Create().Append(v.X(10, 0.5)).Append(v.Y(10, 0.5)).SetLoops(2, type);
        // At 1.25 s Restart has put both values back, so x is at 5 and y at 0. Yoyo stands at 0.75
        // on its way back: y has returned to 5 and x is still 10.
        frames.Run(5);
        EXPECT_EQ(glm::vec2(v.x, v.y), atOneAndAQuarter) << static_cast<int>(type);
        frames.Run(2);
        EXPECT_EQ(glm::vec2(v.x, v.y), atOneAndThreeQuarters) << static_cast<int>(type);
        frames.Run();
        EXPECT_EQ(glm::vec2(v.x, v.y), last) << static_cast<int>(type);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST(TweenSequence, ALongSuspensionDoesNotReplayEveryPass) {
    Frames frames;
    Values v;
    int passes = 0;
    auto pulse = Sequence::Create()
                     .Append(v.X(10, 0.5))
                     .Append(v.Y(10, 0.5))
                     .AppendCallback([&] { ++passes; })
                     .SetLoops(InfiniteLoops, LoopType::Yoyo)
                     .SetUpdate(TimeKind::Unscaled);
    // One pass lasts 1 s, so this frame spans 10000 of them. Passes may be skipped, but whether
    // their number is odd or even must survive: coming back, the Yoyo would show (10, 5).
    frames.Run(1, 10000.25);
    EXPECT_LT(passes, 100);
    // A quarter into a forward pass: the second step has not begun again, so it stands at its start.
    EXPECT_EQ(glm::vec2(v.x, v.y), glm::vec2(5, 0));
    EXPECT_TRUE(pulse.IsPlaying());
}

TEST(TweenSequence, ZeroLengthCompletesOnItsFirstUpdate) {
    Frames frames;
    Values v;
    std::vector<std::string> trace;
    auto empty = Sequence::Create().OnComplete([&] { trace.push_back("empty"); });
    // An endless loop of no length cannot advance by time, so it has to end after one pass. The
    // step of 0 s still sets x to 7 before the callback reads it.
    auto instant = Sequence::Create()
                       .Append(v.X(7, 0))
                       .AppendCallback([&] { trace.push_back(fmt::format("callback {}", v.x)); })
                       .SetLoops(InfiniteLoops)
                       .OnComplete([&] { trace.push_back("instant"); });
    auto waiting = Await(instant.AwaitCompletion(), &trace);
    EXPECT_TRUE(trace.empty()); // nothing runs in the frame that builds them
    frames.Run();
    EXPECT_EQ(trace, (std::vector<std::string>{"empty", "callback 7", "instant", "released"}));
    EXPECT_TRUE(waiting.IsSucceeded());
    EXPECT_FALSE(empty.IsActive());
}

// All three ends must look alike from outside: OnKill runs, OnComplete does not, and the awaiting
// task succeeds. Kill does this within the call, a lost target on the next update. A link on one
// step ends the whole sequence.
TEST(TweenSequence, KillingOrLosingTheTargetReleasesTheAwaitingTask) {
    enum class End { Kill, TargetGone, StepTargetGone };
    for (auto end : {End::Kill, End::TargetGone, End::StepTargetGone}) {
        Frames frames;
        std::vector<std::string> trace;
        auto target = std::make_unique<Target>();
        Target* raw = target.get();
        auto step = To([raw] { return raw->value; }, [raw](float value) { raw->value = value; }, 10, 1);
        if (end == End::StepTargetGone) step.SetLink(target->LifeToken());
        auto sequence =
            Sequence::Create().Append(step).OnComplete([&] { trace.push_back("complete"); }).OnKill([&] {
                trace.push_back("kill");
            });
        if (end == End::TargetGone) sequence.SetLink(target->LifeToken());
        auto waiting = Await(sequence.AwaitCompletion(), &trace);
        frames.Run();
        EXPECT_TRUE(sequence.IsActive());
        if (end == End::Kill) {
            sequence.Kill();
        } else {
            target.reset(); // the setter must not run again: it would write freed memory
            frames.Run();
        }
        EXPECT_EQ(trace, (std::vector<std::string>{"kill", "released"})) << static_cast<int>(end);
        EXPECT_TRUE(waiting.IsSucceeded());
        EXPECT_FALSE(sequence.IsActive());
        frames.Run(4);
    }
}

TEST(TweenSequence, HandlesStaySafeAndStepsAreFixedOnceItStarts) {
    Frames frames;
    Values v;
    auto step = v.X(10, 1);
    auto sequence = Sequence::Create().Append(step);
    EXPECT_THROW(step.Kill(), PreconditionError); // a step goes with its sequence
    EXPECT_THROW(sequence.Append(step), PreconditionError);
    auto running = v.Y(1, 1);
    frames.Run();
    EXPECT_THROW(sequence.Append(v.Y(1, 1)), PreconditionError);
    EXPECT_THROW(Sequence::Create().Append(running), PreconditionError);
    EXPECT_TRUE(step.IsActive());
    frames.Run(4);

    // Handles to an ended step, an ended tween and no tween at all behave alike: Kill does nothing
    // and the wait is already over. step.Kill() threw above because its sequence was still alive.
    for (const Tween& gone : {step, running, Tween()}) {
        EXPECT_FALSE(gone.IsActive());
        gone.Kill();
        EXPECT_TRUE(gone.AwaitCompletion().IsSucceeded());
    }
    sequence.Complete();
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(v.x, 10);
}

TEST(TweenManager, CallbacksMayKillOrCompleteTweensAndMakeNewOnes) {
    Frames frames;
    Values v;
    float late = 0;
    float z = 0;
    Tween other = v.Y(10, 1);
    Tween made;
    auto killing = Sequence::Create();
    killing.AppendInterval(0.25)
        .AppendCallback([&, killing] {
            other.Kill();
            killing.Kill();
            made = To([&] { return late; }, [&](float value) { late = value; }, 1, 0.5).SetEase(Ease::Linear);
        })
        .Append(v.X(10, 1));
    auto completing = Sequence::Create();
    // Complete, called from the callback at 0 s, carries a step that has not begun to its end: z
    // is 5 after one frame, though the step lasts 1 s.
    completing.AppendCallback([completing] { completing.Complete(); })
        .Append(To([&] { return z; }, [&](float value) { z = value; }, 5, 1));
    frames.Run();
    EXPECT_EQ(z, 5);
    EXPECT_FALSE(completing.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(killing.IsActive());
    EXPECT_EQ(late, 0); // made during the update: starts on the next one
    frames.Run();
    EXPECT_FLOAT_EQ(late, 0.5f);
    EXPECT_EQ(v.x, 0);
    // other was made first and had moved for 0.25 s before the callback killed it; a kill leaves
    // the value where it stood.
    EXPECT_FLOAT_EQ(v.y, 2.5f);
}

TEST(TweenManager, ARaisingCallbackIsLoggedAndEndsOnlyItsTween) {
    Frames frames;
    Values v;
    std::vector<std::string> trace;
    std::vector<std::string> errors;
    int listener = Log::AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    // The exception ends the sequence as a kill would, and the step behind the callback does not
    // begin. The separate tween on y still gets its 0.5 s, and two frames yield one error, so the
    // callback is not run again.
    auto failing = Sequence::Create()
                       .AppendCallback([] { throw std::runtime_error("broken callback"); })
                       .Append(v.X(10, 1))
                       .OnKill([&] { trace.push_back("kill"); });
    auto waiting = Await(failing.AwaitCompletion(), &trace);
    v.Y(10, 0.5);
    frames.Run(2);
    // The listener refers to the local errors, so it is removed before that goes out of scope.
    Log::RemoveListener(listener);
    EXPECT_EQ(trace, (std::vector<std::string>{"kill", "released"}));
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken callback"), std::string::npos);
}
