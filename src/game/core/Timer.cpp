#include "game/core/Timer.h"

namespace Verelta {

void Timer::Update(double deltaTime) {
    if (isFinished) return;
    if (timeCounter > 0) {
        timeCounter -= deltaTime;
        return;
    }
    timeCounter = 0;
    isFinished = true;
    // A copy runs, and nothing of this timer is touched after it: the callback may destroy the
    // timer, and the callback itself with it.
    if (auto callback = OnTimeRest) callback();
}

void Timer::Reset() {
    timeCounter = totalTime;
    isFinished = false;
}

void Timer::SetOff() {
    timeCounter = 0;
    isFinished = true;
}

} // namespace Verelta
