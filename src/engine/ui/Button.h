#pragma once

#include "engine/base/Event.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A control a finger can press. It dims its target graphic while pressed or not interactable;
/// a canvas group above it that is not interactable makes it not interactable too.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerExitHandler,
                   public IPointerEnterHandler {
public:
    Ref<Graphic> targetGraphic;
    glm::vec4 pressedTint{0.85f, 0.85f, 0.85f, 1};
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.7f};

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Its own flag and every canvas group above it.
    bool IsInteractable() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent&) override {}
    void OnPointerExit(PointerEvent&) override {}

protected:
    void RefreshTint();

private:
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;

    bool interactable = true;
    bool pressed = false;
};

/// Raises onClick when a finger goes down and comes up on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    /// Clicks it from code, as a finger would.
    void Press();
    void OnPointerClick(PointerEvent& event) override;
};

} // namespace Engine
