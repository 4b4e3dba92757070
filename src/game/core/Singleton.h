#pragma once

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/scene/World.h"

namespace Verelta {

/// Base of the scene-wide managers. `Quitting` turns true when the app quits or any of them is
/// destroyed; nothing reads it.
class Singleton : public Engine::Component {
public:
    static inline bool Quitting = false;

protected:
    /// Overrides call the base first.
    void OnApplicationQuit() override { Quitting = true; }
    void OnDestroy() override { Quitting = true; }
};

/// A scene-wide manager reached through Instance(): the one live component of type T among the
/// loaded objects, found on first use and cached. It is never created on demand.
template <typename T>
class AutoCleanupSingleton : public Singleton {
public:
    /// A setting of the scene; nothing reads it.
    bool persistent = false;

    /// The live instance, or null after a warning.
    static T* Instance() {
        if (!instance) {
            instance = Engine::World::HasCurrent() ? Engine::World::Current().FindFirst<T>() : nullptr;
            if (!instance)
                Engine::Log::Warning(
                    "[SingletonComponent] Returning null instance for component of type {0}.",
                    Engine::ShortTypeName<T>());
        }
        return instance.Get();
    }

    /// Whether a live instance is cached; never searches.
    static bool Exists() { return static_cast<bool>(instance); }

    /// Forgets the cache when it holds this component.
    void Destroyed() {
        if (instance.Get() == this) instance = nullptr;
    }

protected:
    /// The creation handler: overrides call the base first.
    void Create() override {
        auto count = Engine::World::Current().FindAll<T>().size();
        if (instance || count >= 2)
            Engine::Log::Warning("instance is not null {} {}", Engine::FullTypeName<T>(), count);
    }

private:
    static inline Engine::Ref<T> instance;
};

} // namespace Verelta
