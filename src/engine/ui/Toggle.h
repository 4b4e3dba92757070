#pragma once

#include "engine/ui/Button.h"

#include <vector>

namespace Engine {

class ToggleGroup;

/// A control that a tap turns on or off, like a switch or a page dot. It notifies only when its
/// state really changes, however often it is set.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Drawn only while it is on (a check mark, a lit dot); optional.
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    /// Sets the state without raising onValueChanged, to show a state that came from elsewhere.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const { return group.Get(); }
    /// Joins a group, or leaves it with nullptr. Joining while on turns the group's others off.
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEvent& event) override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void Apply(bool value, bool notify);
    void ShowGraphic();
    void OnEnable() override;
    // Again at the start, for a toggle given its graphic after it was added.
    void Start() override { ShowGraphic(); }
    void OnDestroy() override;

    bool isOn = false;
    Ref<ToggleGroup> group;
};

/// Keeps one of its toggles on at a time. Unless switching off is allowed, the toggle that is on
/// stays on until another one is turned on, and the first toggle to join an empty group turns on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// The toggle that is on, if any.
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// Turns the others off after `toggle` was turned on.
    void TurnedOn(Toggle& toggle, bool notify);

    std::vector<Ref<Toggle>> toggles;
};

} // namespace Engine
