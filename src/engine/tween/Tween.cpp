/*
 * Holds the tween that animates a value and the handle methods shared by tweens and sequences.
 * NewTween checks its arguments, creates a ValueTween and registers it with the manager; the
 * handle keeps a weak pointer, so each call locks it first and copes with a tween that has gone.
 * Options and control go through OwnAnimation, which refuses a sequence step, while queries and
 * awaiting go through Player, which answers for a step with its sequence. On each Seek a
 * ValueTween maps time to a pass, eases the fraction and writes the result through the setter.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {
namespace Detail {
namespace {

template <typename T>
T Rounded(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return std::round(value);
    } else {
        return glm::round(value);
    }
}

/// Where the punch stands at `progress`, as a multiple of the punch: it passes through a row of
/// shrinking extremes, alternately beyond the start and back past it, and returns to 0.
double PunchOffset(double progress, PunchShape shape) {
    // A vibrato of 0 still gives one extreme, a single push out and back. A vibrato of 1 gives
    // two, of sizes 1 and 0.5, the second scaled by the elasticity.
    int extremes = std::max(1, 2 * shape.vibrato);
    auto extreme = [&](int index) {
        // The points before the first extreme and after the last are the resting place, which
        // makes the curve start and end at 0.
        if (index <= 0 || index > extremes) return 0.0;
        double size = 1 - static_cast<double>(index - 1) / extremes;
        return index % 2 == 1 ? size : -size * shape.elasticity;
    };
    int segments = extremes + 1;
    double scaled = std::clamp(progress, 0.0, 1.0) * segments;
    // Progress 1 would fall in a segment past the last one; the cap keeps it at the end of the
    // last.
    int segment = std::min(static_cast<int>(scaled), segments - 1);
    double f = scaled - segment;
    // The push leaves at full speed; every swing after it turns smoothly at both ends.
    double blend =
        segment == 0 ? std::sin(f * std::numbers::pi / 2) : (1 - std::cos(f * std::numbers::pi)) / 2;
    // With vibrato 1 and elasticity 1 there are three segments, so progress 0.5 is halfway through
    // the second: from 1 towards -0.5, which gives 0.25.
    return extreme(segment) + (extreme(segment + 1) - extreme(segment)) * blend;
}

template <TweenValue T>
class ValueTween final : public Animation {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration,
               std::optional<PunchShape> punch)
        : Animation(Ease::OutQuad), getter(std::move(getter)), setter(std::move(setter)), end(end),
          duration(duration), punch(punch) {}

    double Length() const override { return duration; }

    void Seek(double time) override {
        if (!Begun()) {
            // The getter waits for the delay to end, so changes made to the value meanwhile are
            // taken into account.
            if (time < delay) return;
            start = getter();
            MarkBegun();
        }
        // Once begun, a time inside the delay counts as the start of pass 0. A sequence relies on
        // this when it rewinds a step to 0.
        auto point = Locate(time - delay);
        // A backward pass mirrors the time before easing, so it retraces the same curve: fraction
        // 0.25 is evaluated at 0.75.
        T value = At(Evaluate(ease, Forward(point.pass) ? point.fraction : 1 - point.fraction));
        // Rounding touches just the written value; start and end keep their fractions, so no error
        // builds up between frames.
        setter(snapping ? Rounded(value) : value);
    }

private:
    T At(double progress) const {
        // The ends are exact: adding the difference back could miss them in the last bit.
        if (progress == 0 || (punch && progress == 1)) return start;
        if (progress == 1) return end;
        if (punch) return start + end * static_cast<float>(PunchOffset(progress, *punch));
        // Progress may leave 0 to 1 with Back or Elastic: from 10 to 20, a progress of 1.1 writes
        // 21.
        return start + (end - start) * static_cast<float>(progress);
    }

    std::function<T()> getter;
    std::function<void(T)> setter;
    T end;
    // Read once and kept for all passes, so a restarting loop returns to the same value.
    T start{};
    double duration;
    std::optional<PunchShape> punch; // `end` is the punch itself
};

} // namespace

template <TweenValue T>
Tween NewTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration,
               std::optional<PunchShape> punch) {
    // The checks come before anything is created, so a refused call leaves nothing in the manager.
    Require(getter && setter, "A tween needs both a getter and a setter");
    Require(std::isfinite(duration) && duration >= 0, "A tween lasts zero seconds or more, not {}", duration);
    if (punch) {
        Require(punch->vibrato >= 0, "A punch's vibrato is 0 or more, not {}", punch->vibrato);
        Require(punch->elasticity >= 0 && punch->elasticity <= 1, "A punch's elasticity is 0 to 1, not {}",
                punch->elasticity);
    }
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration, punch);
    TweenManager::Current().Add(tween);
    return Tween(tween);
}

// The header only declares NewTween, so To and Punch depend on these instantiations, one for each
// type that TweenValue admits. A type added there needs one here.
template Tween NewTween(std::function<float()>, std::function<void(float)>, float, double,
                        std::optional<PunchShape>);
template Tween NewTween(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2, double,
                        std::optional<PunchShape>);
template Tween NewTween(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3, double,
                        std::optional<PunchShape>);
template Tween NewTween(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4, double,
                        std::optional<PunchShape>);

// A sequence copies a step's span when the step is added, so a delay or loop count changed later
// would no longer match its timeline.
constexpr const char* OptionsRule = "A tween's options are set before it is added to a sequence";
constexpr const char* ControlRule =
    "A tween inside a sequence is played, paused and killed through its sequence";

// The returned pointer also keeps the animation alive while the caller works on it.
template <typename Self>
std::shared_ptr<Animation> TweenHandle<Self>::OwnAnimation(const char* rule) const {
    auto locked = animation.lock();
    Require(!locked || !locked->InSequence(), "{}", rule);
    return locked;
}

// A step whose sequence has gone yields null, which the callers treat as ended.
template <typename Self>
std::shared_ptr<Animation> TweenHandle<Self>::Player() const {
    auto locked = animation.lock();
    return locked && locked->InSequence() ? locked->Owner() : locked;
}

// Returning Self rather than the base lets a chain go on to methods of the derived handle, such as
// SetSnapping after SetEase.
template <typename Self>
Self& TweenHandle<Self>::SetEase(Ease ease) {
    if (auto target = OwnAnimation(OptionsRule)) target->ease = ease;
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetDelay(double seconds) {
    Require(std::isfinite(seconds) && seconds >= 0, "A tween's delay is zero seconds or more, not {}",
            seconds);
    if (auto target = OwnAnimation(OptionsRule)) target->delay = seconds;
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    Require(count >= 1 || count == InfiniteLoops, "A tween loops at least once, or InfiniteLoops; not {}",
            count);
    if (auto target = OwnAnimation(OptionsRule)) {
        target->loops = count;
        target->loopType = type;
    }
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::SetUpdate(TimeKind clock) {
    Require(clock != TimeKind::Active, "A tween runs on scaled or unscaled time");
    if (auto target = OwnAnimation(OptionsRule)) target->clock = clock;
    return static_cast<Self&>(*this);
}

// An animation has one link, and a later call replaces it. An empty weak pointer counts as
// expired, so passing one kills the tween on its next frame, unlike setting no link at all.
template <typename Self>
Self& TweenHandle<Self>::SetLink(std::weak_ptr<const void> lifeToken) {
    if (auto target = OwnAnimation(OptionsRule)) target->link = std::move(lifeToken);
    return static_cast<Self&>(*this);
}

// Once ended, the tween has given up its callbacks; storing another would just keep its captures
// alive. A second call before that replaces the first callback.
template <typename Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    if (auto target = OwnAnimation(OptionsRule); target && !target->Ended())
        target->onComplete = std::move(callback);
    return static_cast<Self&>(*this);
}

template <typename Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    if (auto target = OwnAnimation(OptionsRule); target && !target->Ended())
        target->onKill = std::move(callback);
    return static_cast<Self&>(*this);
}

// Killing with `complete` set runs the completion callback instead of the kill callback, unless
// the link has expired.
template <typename Self>
void TweenHandle<Self>::Kill(bool complete) const {
    auto target = OwnAnimation(ControlRule);
    if (!target) return;
    if (complete) {
        target->Complete();
    } else {
        target->Kill();
    }
}

template <typename Self>
void TweenHandle<Self>::Complete() const {
    if (auto target = OwnAnimation(ControlRule)) target->Complete();
}

// A paused tween gathers no elapsed time, so Play resumes where it stopped. Kill and Complete
// still work on it.
template <typename Self>
void TweenHandle<Self>::Pause() const {
    if (auto target = OwnAnimation(ControlRule)) target->paused = true;
}

template <typename Self>
void TweenHandle<Self>::Play() const {
    if (auto target = OwnAnimation(ControlRule)) target->paused = false;
}

template <typename Self>
bool TweenHandle<Self>::IsActive() const {
    auto player = Player();
    return player && player->Active();
}

template <typename Self>
bool TweenHandle<Self>::IsPlaying() const {
    auto player = Player();
    return player && player->Active() && !player->paused;
}

// For a step this waits for the end of the whole sequence, not of the step.
template <typename Self>
Task<> TweenHandle<Self>::AwaitCompletion() const {
    auto player = Player();
    return player ? player->AwaitEnd() : Animation::AlreadyEnded();
}

// The method bodies live here, so both handle types are instantiated here. The downcasts to Self
// need the complete class, which is why Sequence.h is included above.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

} // namespace Detail

Tween& Tween::SetSnapping(bool snap) {
    if (auto target = OwnAnimation(Detail::OptionsRule)) target->snapping = snap;
    return *this;
}

} // namespace Engine
