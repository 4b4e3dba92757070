/*
 * Plays tweens and callbacks from one timeline. The Sequence handle fetches the animation through
 * Building and places steps in it, which keeps them sorted by start time and extends the length.
 * Once it plays, Seek turns the time into a pass and a fraction, PlayPass eases the fraction into
 * a playhead position, and Visit compares that position with each step and seeks the tweens
 * concerned. The pass number and each step's side and fired flag remember what the playhead has
 * already done.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace Detail {

class SequenceAnimation final : public Animation {
public:
    SequenceAnimation() : Animation(Ease::Linear) {}

    double Length() const override { return length; }

    // The tween is handed over last, so one that is refused, here or in Place, stays outside the
    // sequence.
    void AddTween(double at, const std::shared_ptr<Animation>& tween) {
        Require(tween != nullptr, "A sequence step must be a tween that exists");
        Require(!tween->Ended(), "A tween that has ended cannot become a sequence step");
        Require(!tween->InSequence(), "This tween is already a step of a sequence");
        Require(
            !tween->Started(),
            "A tween that has started cannot become a sequence step: add it in the frame that creates it");
        Require(tween->loops != InfiniteLoops, "A sequence step cannot loop without end");
        Require(!tween->onComplete && !tween->onKill,
                "A sequence step has no callbacks of its own: add them to the sequence");
        // The span takes in the tween's own delay and loops: a delay of 0.5 and two passes of 1
        // second fill 2.5 seconds.
        Place(Step{at, tween->Span(), tween, {}});
        tween->MoveInto(*this);
    }

    void AddCallback(double at, std::function<void()> callback) {
        Require(static_cast<bool>(callback), "A sequence callback needs a function");
        Place(Step{at, 0, nullptr, std::move(callback)});
    }

    void Seek(double time) override {
        if (time < delay && !Begun()) return;
        if (!Begun()) {
            MarkBegun();
            OrderBackwards();
            StartPass();
        }
        auto point = Locate(time - delay);
        // Passes that the time has run beyond are finished first, so that their steps settle and
        // their callbacks fire.
        while (pass < point.pass) {
            PlayPass(1);
            if (Ended()) return;
            // A long suspension on unscaled time must not replay every pass of an endless pulse: only
            // the last few play, each of them whole.
            pass = std::max(pass + 1, point.pass - MaxCatchUpPasses);
            StartPass();
            if (Ended()) return;
        }
        PlayPass(point.fraction);
    }

    double length = 0;
    // Start of the step added last, which need not be the latest on the timeline; Join places its
    // tween here.
    double lastStart = 0;

private:
    enum class Side { Before, Inside, After };

    struct Step {
        double at;
        double span;
        std::shared_ptr<Animation> tween;
        std::function<void()> callback;
        Side side = Side::Before;
        bool fired = false;
    };

    // Going from pass 0 to pass 1000 in one frame finishes pass 0, skips 1 to 899 and plays 900 to
    // 999 whole before rendering 1000.
    static constexpr std::int64_t MaxCatchUpPasses = 100;

    void Place(Step step) {
        Require(std::isfinite(step.at) && step.at >= 0,
                "A sequence step starts at zero seconds or later, not {}", step.at);
        // Callbacks set this too, so a Join after AppendCallback starts at the callback's time.
        lastStart = step.at;
        length = std::max(length, step.at + step.span);
        // upper_bound places a step behind those with the same start time, which keeps them in the
        // order added.
        auto place = std::upper_bound(steps.begin(), steps.end(), step.at,
                                      [](double time, const Step& other) { return time < other.at; });
        steps.insert(place, std::move(step));
    }

    void OrderBackwards() {
        backwards.resize(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i)
            backwards[i] = i;
        // Latest end first; of steps that end together, the one added last.
        std::sort(backwards.begin(), backwards.end(), [this](std::size_t a, std::size_t b) {
            double endA = steps[a].at + steps[a].span, endB = steps[b].at + steps[b].span;
            return endA != endB ? endA > endB : a > b;
        });
    }

    void StartPass() {
        bool forward = Forward(pass);
        // Yoyo needs no rewind, since its backward passes bring the steps back to their start
        // values.
        if (forward && pass > 0 && loopType == LoopType::Restart) {
            // Rewind, latest step first, so that the earliest start value of a shared target stands.
            for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
                if (!step->tween || !step->tween->Begun()) continue;
                if (!Touch(*step, 0)) return;
            }
        }
        for (auto& step : steps) {
            // Steps begin on the side the playhead comes from, so one that is crossed within a
            // single frame still changes side and gets its final write.
            step.side = forward ? Side::Before : Side::After;
            step.fired = false;
        }
    }

    void PlayPass(double fraction) {
        bool forward = Forward(pass);
        // Back and Elastic can carry the eased value outside 0 to 1, hence the clamp. With a
        // linear ease, fraction 0.25 of a backward pass of 4 seconds stands at 3.
        double position = std::clamp(length * Evaluate(ease, forward ? fraction : 1 - fraction), 0.0, length);
        if (forward) {
            for (auto& step : steps) {
                Visit(step, position, true);
                // A callback may have killed the sequence, or a lost link abandoned it; the
                // remaining steps must then stay untouched.
                if (Ended()) return;
            }
        } else {
            for (auto index : backwards) {
                Visit(steps[index], position, false);
                if (Ended()) return;
            }
        }
    }

    void Visit(Step& step, double position, bool forward) {
        if (!step.tween) {
            if (forward && !step.fired && position >= step.at) {
                // Set before the call, so that a callback that completes the sequence is not run
                // again by the nested Seek in this pass.
                step.fired = true;
                step.callback();
            }
            return;
        }
        // A step at 1 with a span of 2 is Inside from 1 up to, but not including, 3. One with no
        // span goes straight from Before to After and is written once.
        Side side = position < step.at               ? Side::Before
                    : position < step.at + step.span ? Side::Inside
                                                     : Side::After;
        // A step is written while the playhead is inside it, and once more as it leaves, so that
        // it settles on its end and then leaves its target alone.
        if (side != Side::Inside && side == step.side) return;
        step.side = side;
        if (side == Side::Before && !step.tween->Begun()) return;
        // The clamp gives a step that was just left its exact edge: 0 when the playhead is before
        // it, its span when after.
        Touch(step, std::clamp(position - step.at, 0.0, step.span));
    }

    /// Moves a step, unless its target has gone: then the whole sequence is killed instead.
    bool Touch(Step& step, double time) {
        // The link has to be checked here, because the check in Advance is not reached for a step.
        if (step.tween->LinkBroken()) {
            Abandon();
            return false;
        }
        step.tween->Seek(time);
        return true;
    }

    std::vector<Step> steps;            // by start time, then in the order added
    std::vector<std::size_t> backwards; // step indexes by end time, the latest first
    std::int64_t pass = 0;
};

} // namespace Detail

Sequence Sequence::Create() {
    auto sequence = std::make_shared<Detail::SequenceAnimation>();
    TweenManager::Current().Add(sequence);
    return Sequence(sequence);
}

std::shared_ptr<Detail::SequenceAnimation> Sequence::Building() const {
    auto locked = animation.lock();
    Require(locked && !locked->Ended(), "Adding a step to a sequence that has ended");
    Require(!locked->Started(),
            "A sequence takes its steps before it starts: add them in the frame that creates it");
    // The cast holds because the constructor that takes an animation is private and Create passes
    // it a SequenceAnimation.
    return std::static_pointer_cast<Detail::SequenceAnimation>(locked);
}

Sequence& Sequence::Append(const Tween& tween) {
    auto sequence = Building();
    sequence->AddTween(sequence->length, tween.animation.lock());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto sequence = Building();
    sequence->AddTween(sequence->lastStart, tween.animation.lock());
    return *this;
}

Sequence& Sequence::Insert(double time, const Tween& tween) {
    Building()->AddTween(time, tween.animation.lock());
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    Require(std::isfinite(seconds) && seconds >= 0, "An interval lasts zero seconds or more, not {}",
            seconds);
    auto sequence = Building();
    // The interval counts as the last addition: after 3 seconds of steps, an interval of 1 makes
    // Join start at 3 and Append at 4.
    sequence->lastStart = sequence->length;
    sequence->length += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto sequence = Building();
    sequence->AddCallback(sequence->length, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> callback) {
    Building()->AddCallback(time, std::move(callback));
    return *this;
}

} // namespace Engine
