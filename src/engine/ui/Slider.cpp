/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Presses
 * and drags become a fraction of the track, then a value, and pass through Set like values from
 * code; Set clamps, stores, shows and only then notifies.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

void SetAnchorsIfChanged(RectTransform& transform, glm::vec2 min, glm::vec2 max) {
    if (transform.AnchorMin() != min || transform.AnchorMax() != max) transform.SetAnchors(min, max);
}

} // namespace

void Slider::SetRange(float min, float max) {
    Require(std::isfinite(min) && std::isfinite(max) && min <= max,
            "{}: a slider's range must run upwards between finite numbers, not from {} to {}", Path(), min,
            max);
    minValue = min;
    maxValue = max;
    Set(value, true);
    // Needed even when Set finds the value unchanged: 5 stands at 0.5 in 0..10 but at 0.25 in
    // 0..20.
    ShowValue();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    Set(value, true);
}

float Slider::NormalizedValue() const {
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetNormalizedValue(float fraction) {
    Require(std::isfinite(fraction), "{}: {} is no fraction of a slider", Path(), fraction);
    SetValue(minValue + (maxValue - minValue) * fraction);
}

float Slider::Clamped(float candidate) const {
    if (wholeNumbers) candidate = std::round(candidate);
    // Clamping comes last, so rounding cannot leave the range; it relies on SetRange having
    // refused a minimum above the maximum.
    return std::clamp(candidate, minValue, maxValue);
}

void Slider::Set(float newValue, bool notify) {
    // A NaN would pass through the clamp and differ from every value, itself included.
    Require(std::isfinite(newValue), "{}: a slider cannot take the value {}", Path(), newValue);
    newValue = Clamped(newValue);
    if (newValue == value) return;
    value = newValue;
    ShowValue();
    if (notify) onValueChanged(value);
}

void Slider::ShowValue() {
    float fraction = NormalizedValue();
    if (fillRect) SetAnchorsIfChanged(fillRect->Transform(), {0, 0}, {fraction, 1});
    if (handleRect) SetAnchorsIfChanged(handleRect->Transform(), {fraction, 0}, {fraction, 1});
}

Object& Slider::Track() const {
    if (handleRect && handleRect->Parent()) return *handleRect->Parent();
    if (fillRect && fillRect->Parent()) return *fillRect->Parent();
    return Owner();
}

// May lie outside 0..1 when the finger leaves the track; Clamped deals with that later. A track
// without width gives the present fraction, so a press changes nothing.
float Slider::FractionAt(glm::vec2 point) const {
    Object& track = Track();
    float width = track.Transform().Size().x;
    if (width <= 0) return NormalizedValue();
    return track.Transform().CanvasToLocal(point).x / width;
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    grabOffset = 0;
    if (handleRect) {
        auto& handle = handleRect->Transform();
        glm::vec2 local = handle.CanvasToLocal(event.position);
        glm::vec2 size = handle.Size();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y) {
            // With the value at 0.50 and the finger at 0.53 the offset is -0.03, so a drag to 0.73
            // gives 0.70 and the handle does not jump.
            grabOffset = NormalizedValue() - FractionAt(event.position);
            return;
        }
    }
    SetNormalizedValue(FractionAt(event.position));
}

void Slider::OnDrag(PointerEvent& event) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetNormalizedValue(FractionAt(event.position) + grabOffset);
}

void Slider::OnEnable() {
    RefreshTint();
    ShowValue();
}

} // namespace Engine
