#pragma once

#include <functional>

namespace Verelta {

/// A countdown in seconds that its owner advances from its per-frame update. It fires once, on the
/// first advance that finds the time used up: a timer of 1 s advanced by 0.5 s fires on the third.
class Timer {
public:
    explicit Timer(double totalTime) : totalTime(totalTime), timeCounter(totalTime) {}
    Timer(double total, std::function<void()> onTimeRest)
        : OnTimeRest(std::move(onTimeRest)), totalTime(total), timeCounter(total) {}

    /// Run when the timer fires, once its state is final: it may reset, replace or destroy the timer.
    std::function<void()> OnTimeRest;

    void Update(double deltaTime);
    /// Runs again from the full time; the callback stays.
    void Reset();
    /// Stops at 0 without firing.
    void SetOff();

    bool IsFinished() const { return isFinished; }
    /// The time left: below 0 by at most one advance in the frame before the timer fires.
    double TimeRest() const { return timeCounter; }
    bool IsOff() const { return timeCounter == 0; }
    double Total() const { return totalTime; }
    double Passed() const { return totalTime - timeCounter; }
    /// Plain quotients: a timer of 0 s gives a non-number, and the frame before firing may give a
    /// little over 100.
    double PassedPerc() const { return (totalTime - timeCounter) / totalTime * 100; }
    double TimeRestPercent() const { return timeCounter / totalTime * 100; }

private:
    double totalTime;
    double timeCounter;
    bool isFinished = false;
};

} // namespace Verelta
