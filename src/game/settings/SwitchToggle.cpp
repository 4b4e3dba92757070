/*
 * Keeps a toggle, its knob and its track picture in step. A change runs from the toggle through
 * Switch back into SetState, which then finds the toggle already at that value, and OnSwitched is
 * raised after that.
 */
#include "game/settings/SwitchToggle.h"

namespace Verelta {

void SwitchToggle::OnEnable() {
    if (!initialized) Initialize();
}

void SwitchToggle::Initialize() {
    initialized = true;
    toggle = Get<Engine::Toggle>();
    image = Get<Engine::Image>();
    Engine::Require(toggle != nullptr, "{}: a switch needs a toggle on its object", Owner().Path());
    if (handle) handlePosition = handle->Transform().AnchoredPosition();
    if (toggle->onValueChanged.Empty())
        changed = toggle->onValueChanged.Connect(*this, [this](bool isOn) { Switch(isOn); });
    ShowTrack();
}

void SwitchToggle::SetState(bool isOn) {
    if (!initialized) Initialize();
    toggle->SetIsOn(isOn);
    // The knob is mirrored about x = 0: recorded at 20, it goes to 20 for on and to -20 for off.
    if (handle) handle->Transform().SetAnchoredX(isOn ? handlePosition.x : -handlePosition.x);
    ShowTrack();
}

void SwitchToggle::Switch(bool isOn) {
    SetState(isOn);
    OnSwitched(isOn);
}

void SwitchToggle::ShowTrack() {
    if (image) image->SetSprite(toggle->IsOn() ? active : inactive);
}

} // namespace Verelta
