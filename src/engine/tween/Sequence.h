#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace Engine {

namespace Detail {
class SequenceAnimation;
}

/// Tweens and callbacks on one timeline, played as one tween. It is built in the frame that creates
/// it and starts by itself on the next update; each step reads its start value when the playhead
/// reaches it, and callbacks run as the playhead passes them going forward. An empty sequence, or
/// one of zero length, completes on that first update. Its own timeline runs evenly unless it is
/// given an ease; the steps keep their own eases within it.
class Sequence : public Detail::TweenHandle<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();

    /// After everything added so far.
    Sequence& Append(const Tween& tween);
    /// At the same time as the step added last.
    Sequence& Join(const Tween& tween);
    /// At `time` seconds into the sequence.
    Sequence& Insert(double time, const Tween& tween);
    /// Lengthens the sequence by `seconds` of nothing.
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double time, std::function<void()> callback);

private:
    explicit Sequence(const std::shared_ptr<Detail::Animation>& animation) : TweenHandle(animation) {}
    /// The sequence to add steps to; raises once it has started.
    std::shared_ptr<Detail::SequenceAnimation> Building() const;
};

} // namespace Engine
