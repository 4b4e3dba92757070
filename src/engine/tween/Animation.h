#pragma once

#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

/// How a looping tween plays its passes after the first.
enum class LoopType {
    Restart, ///< every pass starts again from the start values
    Yoyo,    ///< every second pass plays backwards, from the end values to the start values
};

/// The loop count of a tween that loops until it is killed.
inline constexpr int InfiniteLoops = -1;

namespace Detail {

/// Where a time falls among the passes of a looping animation.
struct PassPoint {
    std::int64_t pass;
    double fraction; ///< 0 to 1 through that pass, in time order
};

/// What tweens and sequences share: their options, how time maps onto their passes, and how they
/// end. The manager holds the top-level ones and a sequence holds its steps; handles hold them weakly.
class Animation : public std::enable_shared_from_this<Animation> {
public:
    explicit Animation(Ease ease) : ease(ease) {}
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation() = default;

    Ease ease;
    double delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TimeKind clock = TimeKind::Scaled;
    bool snapping = false; // value tweens only
    bool paused = false;
    std::optional<std::weak_ptr<const void>> link;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    /// One pass, without the delay.
    virtual double Length() const = 0;
    /// Shows the state at `time` seconds after the start, the delay included. A sequence moves its
    /// steps with it both ways; a top-level animation only goes forward.
    virtual void Seek(double time) = 0;

    /// The delay and every pass: infinite for endless loops, the delay alone when a pass is empty.
    double Span() const;
    PassPoint Locate(double timeAfterDelay) const;
    bool Forward(std::int64_t pass) const { return loopType == LoopType::Restart || pass % 2 == 0; }

    bool LinkBroken() const { return link && link->expired(); }
    bool Begun() const { return begun; }
    bool Started() const { return started; }
    bool Ended() const { return ended; }
    bool Active() const { return !ended && !LinkBroken(); }

    /// Makes this a step of `sequence`, which from then on plays it and is awaited in its place.
    void MoveInto(Animation& sequence);
    bool InSequence() const { return inSequence; }
    std::shared_ptr<Animation> Owner() const { return owner.lock(); }

    /// Moves a top-level animation on by one frame of its clock.
    void Advance(double seconds);
    /// Jumps to the end: an endless one to the end of its current pass.
    void Complete();
    void Kill() { End(false); }
    /// Completes when this ends, whichever way.
    Task<> AwaitEnd();
    /// A task that has already completed: what awaiting a tween that has gone gives.
    static Task<> AlreadyEnded();

protected:
    void MarkBegun() { begun = true; }
    /// Ends this as killed, from inside Seek: for a sequence whose step lost its target.
    void Abandon() { End(false); }

private:
    template <typename Body>
    void Guarded(Body body);
    void End(bool completed);

    std::weak_ptr<Animation> owner; // the sequence, for a step
    bool inSequence = false;
    bool begun = false;
    bool started = false;
    bool ended = false;
    bool finishing = false;
    double elapsed = 0;
    std::vector<std::weak_ptr<Task<>::State>> awaiters;
};

} // namespace Detail
} // namespace Engine
