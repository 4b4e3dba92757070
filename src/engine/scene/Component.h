#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"

#include <array>
#include <cstdint>

namespace Engine {

class Container;
class Object;
class RectTransform;
class World;

/// Behaviour attached to an object. The engine calls, in a component's life: Create (once, when
/// its object is first active), OnEnable and OnDisable (as it becomes active and enabled, and
/// stops), Start (once, before its first Update), Update (every frame while enabled), OnDestroy
/// (when its object goes, if it was created), and the application's focus, pause and quit.
class Component : public Referable, public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    Object& Owner() const { return *owner; }
    RectTransform& Transform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* Get() const;

    /// Runs a task that ends with this component: still suspended when it is destroyed, it is
    /// ended there. It keeps running while the component is disabled.
    template <typename T>
    void Spawn(Task<T> task) {
        tasks.Add(std::move(task));
    }

    /// The full path of names from the scene root, for messages.
    std::string Path() const;

    /// Called once its scene or template is built, before injection, inactive objects included:
    /// settings that a component checks or applies to its object as a scene is made.
    virtual void OnValidate() {}
    /// Called when its scene is injected, inactive objects included.
    virtual void Inject(Container&) {}

    /// This component as a T, or null: the cast is worked out once and kept under `slot`, for the
    /// few roles (graphic, layout, canvas…) that the interface asks of every component every frame.
    template <typename T, std::size_t slot>
    T* As() const {
        static_assert(slot < RoleSlots, "no such role slot");
        if (!(rolesKnown & (1u << slot))) {
            rolesKnown |= static_cast<std::uint16_t>(1u << slot);
            roles[slot] = dynamic_cast<T*>(const_cast<Component*>(this));
        }
        return static_cast<T*>(roles[slot]);
    }
    static constexpr std::size_t RoleSlots = 8;

protected:
    /// Asks the engine to send pause and quit to this component after every other one.
    void ReceiveApplicationEventsLast();

private:
    virtual void Create() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { updates = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    friend class Object;
    friend class World;

    Object* owner = nullptr;
    bool enabled = true;
    bool created = false;
    bool enabledCalled = false;
    bool started = false;
    bool updates = true;
    bool eventsLast = false;
    mutable std::uint16_t rolesKnown = 0;
    mutable std::array<void*, RoleSlots> roles{};
    TaskGroup tasks;
};

} // namespace Engine
