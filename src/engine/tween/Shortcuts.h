/*
 * Wraps To and Punch for common interface properties, with getters and setters that hold the
 * object by reference. The link is what makes this work: the token is checked before each render,
 * and once it has expired the tween ends without calling them. Calling SetLink on the returned
 * tween replaces that token, so the new one must not outlive the object. The start value is read
 * when the tween begins, not when the function is called.
 */
#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Tweens of the interface's usual properties, each linked to its object: when the object goes, the
// tween ends and releases whoever awaits it.

inline Tween ScaleTo(RectTransform& transform, glm::vec3 scale, double duration) {
    return To([&transform] { return transform.LocalScale(); },
              [&transform](glm::vec3 value) { transform.SetLocalScale(value); }, scale, duration)
        .SetLink(transform.Owner().LifeToken());
}

inline Tween AnchorPositionTo(RectTransform& transform, glm::vec2 position, double duration) {
    return To([&transform] { return transform.AnchoredPosition(); },
              [&transform](glm::vec2 value) { transform.SetAnchoredPosition(value); }, position, duration)
        .SetLink(transform.Owner().LifeToken());
}

inline Tween AnchorYTo(RectTransform& transform, float y, double duration) {
    return To([&transform] { return transform.AnchoredPosition().y; },
              [&transform](float value) { transform.SetAnchoredY(value); }, y, duration)
        .SetLink(transform.Owner().LifeToken());
}

inline Tween FadeTo(CanvasGroup& group, float alpha, double duration) {
    return To([&group] { return group.Alpha(); }, [&group](float value) { group.SetAlpha(value); }, alpha,
              duration)
        .SetLink(group.LifeToken());
}

inline Tween ColorTo(Graphic& graphic, glm::vec4 color, double duration) {
    return To([&graphic] { return graphic.Color(); },
              [&graphic](glm::vec4 value) { graphic.SetColor(value); }, color, duration)
        .SetLink(graphic.LifeToken());
}

// The punch is an offset, not a target: from a scale of 1, a punch of 0.2 first reaches 1.2 and
// ends at 1. Started while another tween is moving the scale, it takes the value of that moment as
// its resting place.
inline Tween PunchScale(RectTransform& transform, glm::vec3 punch, double duration, int vibrato = 10,
                        float elasticity = 1) {
    return Punch([&transform] { return transform.LocalScale(); },
                 [&transform](glm::vec3 value) { transform.SetLocalScale(value); }, punch, duration, vibrato,
                 elasticity)
        .SetLink(transform.Owner().LifeToken());
}

} // namespace Engine
