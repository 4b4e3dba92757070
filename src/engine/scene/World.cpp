/*
 * Runs the life of scenes and their components. A tree is built with callbacks held back, then
 * injected, then activated: Create, OnEnable, and Start from a queue, after which Update is called
 * each frame until the component is disabled. The starting, updating and destroying lists are
 * shared by these steps and may grow while callbacks run, so loops work on copies, moved lists or
 * indices. Component callbacks go through Call, which logs what they raise, while errors of scene
 * builders and templates reach the caller. EndFrame carries out the destructions queued by
 * Object::Destroy.
 */
#include "engine/scene/World.h"

#include "engine/base/Log.h"
#include "engine/base/TypeName.h"
#include "engine/tasks/Scheduler.h"

#include <algorithm>

namespace Engine {
namespace {

// Whatever the callback raises ends here in the log, so the remaining components of a pass still
// get their turn.
template <typename F>
void Call(Component& component, const char* what, F&& callback) {
    try {
        callback();
    } catch (...) {
        Log::Error("{} of {} ({}) raised: {}", what, component.Path(), FullTypeName(typeid(component)),
                   CurrentExceptionText());
    }
}

/// The objects of a tree in hierarchy order, as they are now.
std::vector<Object*> Collect(Object& root, bool includeInactive) {
    // A snapshot lets callbacks add or move objects without disturbing the caller's loop. The
    // pointers are plain, so they hold only as long as nothing in the tree is deleted.
    std::vector<Object*> objects;
    root.Visit(includeInactive, [&](const Object& object) {
        objects.push_back(const_cast<Object*>(&object));
        return true;
    });
    return objects;
}

} // namespace

Scene::Scene(World& world, std::string sceneName) : name(std::move(sceneName)) {
    root = std::make_unique<Object>(world, *this, nullptr, name);
    root->Transform().Stretch();
}

World::~World() { Shutdown(); }

void World::Guard(std::string_view what, const std::function<void()>& callback) {
    try {
        callback();
    } catch (...) {
        Log::Error("{} raised: {}", what, CurrentExceptionText());
    }
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder but keeps its one place in the list of names.
    if (!builders.contains(name)) sceneNames.push_back(name);
    builders[std::move(name)] = std::move(builder);
}

bool World::HasScene(const std::string& name) const { return builders.contains(name); }

Scene* World::FindScene(const std::string& name) const {
    for (auto& scene : scenes)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

Scene& World::Build(const std::string& name) {
    auto builder = builders.find(name);
    Require(builder != builders.end(), "No scene is named \"{}\"", name);
    scenes.push_back(std::make_unique<Scene>(*this, name));
    Scene& scene = *scenes.back();
    // A count rather than a flag, so the end of a nested build does not release the callbacks of
    // the outer one.
    ++building;
    try {
        builder->second(scene);
    } catch (...) {
        --building;
        scenes.pop_back();
        throw;
    }
    --building;
    return scene;
}

Scene& World::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Going backwards, an erase shifts only scenes already looked at.
        for (std::size_t i = scenes.size(); i-- > 0;) {
            if (scenes[i]->Name() == KeptSceneName) continue;
            DestroyNow(scenes[i]->Root());
            scenes.erase(scenes.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    Scene& scene = Build(name);
    InjectTree(scene.Root());
    Awaken(scene.Root());
    MarkDirty();
    return scene;
}

Task<Scene*> World::LoadScene(std::string name, LoadSceneMode mode, std::function<void(float)> progress) {
    // Checked ahead of LoadSceneNow, which in Single mode unloads the old scenes before Build
    // looks the name up.
    Require(HasScene(name), "No scene is named \"{}\"", name);
    if (progress) progress(0);
    co_await NextFrame();
    Scene& scene = LoadSceneNow(name, mode);
    if (progress) progress(1);
    co_return &scene;
}

void World::KeepAcrossLoads(Object& object) {
    if (object.GetScene().Name() == KeptSceneName) return;
    Scene* kept = FindScene(KeptSceneName);
    if (!kept) {
        // At the front, the kept scene is the last that Shutdown destroys and the first that
        // FindObject searches; Build can also go on treating the back as its own scene.
        scenes.insert(scenes.begin(), std::make_unique<Scene>(*this, KeptSceneName));
        kept = scenes.front().get();
    }
    // Only a whole branch moves: the object goes from wherever it is to the kept scene's root.
    object.SetParent(kept->Root());
}

Object& World::Instantiate(const Template& source, Object& parent) {
    ++building;
    Object* root = nullptr;
    try {
        root = &source(parent);
    } catch (...) {
        --building;
        throw;
    }
    --building;
    InjectTree(*root);
    // Under an inactive parent the tree is injected now, but Create and OnEnable wait until it
    // becomes active. Starts are left to the next Update, unlike those of a scene load.
    if (root->ActiveInHierarchy()) ActivateTree(*root);
    MarkDirty();
    return *root;
}

void World::InjectTree(Object& root) {
    // Three full passes, inactive objects included: all are validated, then all installers bind,
    // then all are injected, so a component can ask for something bound by an installer further
    // down the tree.
    auto objects = Collect(root, true);
    for (auto* object : objects)
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            auto& component = *object->components[i];
            Call(component, "OnValidate", [&] { component.OnValidate(); });
        }
    for (auto* object : objects)
        for (auto& component : object->components)
            if (auto* installer = dynamic_cast<Installer*>(component.get()))
                Call(*installer, "InstallBindings", [&] { installer->InstallBindings(container); });
    for (auto* object : objects)
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            auto& component = *object->components[i];
            Call(component, "Inject", [&] { component.Inject(container); });
        }
}

void World::CreateComponent(Component& component) {
    if (component.created) return;
    // Set before the call, so an activation from inside Create, or a Create that raises, does not
    // lead to a second one.
    component.created = true;
    Call(component, "Create", [&] { component.Create(); });
}

void World::EnableComponent(Component& component) {
    // Set before OnEnable, so that if OnEnable deactivates its own object, DeactivateTree sees the
    // flag and OnDisable follows.
    component.enabledCalled = true;
    if (component.updates) updating.push_back(&component);
    Call(component, "OnEnable", [&] { component.OnEnable(); });
    if (!component.started) QueueStart(component);
}

void World::DisableComponent(Component& component) {
    component.enabledCalled = false;
    auto found = std::find(updating.begin(), updating.end(), &component);
    // The slot is emptied, not erased, because Update may be walking the list by index; it sweeps
    // the empty slots at its end.
    if (found != updating.end()) *found = nullptr;
    Call(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::QueueStart(Component& component) { starting.emplace_back(&component); }

void World::ActivateTree(Object& root) {
    auto objects = Collect(root, false);
    // Every component is created, even after an earlier one deactivated its object.
    for (auto* object : objects)
        for (std::size_t i = 0; i < object->components.size(); ++i)
            CreateComponent(*object->components[i]);
    for (auto* object : objects) {
        // Tested again for each object and component, because an earlier OnEnable may have
        // deactivated part of the tree.
        if (!object->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            auto& component = *object->components[i];
            if (component.enabled && !component.enabledCalled && object->ActiveInHierarchy())
                EnableComponent(component);
        }
    }
    MarkDirty();
}

void World::Awaken(Object& root) {
    // Marks where this load's entries begin: with 2 already waiting and 3 added by ActivateTree,
    // the last 3 are started here and the first 2 stay for Update.
    std::size_t before = starting.size();
    ActivateTree(root);
    // A scene's starts run as part of its load, in hierarchy order.
    std::vector<Ref<Component>> mine(starting.begin() + static_cast<std::ptrdiff_t>(before), starting.end());
    starting.resize(before);
    for (auto& ref : mine) {
        auto* component = ref.Get();
        if (!component || component->started || !component->IsActiveAndEnabled()) {
            // One that is inactive for now goes back to the queue; Update starts it if it is
            // active by then, or drops it until it is enabled again.
            if (component && !component->started) starting.push_back(ref);
            continue;
        }
        component->started = true;
        Call(*component, "Start", [&] { component->Start(); });
    }
}

void World::DeactivateTree(Object& root) {
    // Inactive objects are included because the flag or parent has already changed when
    // FollowActivation calls this; enabledCalled tells which components still need OnDisable.
    for (auto* object : Collect(root, true))
        for (std::size_t i = 0; i < object->components.size(); ++i)
            if (object->components[i]->enabledCalled) DisableComponent(*object->components[i]);
    MarkDirty();
}

void World::Update() {
    // Repeats until no start is left, so objects created by a Start are themselves started in this
    // frame, before the updates below.
    while (!starting.empty()) {
        auto pending = std::move(starting);
        starting.clear();
        for (auto& ref : pending) {
            auto* component = ref.Get();
            if (!component || component->started) continue;
            if (!component->IsActiveAndEnabled()) continue; // queued again when next enabled
            component->started = true;
            Call(*component, "Start", [&] { component->Start(); });
        }
    }
    // The count is fixed up front: with 5 entries, a component enabled during the loop lands at
    // index 5 and is first updated next frame.
    std::size_t count = updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updating[i];
        if (!component || !component->started) continue;
        Call(*component, "Update", [&] { component->Update(); });
        // The slot is compared again, as DisableComponent may have emptied it during the call.
        if (!component->updates && updating[i] == component) updating[i] = nullptr;
    }
    std::erase(updating, nullptr);
}

void World::DestroyNow(Object& object) {
    // The whole tree gets OnDisable before any of it gets OnDestroy, so no OnDestroy meets a
    // neighbour still running.
    if (object.ActiveInHierarchy()) DeactivateTree(object);
    auto objects = Collect(object, true);
    for (auto* each : objects)
        for (auto& component : each->components) {
            if (component->enabledCalled) DisableComponent(*component);
            // Components that were never created, such as those of an object that was never
            // active, get no OnDestroy.
            if (component->created) Call(*component, "OnDestroy", [&] { component->OnDestroy(); });
            component->tasks.KillAll();
        }
    if (Object* parent = object.parent) {
        auto& siblings = parent->children;
        auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [&](auto& child) { return child.get() == &object; });
        if (found != siblings.end()) {
            // Held until the end of the block, so the object is deleted only after its slot has
            // left the sibling list.
            auto doomed = std::move(*found);
            siblings.erase(found);
        }
    }
    MarkDirty();
}

void World::EndFrame() {
    // Loops because an OnDestroy may queue further objects.
    while (!destroying.empty()) {
        auto pending = std::move(destroying);
        destroying.clear();
        for (auto& ref : pending) {
            Object* object = ref.Get();
            if (!object) continue; // went with an ancestor
            if (!object->parent) {
                // A scene root: the scene itself goes.
                DestroyNow(*object);
                // DestroyNow takes an object out of its parent's list; a root has none and is
                // deleted along with its scene.
                std::erase_if(scenes, [&](auto& scene) { return &scene->Root() == object; });
                continue;
            }
            DestroyNow(*object);
        }
    }
}

void World::Broadcast(const std::function<void(Component&)>& send) {
    // Receivers are gathered as Refs before anything is sent, so a handler may destroy objects or
    // load scenes: those gone are skipped, and newcomers are not called. Disabled components on
    // active objects are included, and those with eventsLast come after all others.
    std::vector<Ref<Component>> first, last;
    for (auto& scene : scenes)
        for (auto* object : Collect(scene->Root(), false))
            for (auto& component : object->components)
                if (component->created) (component->eventsLast ? last : first).emplace_back(component.get());
    for (auto* list : {&first, &last})
        for (auto& ref : *list)
            if (auto* component = ref.Get()) send(*component);
}

void World::SendFocus(bool focused) {
    Broadcast([&](Component& c) { Call(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}

void World::SendPause(bool paused) {
    Broadcast([&](Component& c) { Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void World::SendQuit() {
    Broadcast([&](Component& c) { Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
}

void World::Shutdown() {
    while (!scenes.empty()) {
        DestroyNow(scenes.back()->Root());
        // The scene is dropped only after its callbacks, which can still reach it.
        scenes.pop_back();
    }
    starting.clear();
    updating.clear();
    destroying.clear();
    container.Clear();
}

// Unlike Shutdown, ends everything without OnDisable or OnDestroy.
void World::Abandon() {
    starting.clear();
    updating.clear();
    destroying.clear();
    // Tasks are ended first: their frames may refer to the objects that go.
    for (auto& scene : scenes) {
        for (auto* object : Collect(scene->Root(), true))
            for (auto& component : object->components)
                component->tasks.KillAll();
    }
    scenes.clear();
    container.Clear();
}

Object* World::FindObject(std::string_view path) const {
    for (auto& scene : scenes) {
        std::string_view rest = path;
        // The scene name is optional: in a scene "menu", both "menu/panel" and "panel" lead to the
        // root's child "panel". An inactive match is passed over and the next scene is tried.
        if (rest.starts_with(scene->Name() + "/")) rest.remove_prefix(scene->Name().size() + 1);
        if (auto* found = scene->Root().Find(rest); found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

void World::MarkDirty(const Object& changed) {
    // The cheap flag comes first, sparing the walk up the parents once a redraw is already due.
    if (dirty || !changed.ActiveInHierarchy() || (outOfView && outOfView(changed))) return;
    dirty = true;
}

void World::SetCanvasSize(glm::vec2 size) {
    if (canvasSize == size) return;
    // Rectangles are computed from this on demand, so a redraw is all that a new size calls for.
    canvasSize = size;
    MarkDirty();
}

namespace Time {
// Each call reads the scheduler current at that moment; no time is stored here.
double Delta() { return Scheduler::Current().DeltaTime(TimeKind::Scaled); }
double UnscaledDelta() { return Scheduler::Current().DeltaTime(TimeKind::Unscaled); }
double Now() { return Scheduler::Current().Time(TimeKind::Scaled); }
double UnscaledNow() { return Scheduler::Current().Time(TimeKind::Unscaled); }
std::int64_t FrameCount() { return Scheduler::Current().FrameCount(); }
} // namespace Time

} // namespace Engine
