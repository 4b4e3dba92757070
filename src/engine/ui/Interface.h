#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/scene/World.h"
#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"

#include <map>
#include <optional>

namespace Engine {

/// Arranges children or sizes itself; the interface calls it before a frame is hit-tested or drawn,
/// parents before children.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void ApplyLayout() = 0;
};

/// Tells layouts the size it would like.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual glm::vec2 PreferredSize() const = 0;
};

/// The interface of a run: lays out, draws and hit-tests the canvases of the loaded scenes, and
/// turns fingers into pointer events for the components they reach.
class Interface : public ThreadCurrent<Interface> {
public:
    explicit Interface(World& world);
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    void Layout();
    void Draw(Renderer& renderer, glm::vec4 clearColor);

    /// The top-most graphic that takes a touch at a canvas point, if any.
    Graphic* HitTest(glm::vec2 point) const;
    /// Whether a touch at the point reaches `target` or something inside it.
    bool Reaches(const Object& target, glm::vec2 point) const;

    void PointerDown(int pointerId, glm::vec2 point);
    void PointerMove(int pointerId, glm::vec2 point);
    void PointerUp(int pointerId, glm::vec2 point);
    /// Lifts every finger where it is, without clicks (focus lost).
    void CancelPointers();
    int TouchCount() const { return static_cast<int>(pointers.size()); }
    /// Fingers held down by the driver's "touches" command, counted with the real ones.
    void SetExtraTouches(int count) { extraTouches = count; }
    int AllTouches() const { return TouchCount() + extraTouches; }

    /// The control last pressed, as a selected control.
    Object* Selected() const { return selected.Get(); }
    void SetSelected(Object* object) { selected = object; }

    /// Units a finger must move before a press becomes a drag.
    static constexpr float DragThreshold = 16;

private:
    struct Pointer {
        PointerEvent event;
        Ref<Object> pressed; // the object whose handler got the press
        Ref<Object> clickable;
        Ref<Object> dragged;
        Ref<Object> hovered;
    };
    std::vector<Object*> RootCanvases() const;
    void Hover(Pointer& pointer, Object* hit);

    World& world;
    std::map<int, Pointer> pointers;
    Ref<Object> selected;
    int extraTouches = 0;
};

} // namespace Engine
