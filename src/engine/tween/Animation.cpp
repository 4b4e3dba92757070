/*
 * Moves an animation through time and ends it. Advance adds a frame's time to the elapsed time and
 * calls the subclass's Seek, while Complete jumps straight to the span. Both run under Guarded,
 * which turns an exception into a kill, and both finish in End, which runs one callback and then
 * resumes the awaiting tasks. A step of a sequence ignores both calls, because its sequence seeks
 * it directly.
 */
#include "engine/tween/Animation.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Detail {

double Animation::Span() const {
    double length = Length();
    if (length <= 0) return delay;
    if (loops == InfiniteLoops) return std::numeric_limits<double>::infinity();
    // A delay of 0.5 and three passes of 2 seconds give 6.5.
    return delay + length * loops;
}

PassPoint Animation::Locate(double timeAfterDelay) const {
    double length = Length();
    double t = std::max(0.0, timeAfterDelay);
    // The exact end belongs to the last pass: with three passes of 2 seconds, 5 gives pass 2 at
    // 0.5, and 6 gives pass 2 at 1 rather than pass 3 at 0.
    if (length <= 0 || (loops != InfiniteLoops && t >= length * loops)) return {std::max(loops, 1) - 1, 1.0};
    auto pass = static_cast<std::int64_t>(std::floor(t / length));
    return {pass, std::clamp((t - static_cast<double>(pass) * length) / length, 0.0, 1.0)};
}

void Animation::MoveInto(Animation& sequence) {
    owner = sequence.weak_from_this();
    inSequence = true;
    // Tasks that already await the tween wait for the sequence from here on.
    for (auto& waiting : awaiters)
        sequence.awaiters.push_back(std::move(waiting));
    awaiters.clear();
}

template <typename Body>
void Animation::Guarded(Body body) {
    auto keep = shared_from_this(); // a callback may drop the last owner
    try {
        body();
    } catch (...) {
        Log::Error("A tween stopped on an error in its callback, getter or setter: {}",
                   CurrentExceptionText());
        End(false);
    }
}

void Animation::Advance(double seconds) {
    if (ended || inSequence || paused) return;
    Guarded([&] {
        if (LinkBroken()) return End(false);
        started = true;
        // Capping at the span makes the last render land exactly on the end, however long the
        // frame was.
        elapsed = std::min(elapsed + std::max(0.0, seconds), Span());
        Seek(elapsed);
        if (!ended && elapsed >= Span()) End(true);
    });
}

void Animation::Complete() {
    // Also from its own callbacks: the render that ran them stops once this has ended. A setter that
    // completes its own tween is not asked twice.
    if (ended || inSequence || finishing) return;
    finishing = true;
    Guarded([&] {
        if (LinkBroken()) return End(false);
        if (loops == InfiniteLoops) {
            // At 5 seconds into endless passes of 2 seconds the pass is 2, so loops becomes 3 and
            // the span 6.
            auto pass = Locate(elapsed - delay).pass;
            loops = static_cast<int>(std::min<std::int64_t>(pass + 1, std::numeric_limits<int>::max()));
        }
        started = true;
        elapsed = Span();
        Seek(elapsed);
        End(true);
    });
}

void Animation::End(bool completed) {
    if (ended) return;
    // Set before the callback runs, so that a Kill or Complete from inside it returns at once.
    ended = true;
    auto callback = std::move(completed ? onComplete : onKill);
    onComplete = {};
    onKill = {};
    if (callback) {
        try {
            callback();
        } catch (...) {
            Log::Error("A tween's {} callback raised: {}", completed ? "completion" : "kill",
                       CurrentExceptionText());
        }
    }
    auto waiting = std::move(awaiters);
    awaiters.clear();
    for (auto& weak : waiting) {
        auto state = weak.lock();
        if (!state || state->Done()) continue; // the awaiting task was killed meanwhile
        state->status = TaskStatus::Succeeded;
        if (auto next = state->Complete()) next.resume();
    }
}

Task<> Animation::AwaitEnd() {
    if (ended) return AlreadyEnded();
    // Dropping finished tasks here keeps repeated awaiting from growing the list.
    std::erase_if(awaiters, [](auto& weak) { return weak.expired() || weak.lock()->Done(); });
    auto state = std::make_shared<Task<>::State>();
    awaiters.push_back(state);
    return Task<>(state);
}

Task<> Animation::AlreadyEnded() {
    auto state = std::make_shared<Task<>::State>();
    state->status = TaskStatus::Succeeded;
    return Task<>(state);
}

} // namespace Engine::Detail
