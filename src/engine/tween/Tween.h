#pragma once

#include "engine/tween/Animation.h"

#include <concepts>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <type_traits>

namespace Engine {

class Tween;
class Sequence;

/// What a tween can animate: a number, a position or size, or a colour.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4>;

namespace Detail {

/// What tweens and sequences share: options, control and waiting. A handle is cheap to copy, and
/// copies refer to the same tween. Once the tween has gone, every call on it does nothing and
/// awaiting it completes at once.
template <typename Self>
class TweenHandle {
public:
    Self& SetEase(Ease ease);
    Self& SetDelay(double seconds);
    /// `count` passes, or InfiniteLoops.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Scaled (the default) or unscaled time; unscaled tweens play on while the time scale is 0.
    Self& SetUpdate(TimeKind clock);
    /// Kills the tween, before it touches anything again, once `lifeToken` expires.
    Self& SetLink(std::weak_ptr<const void> lifeToken);
    /// Runs when it reaches its end, or is completed.
    Self& OnComplete(std::function<void()> callback);
    /// Runs when it ends any other way: killed, left by its target, or stopped by an error.
    Self& OnKill(std::function<void()> callback);

    /// Stops it where it is, or jumps to its end first when `complete`.
    void Kill(bool complete = false) const;
    /// Jumps to the end and completes; one that loops without end finishes its current pass.
    void Complete() const;
    void Pause() const;
    void Play() const;

    /// Not ended yet: waiting for its first frame, in its delay, playing or paused.
    bool IsActive() const;
    bool IsPlaying() const;
    /// Completes when the tween ends, whichever way: completed, killed or left by its target.
    Task<> AwaitCompletion() const;

protected:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Animation>& animation) : animation(animation) {}

    /// The animation, or null once it has gone; raises, quoting `rule`, when it is a sequence step.
    std::shared_ptr<Animation> OwnAnimation(const char* rule) const;

    std::weak_ptr<Animation> animation;

private:
    /// The animation that plays it: its sequence when it is a step.
    std::shared_ptr<Animation> Player() const;
};

struct PunchShape {
    int vibrato;
    double elasticity;
};

template <TweenValue T>
Tween NewTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration,
               std::optional<PunchShape> punch);

} // namespace Detail

/// A value animated from where it stands when the tween starts to an end value. A tween eases out
/// unless told otherwise (OutQuad), so that motion settles into place.
class Tween : public Detail::TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<Detail::Animation>& animation) : TweenHandle(animation) {}

    /// Rounds every value it writes to whole numbers.
    Tween& SetSnapping(bool snap);

private:
    friend class Sequence;
};

/// Tweens the value that `getter` reads to `end` over `duration` seconds, writing it through
/// `setter`. It starts on the next update of the tween manager and reads its start value when its
/// delay is over.
template <typename Getter, typename Setter, typename T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    requires TweenValue<T> && std::invocable<Setter&, T>
Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, double duration) {
    return Detail::NewTween<T>(std::move(getter), std::move(setter), end, duration, std::nullopt);
}

/// Shakes the value about where it stands when the tween starts: out to start + `punch`, then
/// `vibrato` times back and forth, each swing smaller than the last and those past the start scaled
/// by `elasticity` (0 to 1). It ends exactly at its start.
template <typename Getter, typename Setter, typename T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    requires TweenValue<T> && std::invocable<Setter&, T>
Tween Punch(Getter getter, Setter setter, std::type_identity_t<T> punch, double duration, int vibrato,
            double elasticity) {
    return Detail::NewTween<T>(std::move(getter), std::move(setter), punch, duration,
                               Detail::PunchShape{vibrato, elasticity});
}

} // namespace Engine
