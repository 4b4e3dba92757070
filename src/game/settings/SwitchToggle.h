#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

#include <glm/vec2.hpp>
#include <memory>

namespace Verelta {

/// A two-state switch over the toggle on its object: its knob slides to the right when on and to
/// the left when off, and its track shows the on or the off picture.
class SwitchToggle final : public Engine::Component {
public:
    /// The knob, which stands where "on" puts it when the switch is made.
    Engine::Ref<Engine::Object> handle;
    std::shared_ptr<Engine::Sprite> active;
    std::shared_ptr<Engine::Sprite> inactive;
    /// Every change, by a finger or by Switch.
    Engine::Event<bool> OnSwitched;

    void Initialize();
    bool IsInitialized() const { return initialized; }
    /// Shows the state; a change makes the toggle announce it, which reaches Switch.
    void SetState(bool isOn);
    void Switch(bool isOn);
    bool IsOn() const { return toggle && toggle->IsOn(); }

private:
    void OnEnable() override;

    void ShowTrack();

    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Image> image;
    glm::vec2 handlePosition{0, 0};
    bool initialized = false;
    Engine::Connection changed;
};

} // namespace Verelta
