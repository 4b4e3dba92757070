/*
 * Implements the shared behaviour of UI elements: showing and hiding canvases, and small scale,
 * position and colour animations. TweenVisualEffects builds the sequences, and the button
 * components below start them or reuse its scale arithmetic. The sequences run on unscaled time,
 * so a changed game time scale does not slow or stop them. Most scale effects take the resting
 * scale from the caller and end on it, which keeps repeated bounces from drifting.
 */
#include "game/core/ui/UiBases.h"

#include "engine/tween/Shortcuts.h"
#include "engine/ui/Particles.h"

#include <regex>

namespace Verelta {

using Engine::Ease;
using Engine::TimeKind;

// The transform is looked up on the first call and kept for later ones.
Engine::RectTransform& ScriptableUI::rectTransform() {
    if (!cached) cached = &Transform();
    return *cached;
}

// The other canvas methods use this group without a check, so they may run only after Create and
// need a CanvasGroup on the object.
void ScriptableCanvas::Create() { group = Get<Engine::CanvasGroup>(); }

Engine::CanvasGroup& ScriptableCanvas::canvasGroup() const { return *group; }

// Alpha alone would leave an invisible canvas catching touches, so the two input flags change with
// it.
void ScriptableCanvas::ChangeVisibility(bool isVisible) {
    group->SetAlpha(isVisible ? 1 : 0);
    group->SetInteractable(isVisible);
    group->SetBlocksRaycasts(isVisible);
}

// The input flags keep their old values during the fade and change only once it ends: a canvas
// fading in takes no input until it is fully shown, and one fading out still does.
Engine::Task<> ScriptableCanvas::ChangeVisibilityAsync(bool visible, float duration) {
    // A local reference, because the canvas may be destroyed during the wait; after it, only this
    // reference is touched, not the members.
    Engine::Ref<Engine::CanvasGroup> target = group;
    auto fade = Engine::Sequence::Create();
    fade.Append(Engine::FadeTo(*target, visible ? 1.0f : 0.0f, duration))
        .SetEase(Ease::InSine)
        .SetUpdate(TimeKind::Unscaled);
    co_await fade.AwaitCompletion();
    if (!target) co_return;
    target->SetInteractable(visible);
    target->SetBlocksRaycasts(visible);
}

void NavigationButton::UpdateSprite(std::shared_ptr<Engine::Sprite> sprite) {
    image->SetSprite(std::move(sprite));
}

// Keeps Bounced from dividing by 0. Only an exact 0 is replaced; small and negative values pass
// through.
float TweenVisualEffects::NonZeroValue(float value) { return value == 0 ? 0.001f : value; }

float TweenVisualEffects::Bounced(float base, float multiplier, Bounce direction) {
    return direction == Bounce::UP ? base * NonZeroValue(multiplier) : base / NonZeroValue(multiplier);
}

glm::vec2 TweenVisualEffects::Bounced(glm::vec2 base, glm::vec2 multiplier, Bounce direction) {
    return {Bounced(base.x, multiplier.x, direction), Bounced(base.y, multiplier.y, direction)};
}

glm::vec3 TweenVisualEffects::Bounced(glm::vec3 base, glm::vec3 multiplier, Bounce direction) {
    return {Bounced(base.x, multiplier.x, direction), Bounced(base.y, multiplier.y, direction),
            Bounced(base.z, multiplier.z, direction)};
}

// Keeps z as it is, for flat elements that bounce only in their plane.
glm::vec3 TweenVisualEffects::BouncedXY(glm::vec3 base, glm::vec2 multiplier, Bounce direction) {
    return {Bounced(base.x, multiplier.x, direction), Bounced(base.y, multiplier.y, direction), base.z};
}

namespace {

glm::vec3 Up(glm::vec3 l, glm::vec2 b) {
    return TweenVisualEffects::BouncedXY(l, b, TweenVisualEffects::Bounce::UP);
}
glm::vec3 Down(glm::vec3 l, glm::vec2 b) {
    return TweenVisualEffects::BouncedXY(l, b, TweenVisualEffects::Bounce::DOWN);
}

// SetUpdate yields a reference to the temporary sequence, so it is moved out into the result
// before the temporary ends.
Engine::Sequence Unscaled() { return std::move(Engine::Sequence::Create().SetUpdate(TimeKind::Unscaled)); }

} // namespace

// Shrinks, overshoots, then settles at `l`, in twice changeTime plus restoreTime. With `l` 1 and
// `b` 1.15 the scale goes to about 0.87, 1.15 and 1. A null element gives an empty sequence.
Engine::Sequence TweenVisualEffects::OnClickBounce(Engine::RectTransform* element, glm::vec3 l, glm::vec2 b,
                                                   float changeTime, float restoreTime) {
    if (!element) return {};
    auto sequence = Unscaled();
    sequence.Append(Engine::ScaleTo(*element, Down(l, b), changeTime).SetEase(Ease::InOutBounce));
    sequence.Append(Engine::ScaleTo(*element, Up(l, b), changeTime).SetEase(Ease::InOutBounce));
    sequence.Append(Engine::ScaleTo(*element, l, restoreTime).SetEase(Ease::InOutBounce));
    return sequence;
}

Engine::Sequence TweenVisualEffects::UpBounce(Engine::RectTransform* element, glm::vec3 l, glm::vec2 b,
                                              float changeTime, float restoreTime) {
    if (!element) return {};
    auto sequence = Unscaled();
    sequence.Append(Engine::ScaleTo(*element, Up(l, b), changeTime).SetEase(Ease::InExpo));
    sequence.Append(Engine::ScaleTo(*element, l, restoreTime).SetEase(Ease::OutExpo));
    return sequence;
}

Engine::Sequence TweenVisualEffects::DownBounce(Engine::RectTransform* rect, glm::vec3 l, glm::vec2 b,
                                                float changeTime, float restoreTime) {
    if (!rect) return {};
    auto sequence = Unscaled();
    sequence.Append(Engine::ScaleTo(*rect, Down(l, b), changeTime).SetEase(Ease::InExpo));
    sequence.Append(Engine::ScaleTo(*rect, l, restoreTime).SetEase(Ease::OutExpo));
    return sequence;
}

// Two up-and-back passes in one sequence, so that a caller can loop the pair as a whole.
Engine::Sequence TweenVisualEffects::PressMeBounce(Engine::RectTransform* element, glm::vec3 l, glm::vec2 b,
                                                   float changeTime, float restoreTime) {
    if (!element) return {};
    auto sequence = Unscaled();
    for (int pass = 0; pass < 2; ++pass) {
        sequence.Append(Engine::ScaleTo(*element, Up(l, b), changeTime).SetEase(Ease::InExpo));
        sequence.Append(Engine::ScaleTo(*element, l, restoreTime).SetEase(Ease::OutExpo));
    }
    return sequence;
}

void TweenVisualEffects::PlayParticles(Engine::Particles* particles) {
    if (particles) particles->Play();
}

void TweenVisualEffects::StopParticles(Engine::Particles* particles) {
    if (particles) particles->Stop();
}

// Slides the element from statPosY to where it stands at the call: at y 100 with statPosY -50, it
// jumps to -50 and glides back to 100. Call it with the element at rest, since its present y
// becomes the target.
Engine::Sequence TweenVisualEffects::TransformUp(Engine::RectTransform& element, float time, float statPosY) {
    float remembered = element.AnchoredPosition().y;
    element.SetAnchoredY(statPosY);
    auto sequence = Unscaled();
    sequence.Append(Engine::AnchorYTo(element, remembered, time).SetEase(Ease::OutQuint));
    return sequence;
}

// The inner tween is linear so that the ease of the whole sequence alone shapes the motion.
Engine::Sequence TweenVisualEffects::TransformDown(Engine::RectTransform& element, float startHeight,
                                                   float time) {
    float remembered = element.AnchoredPosition().y;
    element.SetAnchoredY(startHeight);
    auto sequence = Unscaled();
    sequence.Append(Engine::AnchorYTo(element, remembered, time).SetEase(Ease::Linear));
    sequence.SetEase(Ease::OutExpo);
    return sequence;
}

// Ends in opaque white, whatever colour the text had before.
Engine::Sequence TweenVisualEffects::BlinkingColorEffect(Engine::Label& text, glm::vec4 color, float time) {
    auto sequence = Unscaled();
    sequence.Append(Engine::ColorTo(text, color, time));
    sequence.Append(Engine::ColorTo(text, {1, 1, 1, 1}, time));
    return sequence;
}

void BouncingOnPointerDown::Start() {
    auto* button = Get<Engine::Button>();
    Engine::Require(button != nullptr, "{}: BouncingOnPointerDown needs a button on its object", Path());
    button->onClick.Connect(*this, [this] { PlayBounce(); });
    // Taken once as the resting scale that an interrupted bounce is put back to, so the object
    // must have its normal size when it starts.
    initialScale = Transform().LocalScale();
}

void BouncingOnPointerDown::PlayBounce() {
    auto& transform = rectTransform();
    glm::vec3 s = transform.LocalScale();
    glm::vec3 up = TweenVisualEffects::BouncedXY(s, bounceScale, TweenVisualEffects::Bounce::UP);
    glm::vec3 down = TweenVisualEffects::BouncedXY(s, bounceScale, TweenVisualEffects::Bounce::DOWN);
    if (seq.IsActive()) {
        transform.SetLocalScale(initialScale);
        seq.Kill(false);
    }
    // Read after the reset above, so the last step returns to the resting scale even when a click
    // cut off an earlier bounce.
    glm::vec3 current = transform.LocalScale();
    seq = Unscaled();
    seq.Append(Engine::ScaleTo(transform, down, changeTime).SetEase(Ease::InOutBounce));
    seq.Append(Engine::ScaleTo(transform, up, changeTime).SetEase(Ease::InOutBounce));
    seq.Append(Engine::ScaleTo(transform, current, restoreTime).SetEase(Ease::InOutBounce));
}

void ButtonBouncingOnPointerDown::OnPointerDown(Engine::PointerEvent& event) {
    // The base handler runs first, so the button keeps its normal press handling; the bounce
    // starts on the press, not on the completed click.
    Engine::Button::OnPointerDown(event);
    PlayBounce();
}

void ButtonBouncingOnPointerDown::PlayBounce() {
    TweenVisualEffects::OnClickBounce(rectTransform, localScale, bounceScale, changeTime, restoreTime);
}

// Swells to 1.15 and returns to 1 twice a loop, each pass taking 0.5 s up and 0.3 s back, so one
// loop lasts 1.6 s.
void AutoBouncingButton::Start() { PressMeBounce(rectTransform(), {1, 1, 1}, {1.15f, 1.15f}, 0.5f, 0.3f); }

void AutoBouncingButton::PressMeBounce(Engine::RectTransform& element, glm::vec3 localScale,
                                       glm::vec2 bounceScale, float changeTime, float restoreTime) {
    // Loops without end, and the sequence is not kept here, so this class has no handle to stop
    // it.
    TweenVisualEffects::PressMeBounce(&element, localScale, bounceScale, changeTime, restoreTime)
        .SetLoops(Engine::InfiniteLoops);
}

void CharactersLimit::OnValidate() {
    // An object without a label is left alone.
    if (auto* label = Get<Engine::Label>()) label->SetMaxVisibleCharacters(value);
}

void RemoveNumbersFromName::OnValidate() {
    // Matches digits, hyphens and underscores anywhere in the name, not just at its end: "Rose_01"
    // becomes "Rose", and "2nd-Door" becomes "ndDoor". Static, so the pattern is compiled only
    // once.
    static const std::regex pattern(R"([\d\-_])");
    Owner().SetName(std::regex_replace(Owner().Name(), pattern, ""));
}

} // namespace Verelta
