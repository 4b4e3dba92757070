/*
 * Brings the story engine up and takes it down. InitializeAsync loads a scene with the engine and
 * its layers, constructs the services by priority, initialises them in that order, and only then
 * marks the engine ready and loads the global state. The thread's `current` and `building` tell
 * other code how far this has come. Destroy and OnDestroy both lead to DestroyServices, which
 * clears `current`, so the teardown runs once whichever comes first.
 */
#include "story/services/StoryEngine.h"

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "story/actors/Characters.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/state/StateManager.h"
#include "story/views/CustomUI.h"

#include <algorithm>

namespace Story {
namespace {
// Each thread has its own engine pointer; on a thread that did not initialise one it is null.
thread_local StoryEngine* current = nullptr;
thread_local bool building = false;

/// A built-in service, known to overrides by `Key` (its interface, or its own class).
template <typename T, typename Key = T>
ServiceRecipe BuiltIn(int priority) {
    // Overrides are matched against Key, while T is what gets built: CustomVariableManager can be
    // replaced only under ICustomVariableManager.
    return {typeid(Key), priority, [] { return std::make_unique<T>(); }};
}

// The names must equal the `implementation` texts in the actor configurations, which refer to
// classes by them. The flag matters because an engine can be initialised again after it was
// destroyed.
void RegisterBuiltInActors() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    ActorImplementations::Register<CharacterActor>("Story::CharacterActor");
    ActorImplementations::Register<LayeredCharacter>("Story::LayeredCharacter");
    ActorImplementations::Register<NarratorCharacter>("Story::NarratorCharacter");
    ActorImplementations::Register<BackgroundActor>("Story::BackgroundActor");
    ActorImplementations::Register<TextPrinter>("Story::TextPrinter");
    ActorImplementations::Register<ChoiceHandlerActor>("Story::ChoiceHandlerActor");
}

Engine::Object& AddLayer(Engine::Object& root, const std::string& name, int sortOrder) {
    auto& layer = root.AddChild(name);
    layer.Transform().Stretch();
    layer.Add<Engine::Canvas>(sortOrder);
    return layer;
}
} // namespace

bool StoryEngine::Initialized() { return current != nullptr && current->initialized; }
// Also true during teardown, while the services are being told to destroy themselves.
bool StoryEngine::Building() { return building && current != nullptr; }

StoryEngine& StoryEngine::Current() {
    Engine::Require(current != nullptr, "The story engine is not initialised");
    return *current;
}

Engine::Task<> StoryEngine::InitializeAsync(InitializeOptions options) {
    // A new start is possible once DestroyServices has cleared `current`.
    Engine::Require(current == nullptr, "The story engine is initialised twice");
    RegisterBuiltInActors();
    auto& world = Engine::World::Current();
    world.RegisterScene("Story", [](Engine::Scene& scene) {
        auto& root = scene.Root().AddChild("Story");
        root.Transform().Stretch();
        auto& engineObject = root.AddChild("Engine");
        auto& engine = engineObject.Add<StoryEngine>();
        engine.stage = &AddLayer(root, "Stage", StageSortOrder);
        engine.input = &AddLayer(root, "Input", InputSortOrder);
        auto& catcher = engine.input->Add<Engine::Image>();
        // Fully transparent: the picture is there to catch taps, not to be seen.
        catcher.SetAlpha(0);
        engine.input->Add<ContinueInputArea>();
        engine.interface = &AddLayer(root, "Interface", InterfaceSortOrder);
        engine.views = &AddLayer(root, "Views", ViewsSortOrder);
    });
    auto& scene = world.LoadSceneNow("Story");
    auto* engine = scene.Root().GetInChildren<StoryEngine>();
    Engine::Require(engine != nullptr, "The story engine's scene did not build");
    // The story lives as long as the run, whatever scenes are loaded in place of others.
    world.KeepAcrossLoads(*engine->Owner().Parent());
    // Set before any service exists, because service constructors ask StoryEngine for their
    // configurations. Initialized() stays false until the services are ready.
    current = engine;
    engine->configurations = options.configurationProvider ? options.configurationProvider
                                                           : std::make_shared<ProjectConfigurationProvider>();

    std::vector<ServiceRecipe> recipes{
        BuiltIn<StateManager>(-100),
        BuiltIn<LocalizationManager>(-90),
        BuiltIn<CustomVariableManager, ICustomVariableManager>(-80),
        BuiltIn<InputManager>(-70),
        BuiltIn<AudioManager>(-60),
        BuiltIn<ScriptManager>(-50),
        BuiltIn<ScriptPlayer>(-40),
        BuiltIn<UIManager>(-30),
        BuiltIn<BackgroundManager>(-20),
        BuiltIn<CharacterManager>(-10),
        BuiltIn<TextPrinterManager>(0),
        BuiltIn<ChoiceHandlerManager>(10),
    };
    // An override replaces the whole recipe, its priority included: one for InputManager with
    // priority -85 is built between LocalizationManager and CustomVariableManager.
    for (auto& override : options.overrides) {
        auto found = std::find_if(recipes.begin(), recipes.end(),
                                  [&](const ServiceRecipe& recipe) { return recipe.base == override.base; });
        Engine::Require(found != recipes.end(), "{} is no service of the story engine", override.base.name());
        *found = override;
    }
    // By priority; among equal priorities, in the order of the built-in list.
    std::vector<std::pair<std::size_t, ServiceRecipe*>> order;
    // The pointers refer into `recipes`, which must not grow or be reordered from here on.
    for (std::size_t i = 0; i < recipes.size(); ++i)
        order.emplace_back(i, &recipes[i]);
    // std::sort may swap equal elements, so the index decides between equal priorities.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.second->priority != b.second->priority ? a.second->priority < b.second->priority
                                                        : a.first < b.first;
    });
    building = true;
    try {
        // All services are constructed before the first is initialised, so initialisation can
        // count on the others existing; a constructor can count only on those made earlier.
        for (auto& [index, recipe] : order)
            engine->services.push_back(recipe->create());
        for (auto& service : engine->services)
            co_await service->InitializeServiceAsync();
    } catch (...) {
        // Some services may have been constructed but not initialised, so DestroyService must cope
        // with that. The caller gets the exception after the teardown.
        building = false;
        Destroy();
        throw;
    }
    building = false;
    engine->initialized = true;
    // Comes after initialisation, which resets the global variables to their predefined values and
    // would wipe out anything loaded sooner.
    co_await GetService<StateManager>().LoadGlobalAsync();
}

void StoryEngine::Destroy() {
    if (!current) return;
    // Engine and root are fetched first, because DestroyServices sets `current` to null. When the
    // root is destroyed afterwards, OnDestroy finds that and does nothing more.
    auto* engine = current;
    auto* root = engine->Owner().Parent();
    engine->DestroyServices();
    root->Destroy();
}

void StoryEngine::DestroyServices() {
    building = true;
    // The player goes first, so that no script runs on while the rest go.
    for (auto& service : services)
        if (dynamic_cast<ScriptPlayer*>(service.get()))
            Engine::World::Guard("destroying a story service", [&] { service->DestroyService(); });
    // In reverse order of creation, so a service goes before the earlier ones it may rely on.
    for (auto it = services.rbegin(); it != services.rend(); ++it)
        if (!dynamic_cast<ScriptPlayer*>(it->get()))
            Engine::World::Guard("destroying a story service", [&] { (*it)->DestroyService(); });
    building = false;
    initialized = false;
    // The objects are freed only after each has had its DestroyService call, and while `current`
    // is still set, so their destructors can still reach the engine.
    services.clear();
    current = nullptr;
}

// After a regular teardown `current` is already null and nothing happens here. Otherwise the
// services are freed along with the members, without DestroyService.
StoryEngine::~StoryEngine() {
    // A run that is killed drops its objects without a callback: the engine is gone all the same.
    if (current == this) {
        current = nullptr;
        building = false;
    }
}

void StoryEngine::OnDestroy() {
    // Covers the engine's object being destroyed by other means than Destroy.
    if (current == this) DestroyServices();
}

} // namespace Story
