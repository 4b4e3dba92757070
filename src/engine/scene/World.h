#pragma once

#include "engine/base/ThreadCurrent.h"

#include "engine/scene/Container.h"
#include "engine/scene/Object.h"
#include "engine/tasks/Task.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class World;

/// A loaded scene: a root object spanning the canvas.
class Scene {
public:
    Scene(World& world, std::string name);
    const std::string& Name() const { return name; }
    Object& Root() { return *root; }
    const Object& Root() const { return *root; }

private:
    friend class World;
    std::string name;
    std::unique_ptr<Object> root;
};

/// Builds the objects of a scene under its root. Builders are registered by scene name.
using SceneBuilder = std::function<void(Scene&)>;
/// Builds a template's objects under a parent and returns the template's root object.
using Template = std::function<Object&(Object& parent)>;

enum class LoadSceneMode { Single, Additive };

/// The objects of a run: the loaded scenes, the injection container, and the callbacks that bring
/// components to life, update them and destroy them. One per run; Current() finds it.
class World : public ThreadCurrent<World> {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Registering a name again replaces its builder and keeps its place.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    /// The names of the registered scenes, in the order they were first registered.
    const std::vector<std::string>& RegisteredScenes() const { return sceneNames; }
    /// Builds the scene whole, installs and injects it, then runs every create, every enable and
    /// every start, in hierarchy order. Single mode destroys the loaded scenes first. The build
    /// starts on the next frame; `progress` (if given) reports 0 then 1.
    Task<Scene*> LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Additive,
                           std::function<void(float)> progress = {});
    /// Builds and activates a scene at once (used at launch, before the first frame).
    Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes; }
    Scene* FindScene(const std::string& name) const;

    /// Keeps an object (with its children) when a scene is loaded in place of the others: it moves
    /// to a scene of its own that single loads leave alone.
    void KeepAcrossLoads(Object& object);
    static constexpr const char* KeptSceneName = "DontDestroyOnLoad";

    /// Builds a template under `parent`, injects it and, if the parent is active, brings it to life.
    Object& Instantiate(const Template& source, Object& parent);

    /// The first active component of type T in the loaded scenes, in hierarchy order.
    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        for (auto& scene : scenes)
            if (auto* found = scene->Root().GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        for (auto& scene : scenes)
            for (auto* typed : scene->Root().GetAllInChildren<T>(includeInactive))
                found.push_back(typed);
        return found;
    }
    /// An active object by path ("Scene/a/b" or "a/b" in any loaded scene).
    Object* FindObject(std::string_view path) const;

    /// The frame's work, in order: pending starts, then every Update.
    void Update();
    /// Destroys what was marked for destruction this frame.
    void EndFrame();
    void SendFocus(bool focused);
    void SendPause(bool paused);
    void SendQuit();
    /// Destroys every scene, with OnDisable and OnDestroy, as the run ends.
    void Shutdown();
    /// Drops every scene with no callback at all, as a killed process would.
    void Abandon();

    /// Process-wide state that belongs to the run: one T per world, made on first use and gone with
    /// the world, so that a relaunch starts afresh.
    template <typename T>
    T& State() {
        auto& slot = states[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

    /// Something visible changed: the next frame is drawn.
    void MarkDirty() { dirty = true; }
    /// How `changed` looks has changed: the next frame is drawn, unless nothing of it shows now, as
    /// under a hidden screen that keeps its timers and tweens going. Whatever brings it back into
    /// view (activation, a canvas or group turned on or faded in) marks the world dirty itself.
    void MarkDirty(const Object& changed);
    /// What besides inactivity keeps an object out of view; the interface knows its canvases.
    void SetOutOfView(std::function<bool(const Object&)> test) { outOfView = std::move(test); }
    bool TakeDirty() { return std::exchange(dirty, false); }

    /// The canvas is 1080x1920 units or larger in one direction, as the window's shape asks.
    glm::vec2 CanvasSize() const { return canvasSize; }
    void SetCanvasSize(glm::vec2 size);

    /// Runs a callback and logs, rather than passes on, what it raises.
    static void Guard(std::string_view what, const std::function<void()>& callback);

private:
    friend class Object;
    friend class Component;

    Scene& Build(const std::string& name);
    void Awaken(Object& root);
    void ActivateTree(Object& root);
    void DeactivateTree(Object& root);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void CreateComponent(Component& component);
    void QueueStart(Component& component);
    void InjectTree(Object& root);
    void DestroyNow(Object& object);
    void Broadcast(const std::function<void(Component&)>& send);

    std::map<std::string, SceneBuilder> builders;
    std::vector<std::string> sceneNames;
    std::vector<std::unique_ptr<Scene>> scenes;
    Container container;
    std::map<std::type_index, std::shared_ptr<void>> states;
    std::vector<Component*> updating;
    std::vector<Ref<Component>> starting;
    std::vector<Ref<Object>> destroying;
    int building = 0;
    bool dirty = true;
    std::function<bool(const Object&)> outOfView;
    glm::vec2 canvasSize{1080, 1920};
};

/// Frame time, for components.
namespace Time {
double Delta();
double UnscaledDelta();
double Now();
double UnscaledNow();
std::int64_t FrameCount();
} // namespace Time

} // namespace Engine
