#pragma once

#include "engine/scene/Object.h"
#include "story/services/Configuration.h"
#include "story/services/Service.h"

#include <climits>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace Story {

/// How one service is made: the built-in one, or a class of the game put in its place.
struct ServiceRecipe {
    std::type_index base;
    int priority;
    std::function<std::unique_ptr<IEngineService>()> create;
};

/// Puts a game class in place of a built-in service, for `InitializeOptions::overrides`: services
/// are initialised in the order of their priorities, the lowest first; the last override of a
/// service wins.
template <typename Base, typename Derived>
ServiceRecipe MakeOverride(int priority) {
    static_assert(std::is_base_of_v<Base, Derived> && std::is_base_of_v<IEngineService, Derived>);
    return {typeid(Base), priority, [] { return std::make_unique<Derived>(); }};
}

struct InitializeOptions {
    /// Where configurations come from; the project's provider (defaults, then content files) if none.
    std::shared_ptr<ConfigurationProvider> configurationProvider;
    /// The game's classes in place of built-in services.
    std::vector<ServiceRecipe> overrides;
};

/// The story engine of a run: its services, and the objects that actors and views live under. It
/// lives in a scene of its own ("Story"), so it ends with the run.
class StoryEngine final : public Engine::Component {
public:
    /// Sort orders of its canvases, below the game's story overlay and lobby.
    static constexpr int StageSortOrder = -300;
    static constexpr int InputSortOrder = -250;
    static constexpr int InterfaceSortOrder = -200;
    static constexpr int ViewsSortOrder = -150;

    ~StoryEngine() override;

    /// Builds the engine and its services and initialises them in priority order. The engine counts
    /// as initialised once this completes.
    static Engine::Task<> InitializeAsync(InitializeOptions options = {});
    /// Destroys the services and the engine's scene.
    static void Destroy();
    static bool Initialized();
    static StoryEngine& Current();

    /// The service of type T, found by its class or any base (a game override by its own class).
    template <typename T>
    static T& GetService() {
        if (auto* found = TryGetService<T>()) return *found;
        throw Engine::PreconditionError(fmt::format("The story engine has no service {}", typeid(T).name()));
    }
    template <typename T>
    static T* TryGetService() {
        if (!Initialized() && !Building()) return nullptr;
        for (auto& service : Current().services)
            if (auto* typed = dynamic_cast<T*>(service.get())) return typed;
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> FindAllServices() {
        std::vector<T*> found;
        for (auto& service : Current().services)
            if (auto* typed = dynamic_cast<T*>(service.get())) found.push_back(typed);
        return found;
    }
    const std::vector<std::unique_ptr<IEngineService>>& Services() const { return services; }

    template <typename T>
    static T& GetConfiguration() {
        return Current().configurations->GetConfiguration<T>();
    }

    /// Backgrounds and characters.
    Engine::Object& StageRoot() const { return *stage; }
    /// Printers and choice handlers.
    Engine::Object& InterfaceRoot() const { return *interface; }
    /// Custom views.
    Engine::Object& ViewsRoot() const { return *views; }

private:
    static bool Building();
    void DestroyServices();
    void OnDestroy() override;

    std::shared_ptr<ConfigurationProvider> configurations;
    std::vector<std::unique_ptr<IEngineService>> services; // in initialisation order
    Engine::Object* stage = nullptr;
    Engine::Object* input = nullptr;
    Engine::Object* interface = nullptr;
    Engine::Object* views = nullptr;
    bool initialized = false;
};

} // namespace Story
