#pragma once

#include "engine/base/Error.h"
#include "engine/base/TypeName.h"

#include <memory>
#include <typeinfo>

namespace Engine {

/// Something a Ref can point at: objects and components. Its lifetime token expires when it is
/// destroyed, which empties every Ref to it.
class Referable {
public:
    Referable() = default;
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    virtual ~Referable() = default;

    /// Expires when this is destroyed; what outlives it (tweens, callbacks) holds a weak copy.
    std::weak_ptr<const void> LifeToken() const { return token; }

private:
    std::shared_ptr<const void> token = std::make_shared<int>(0);
};

/// A non-owning reference that turns empty when its target is destroyed, and raises
/// PreconditionError, never crashes, when used empty.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target(target), token(target ? target->LifeToken() : std::weak_ptr<const void>{}) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr when empty or destroyed.
    T* Get() const { return token.expired() ? nullptr : target; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T& Checked() const {
        T* live = Get();
        if (!live) {
            throw PreconditionError(
                target ? fmt::format("A Ref<{}> was used after its target was destroyed", FullTypeName<T>())
                       : fmt::format("An empty Ref<{}> was used", FullTypeName<T>()));
        }
        return *live;
    }

    T* target = nullptr;
    std::weak_ptr<const void> token;
};

} // namespace Engine
