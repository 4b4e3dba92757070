/*
 * Checks the countdown timer by advancing it by hand, with no clock involved. Update first uses up
 * the remaining time, and only a further Update fires the callback, once, and finishes the timer.
 * The tests also cover switching it off, resetting it, and callbacks that restart or destroy the
 * very timer that runs them.
 */
#include "game/core/Timer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using Verelta::Timer;

TEST(Timer, FiresOnceOnTheAdvanceAfterTheOneThatUsedTheTimeUp) {
    struct Case {
        double total;
        double step;
        int firingAdvance;
    };
    // With 1 s in steps of 0.3 the fourth advance reaches 1.2 s and uses the time up, so the fifth
    // fires. A total of 0 has nothing to use up and fires on the first; a step of 5 past a total
    // of 2 still waits for the second.
    for (auto [total, step, firingAdvance] :
         {Case{1, 0.5, 3}, Case{0, 0.5, 1}, Case{1, 0.3, 5}, Case{2, 5, 2}}) {
        SCOPED_TRACE(testing::Message() << total << " s in steps of " << step);
        int fired = 0;
        Timer timer(total, [&fired] { ++fired; });
        for (int advance = 1; advance < firingAdvance; ++advance)
            timer.Update(step);
        EXPECT_FALSE(timer.IsFinished());
        EXPECT_EQ(fired, 0);
        timer.Update(step);
        EXPECT_EQ(fired, 1);
        timer.Update(step);
        EXPECT_EQ(fired, 1);
        EXPECT_TRUE(timer.IsFinished());
        EXPECT_TRUE(timer.IsOff());
        EXPECT_EQ(timer.TimeRest(), 0);
        EXPECT_EQ(timer.Passed(), timer.Total());
        if (total > 0) EXPECT_DOUBLE_EQ(timer.PassedPerc(), 100);
    }
}

TEST(Timer, ReportsWhatIsLeftAndPassedAsItRuns) {
    Timer timer(4);
    timer.Update(1);
    EXPECT_EQ(timer.TimeRest(), 3);
    EXPECT_EQ(timer.Passed(), 1);
    EXPECT_DOUBLE_EQ(timer.PassedPerc(), 25);
    EXPECT_DOUBLE_EQ(timer.TimeRestPercent(), 75);
    EXPECT_FALSE(timer.IsOff());
    // A timer of length 0 has no percentage but NaN, which equals nothing, so the table of cases
    // above checks the percentage only for totals over 0.
    EXPECT_TRUE(std::isnan(Timer(0).PassedPerc()));
}

TEST(Timer, SwitchedOffItNeverFiresAndAResetRunsItAgainWithItsCallback) {
    int fired = 0;
    Timer timer(1, [&fired] { ++fired; });
    timer.Update(0.5);
    timer.SetOff();
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_TRUE(timer.IsOff());
    timer.Update(1);
    EXPECT_EQ(fired, 0);

    timer.Reset();
    EXPECT_FALSE(timer.IsFinished());
    EXPECT_EQ(timer.TimeRest(), 1);
    timer.Update(1);
    timer.Update(1);
    EXPECT_EQ(fired, 1);
}

TEST(Timer, ItsCallbackMayRestartOrDestroyIt) {
    int rounds = 0;
    Timer repeating(1);
    repeating.OnTimeRest = [&] {
        ++rounds;
        repeating.Reset();
    };
    // Each round takes two advances, one to use up the second and one to fire, so six advances
    // give three rounds.
    for (int advance = 0; advance < 6; ++advance)
        repeating.Update(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(repeating.IsFinished());

    // The owner drops its timer from the callback, then goes on using what the callback holds.
    auto owned = std::make_unique<Timer>(0);
    auto message = std::make_shared<std::string>("ran out");
    std::string seen;
    // The message is captured by value and lives inside the callback. Reading it after the reset
    // works only if Update keeps the callback alive apart from the timer being destroyed.
    owned->OnTimeRest = [&owned, &seen, message] {
        owned.reset();
        seen = *message;
    };
    owned->Update(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(seen, "ran out");
}
