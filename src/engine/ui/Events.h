#pragma once

#include "engine/scene/Object.h"

#include <glm/vec2.hpp>

namespace Engine {

/// One finger (or the mouse) on the interface.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0, 0};      ///< canvas units
    glm::vec2 pressPosition{0, 0}; ///< where it went down
    glm::vec2 delta{0, 0};         ///< since the last move
    bool dragging = false;
};

// Components that take part in touches implement these; a touch goes to the first component up the
// hierarchy from the graphic it hit that handles it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEvent& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEvent& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEvent& event) = 0;
};

/// The first live, enabled component from `object` upwards that implements Handler.
template <typename Handler>
Handler* FindHandler(Object* object) {
    for (Object* at = object; at; at = at->Parent())
        for (auto& component : at->Components())
            if (auto* handler = dynamic_cast<Handler*>(component.get());
                handler && component->IsActiveAndEnabled())
                return handler;
    return nullptr;
}

/// The object that holds a handler found by FindHandler.
template <typename Handler>
Object* HandlerObject(Object* object) {
    auto* handler = FindHandler<Handler>(object);
    return handler ? &dynamic_cast<Component*>(handler)->Owner() : nullptr;
}

} // namespace Engine
