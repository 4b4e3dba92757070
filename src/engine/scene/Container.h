#pragma once

#include "engine/base/Error.h"
#include "engine/base/TypeName.h"
#include "engine/scene/Component.h"

#include <typeindex>
#include <unordered_map>

namespace Engine {

/// The injection container of a run: instances bound by type, handed to the components of every
/// scene and template as they are built.
class Container {
public:
    /// Binds `instance` as the single instance of T; a second binding of T raises.
    template <typename T>
    void BindInstance(T& instance) {
        auto [at, added] = bindings.emplace(std::type_index(typeid(T)), &instance);
        Require(added, "{} is bound twice in the injection container", FullTypeName<T>());
    }

    template <typename T>
    T* TryResolve() const {
        auto found = bindings.find(std::type_index(typeid(T)));
        return found == bindings.end() ? nullptr : static_cast<T*>(found->second);
    }

    template <typename T>
    T& Resolve() const {
        if (auto* bound = TryResolve<T>()) return *bound;
        throw PreconditionError(
            fmt::format("Nothing is bound for {} in the injection container", FullTypeName<T>()));
    }

    void Clear() { bindings.clear(); }

private:
    std::unordered_map<std::type_index, void*> bindings;
};

/// A component that adds bindings when its scene loads, before anything of the scene is injected.
class Installer : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;
};

} // namespace Engine
