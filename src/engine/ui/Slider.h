#pragma once

#include "engine/ui/Button.h"

namespace Engine {

/// A value between a minimum and a maximum, shown by a fill that grows from the left and a handle
/// at the value. A tap sets the value where it lands and a drag carries it along, while the slider
/// is interactable; a drag that starts on the handle keeps the finger where it took the handle.
class Slider : public Selectable, public IDragHandler {
public:
    /// Stretched over its parent from the left edge to the value.
    Ref<Object> fillRect;
    /// Placed at the value across its parent, the track a finger slides along.
    Ref<Object> handleRect;
    Event<float> onValueChanged;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool value);

    float Value() const { return value; }
    void SetValue(float newValue) { Set(newValue, true); }
    void SetValueWithoutNotify(float newValue) { Set(newValue, false); }
    /// The value as a fraction of the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

private:
    void Set(float newValue, bool notify);
    float Clamped(float candidate) const;
    void ShowValue();
    Object& Track() const;
    /// Where a canvas point lies along the track, as a fraction of it.
    float FractionAt(glm::vec2 point) const;
    void OnEnable() override;
    // Again at the start, for a slider given its rectangles after it was added.
    void Start() override { ShowValue(); }

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    float grabOffset = 0; // the handle's centre minus the finger, as a fraction of the track
};

} // namespace Engine
