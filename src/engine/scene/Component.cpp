/*
 * Forwards a component's lookups to its owner object and turns a change of the enabled flag into
 * the World's create, enable and disable steps.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace Engine {

RectTransform& Component::Transform() const { return owner->Transform(); }
World& Component::GetWorld() const { return owner->GetWorld(); }

bool Component::IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    auto& world = owner->GetWorld();
    world.MarkDirty();
    if (world.building > 0 || !owner->ActiveInHierarchy()) return;
    if (value) {
        if (!created) world.CreateComponent(*this);
        // Creating may run code that disables this component or deactivates its object, so the
        // state is read again before enabling.
        if (enabled && !enabledCalled && owner->ActiveInHierarchy()) world.EnableComponent(*this);
    } else if (enabledCalled) {
        world.DisableComponent(*this);
    }
}

std::string Component::Path() const { return owner->Path(); }

void Component::ReceiveApplicationEventsLast() { eventsLast = true; }

} // namespace Engine
