/*
 * Keeps the hierarchy of objects: parents own children through unique_ptr, and a move shifts that
 * pointer between lists, so an object's address stays the same for life. SetParent and SetActive
 * compare ActiveInHierarchy before and after the change, and only a difference makes the World run
 * activation callbacks. While the World is building none of these run, because it activates the
 * finished tree itself. Destroy only queues the object for World::EndFrame.
 */
#include "engine/scene/Object.h"

#include "engine/scene/World.h"

#include <algorithm>

namespace Engine {

Object::Object(World& world, Scene& scene, Object* parent, std::string name)
    : world(&world), scene(&scene), parent(parent), name(std::move(name)), transform(*this) {}

Object::~Object() = default;

std::string Object::Path() const { return parent ? parent->Path() + "/" + name : name; }

Object& Object::Child(std::size_t index) const {
    Engine::Require(index < children.size(), "{} has no child {} (it has {})", Path(), index,
                    children.size());
    return *children[index];
}

Object& Object::AddChild(std::string childName) {
    children.push_back(std::make_unique<Object>(*world, *scene, this, std::move(childName)));
    world->MarkDirty();
    return *children.back();
}

Object* Object::FindChild(std::string_view childName) const {
    for (auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

// An empty path gives this object itself. For "panel/title" the first step looks up "panel" and
// leaves "title"; the second finds no slash and empties the path. Among children of the same name
// the first is taken, with no second try in the others.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

void Object::SetParent(Object& newParent, int index) {
    Engine::Require(parent != nullptr, "The root of scene {} cannot move", scene->Name());
    // Walking up from the new parent also catches the object itself; a cycle would cut the branch
    // off from the root and leave it owning itself.
    for (const Object* at = &newParent; at; at = at->parent)
        Engine::Require(at != this, "{} cannot move below itself", Path());
    bool wasActive = ActiveInHierarchy();
    auto& siblings = parent->children;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](auto& child) { return child.get() == this; });
    // Ownership is taken out first, since erasing a slot that still holds the pointer would delete
    // this object.
    std::unique_ptr<Object> self = std::move(*found);
    siblings.erase(found);
    auto& destination = newParent.children;
    // The size is read after the removal: moving A of [A, B, C] to index 2 under the same parent
    // gives [B, C, A].
    int at = index < 0 || index > static_cast<int>(destination.size()) ? static_cast<int>(destination.size())
                                                                       : index;
    destination.insert(destination.begin() + at, std::move(self));
    parent = &newParent;
    Visit(true, [&](const Object& moved) {
        const_cast<Object&>(moved).scene = newParent.scene;
        return true;
    });
    FollowActivation(wasActive);
}

int Object::SiblingIndex() const {
    if (!parent) return 0;
    auto& siblings = parent->children;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](auto& child) { return child.get() == this; });
    return static_cast<int>(found - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    int from = SiblingIndex();
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    int to =
        index < 0 || index > static_cast<int>(siblings.size()) ? static_cast<int>(siblings.size()) : index;
    siblings.insert(siblings.begin() + to, std::move(self));
    world->MarkDirty();
}

bool Object::ActiveInHierarchy() const {
    for (const Object* at = this; at; at = at->parent)
        if (!at->activeSelf) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf == active) return;
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    FollowActivation(wasActive);
}

void Object::Destroy() {
    if (destroying) return;
    destroying = true;
    world->destroying.emplace_back(this);
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component& attached = *component;
    components.push_back(std::move(component));
    world->MarkDirty();
    if (world->building > 0 || !ActiveInHierarchy()) return;
    world->CreateComponent(attached);
    // Create may have disabled the component, deactivated the object or had it enabled already, so
    // all three are tested again.
    if (attached.enabled && !attached.enabledCalled && ActiveInHierarchy()) world->EnableComponent(attached);
}

void Object::FollowActivation(bool wasActive) {
    world->MarkDirty();
    if (world->building > 0) return;
    bool isActive = ActiveInHierarchy();
    if (!wasActive && isActive) world->ActivateTree(*this);
    if (wasActive && !isActive) world->DeactivateTree(*this);
}

} // namespace Engine
