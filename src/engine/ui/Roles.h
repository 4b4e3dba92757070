#pragma once

#include "engine/scene/Object.h"

namespace Engine {

class Graphic;
class Canvas;
class CanvasGroup;
class RectMask;
class LayoutController;
class LayoutSource;
class LayoutElement;
class ContentSizeFitter;

/// The interface's questions of every component, each cast once and kept (Component::As).
namespace Roles {
template <typename T>
struct Slot;
template <>
struct Slot<Graphic> : std::integral_constant<std::size_t, 0> {};
template <>
struct Slot<Canvas> : std::integral_constant<std::size_t, 1> {};
template <>
struct Slot<CanvasGroup> : std::integral_constant<std::size_t, 2> {};
template <>
struct Slot<RectMask> : std::integral_constant<std::size_t, 3> {};
template <>
struct Slot<LayoutController> : std::integral_constant<std::size_t, 4> {};
template <>
struct Slot<LayoutSource> : std::integral_constant<std::size_t, 5> {};
template <>
struct Slot<LayoutElement> : std::integral_constant<std::size_t, 6> {};
template <>
struct Slot<ContentSizeFitter> : std::integral_constant<std::size_t, 7> {};
} // namespace Roles

/// A component as one of the interface's roles, or null.
template <typename T>
T* AsRole(const Component& component) {
    return component.As<T, Roles::Slot<T>::value>();
}

/// An object's first component in one of the interface's roles, or null.
template <typename T>
T* FindRole(const Object& object) {
    return object.GetRole<T, Roles::Slot<T>::value>();
}

} // namespace Engine
