/*
 * Holds an on/off state, shows it through a graphic and lets a group keep its members exclusive.
 * Set applies the group's rule against switching off, whereas Apply skips it, which is how a group
 * turns its other members off.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Object.h"

#include <algorithm>

namespace Engine {

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    // The one toggle on in a group that must keep one stays on.
    if (!value && group && !group->allowSwitchOff) return;
    Apply(value, notify);
}

void Toggle::Apply(bool value, bool notify) {
    if (value == isOn) return;
    // Changed before the group and the listeners hear of it, so a nested call with the same value
    // returns at once.
    isOn = value;
    ShowGraphic();
    if (isOn && group) group->TurnedOn(*this, notify);
    if (notify) onValueChanged(isOn);
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (group == value) return;
    if (auto* old = group.Get()) old->Unregister(*this);
    group = value;
    if (value) value->Register(*this);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::OnEnable() {
    RefreshTint();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (auto* old = group.Get()) old->Unregister(*this);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& toggle : toggles)
        if (toggle && toggle->IsOn()) return toggle.Get();
    return nullptr;
}

void ToggleGroup::Register(Toggle& toggle) {
    // Drops references to toggles that no longer exist.
    std::erase_if(toggles, [](const Ref<Toggle>& each) { return !each; });
    toggles.emplace_back(&toggle);
    // A newcomer that is on wins over the member that was on. One that is off is turned on, with a
    // notification, only if the group needs a toggle on and has none.
    if (toggle.IsOn())
        TurnedOn(toggle, true);
    else if (!allowSwitchOff && !ActiveToggle())
        toggle.Apply(true, true);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles, [&](const Ref<Toggle>& each) { return !each || each.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle, bool notify) {
    // A copy: listeners may join or leave the group meanwhile.
    auto members = toggles;
    for (auto& other : members)
        if (other && other.Get() != &toggle) other->Apply(false, notify);
}

} // namespace Engine
