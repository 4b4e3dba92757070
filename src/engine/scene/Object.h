#pragma once

#include "engine/base/TypeName.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;
class World;

/// A node of the scene hierarchy: a name, a rectangle, components and children, which it owns.
class Object final : public Referable, public Trackable {
public:
    Object(World& world, Scene& scene, Object* parent, std::string name);
    ~Object() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// Its names from the scene root down, joined by '/'.
    std::string Path() const;

    Object* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    Object& Child(std::size_t index) const;
    const std::vector<std::unique_ptr<Object>>& Children() const { return children; }
    /// A new active child, last among its siblings.
    Object& AddChild(std::string childName);
    /// A direct child by name, inactive ones included.
    Object* FindChild(std::string_view childName) const;
    /// A descendant by a path of names ("panel/title"), inactive ones included.
    Object* Find(std::string_view path) const;
    /// Moves it under another parent, at `index` among the children or last.
    void SetParent(Object& newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <typename T>
    T* Get() const {
        for (auto& component : components)
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        return nullptr;
    }
    /// Like Get, but raises when there is none.
    template <typename T>
    T& Require() const {
        if (auto* found = Get<T>()) return *found;
        throw PreconditionError(fmt::format("{} has no component {}", Path(), FullTypeName<T>()));
    }
    /// The first component that is a T, through the cast each component keeps under `slot`.
    template <typename T, std::size_t slot>
    T* GetRole() const {
        for (auto& component : components)
            if (auto* found = component->template As<T, slot>()) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        for (auto& component : components)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        return found;
    }
    /// This object's first T, else the first of its descendants', in hierarchy order.
    template <typename T>
    T* GetInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](const Object& object) {
            found = object.Get<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Visit(includeInactive, [&](const Object& object) {
            for (auto* typed : object.GetAll<T>())
                found.push_back(typed);
            return true;
        });
        return found;
    }
    template <typename T>
    T* GetInParent() const {
        for (const Object* at = this; at; at = at->parent)
            if (auto* found = at->Get<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    RectTransform& Transform() { return transform; }
    const RectTransform& Transform() const { return transform; }
    Scene& GetScene() const { return *scene; }
    World& GetWorld() const { return *world; }

    /// Destroys it, with its children, at the end of the frame.
    void Destroy();
    bool IsDestroying() const { return destroying; }

    /// Visits this object and its descendants in hierarchy order while `visit` returns true.
    template <typename F>
    bool Visit(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (auto& child : children)
            if (!child->Visit(includeInactive, visit)) return false;
        return true;
    }

private:
    void Attach(std::unique_ptr<Component> component);
    /// After a change of parent or of its own flag: brings the tree to life or puts it to sleep.
    void FollowActivation(bool wasActive);

    friend class World;

    World* world;
    Scene* scene;
    Object* parent;
    std::string name;
    bool activeSelf = true;
    bool destroying = false;
    RectTransform transform;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<Object>> children;
};

template <typename T>
T* Component::Get() const {
    return owner->Get<T>();
}

} // namespace Engine
