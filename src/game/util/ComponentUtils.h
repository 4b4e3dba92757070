#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <vector>

// Searches of the object hierarchy, over active objects only.
namespace Verelta::ComponentUtils {

/// The T components of the object and its descendants, in hierarchy order, less the object's own
/// first one: the parts of a whole that is itself a T.
template <typename T>
std::vector<T*> GetComponentsOnChildren(const Engine::Object& gameObject) {
    auto found = gameObject.GetAllInChildren<T>();
    auto own =
        std::find_if(found.begin(), found.end(), [&](T* each) { return &each->Owner() == &gameObject; });
    if (own != found.end()) found.erase(own);
    return found;
}
template <typename T>
std::vector<T*> GetComponentsOnChildren(const Engine::Component& component) {
    return GetComponentsOnChildren<T>(component.Owner());
}

/// Of the T components on the object and its ancestors, the one nearest the root; null when there
/// is none.
template <typename T>
T* FindTopmostComponent(const Engine::Object& gameObject) {
    T* topmost = nullptr;
    for (const auto* at = &gameObject; at != nullptr; at = at->Parent()) {
        if (!at->ActiveInHierarchy()) continue;
        if (auto all = at->GetAll<T>(); !all.empty()) topmost = all.back();
    }
    return topmost;
}
template <typename T>
T* FindTopmostComponent(const Engine::Component& component) {
    return FindTopmostComponent<T>(component.Owner());
}

} // namespace Verelta::ComponentUtils
