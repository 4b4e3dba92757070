/*
 * Keeps a control's pressed and interactable flags and recolours its target graphic when they
 * change. A click and a call to Press share one path, which raises onClick only while the control
 * is active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Object.h"
#include "engine/ui/Roles.h"

namespace Engine {

void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the control's own object. One locked group anywhere above is enough, but
    // a disabled group does not count.
    for (const Object* at = &Owner(); at; at = at->Parent())
        if (auto* group = FindRole<CanvasGroup>(*at); group && group->Enabled() && !group->Interactable())
            return false;
    return true;
}

void Selectable::OnPointerDown(PointerEvent&) {
    pressed = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    // Otherwise a control disabled under a finger would come back tinted as pressed.
    pressed = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    if (!targetGraphic) return;
    if (!interactable)
        targetGraphic->SetTint(disabledTint);
    else if (pressed)
        targetGraphic->SetTint(pressedTint);
    else
        targetGraphic->SetTint({1, 1, 1, 1});
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick();
}

void Button::OnPointerClick(PointerEvent&) { Press(); }

} // namespace Engine
