/*
 * Implements the life of story actors: how they are made, changed, saved and removed. A manager
 * looks up the actor's metadata, has a registered factory build it, hands a scene actor its parent
 * object and only then initialises it and applies a saved state. Scene actors record a new value
 * at once and let a tween bring the picture after it, so a save taken in mid-change holds the
 * final value. Saving walks the actors in the order they were added, and loading rebuilds them in
 * that order.
 */
#include "story/actors/Actor.h"

#include "engine/base/Log.h"
#include "engine/tween/Shortcuts.h"
#include "story/services/StoryEngine.h"

namespace Story {

namespace {
nlohmann::json Vec(glm::vec3 value) { return {value.x, value.y, value.z}; }
nlohmann::json Vec(glm::vec4 value) { return {value.x, value.y, value.z, value.w}; }
template <typename V>
V ReadVec(const nlohmann::json& json) {
    V value{};
    // Reads three numbers for a `vec3` and four for a `vec4`. A shorter array makes `at` throw,
    // which loading reports as a damaged actor; further entries are ignored.
    for (int i = 0; i < V::length(); ++i)
        value[i] = json.at(static_cast<std::size_t>(i)).get<float>();
    return value;
}

std::map<std::string, ActorImplementations::Factory>& Factories() {
    // A local static is built on first use, so a class may register itself during static
    // initialisation, whichever source file runs first.
    static std::map<std::string, ActorImplementations::Factory> factories;
    return factories;
}

struct ActorsRecord {
    static constexpr const char* StateName = "Story::Actors";
    std::vector<nlohmann::json> actors;
    // With defaults, a record that lacks `actors` reads as an empty list instead of throwing.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ActorsRecord, actors)
};
} // namespace

void ActorState::OverwriteFromActor(IActor& actor) {
    id = actor.Id();
    appearance = actor.Appearance();
    visible = actor.Visible();
    position = actor.Position();
    tintColor = actor.TintColor();
}

Engine::Task<> ActorState::ApplyToActor(IActor& actor) {
    // An empty appearance means none was ever set, so the actor keeps what it shows by itself.
    if (!appearance.empty()) actor.SetAppearance(appearance);
    actor.SetPosition(position);
    actor.SetTintColor(tintColor);
    // Comes last, so that the look, place and colour are in place before the actor shows.
    actor.SetVisible(visible);
    co_return;
}

nlohmann::json ActorState::ToJson() const {
    return {{"id", id},
            {"appearance", appearance},
            {"visible", visible},
            {"position", Vec(position)},
            {"tint", Vec(tintColor)}};
}

void ActorState::FromJson(const nlohmann::json& json) {
    id = json.at("id").get<std::string>();
    appearance = json.at("appearance").get<std::string>();
    visible = json.at("visible").get<bool>();
    position = ReadVec<glm::vec3>(json.at("position"));
    tintColor = ReadVec<glm::vec4>(json.at("tint"));
}

SceneActor::SceneActor(std::string id, const ActorMetadata& metadata)
    : id(std::move(id)), metadata(metadata) {}

SceneActor::~SceneActor() {
    // The move's setter captures `this`, so no tween may run on after the actor is gone, even if
    // `Dispose` was never called.
    fade.Kill();
    move.Kill();
}

void SceneActor::SetAppearance(std::string value) {
    // Applied before it is stored: if the appearance is wrong and this throws, the old name stays
    // and no event is raised.
    ApplyAppearance(value);
    appearance = std::move(value);
    onAppearanceChanged(appearance);
}

void SceneActor::SetVisible(bool value) {
    // Runs before `visible` changes, so an actor can still load what it needs while it is not
    // drawn.
    if (value) OnShowing();
    // A fade still running would go on writing the alpha over the value set below.
    fade.Kill();
    visible = value;
    if (auto* object = host.Get()) object->Require<Engine::CanvasGroup>().SetAlpha(value ? 1.0f : 0.0f);
}

void SceneActor::SetPosition(glm::vec3 value) {
    move.Kill();
    position = value;
    ApplyPosition(value);
}

// By default the object fills its parent and has no place of its own; the position is only
// remembered for saving.
void SceneActor::ApplyPosition(glm::vec3) {}

Engine::Object* SceneActor::CreateHostObject(Engine::Object& parentObject) {
    auto& object = parentObject.AddChild(id);
    object.Transform().Stretch();
    return &object;
}

Engine::Task<> SceneActor::InitializeAsync() {
    Engine::Require(parent != nullptr, "The actor \"{}\" has no manager", id);
    // An actor may return no object; then `host` stays empty, and later visibility and position
    // changes take the immediate path.
    if (auto* made = CreateHostObject(*parent)) {
        host = made;
        // Matches `visible`, which starts as false.
        made->Add<Engine::CanvasGroup>().SetAlpha(0);
        ApplyPosition(position);
        if (metadata.behaviour) metadata.behaviour(*this, *made);
    }
    co_return;
}

Engine::Task<> SceneActor::ChangeAppearanceAsync(std::string value, float, Engine::Ease,
                                                 Engine::CancellationToken) {
    SetAppearance(std::move(value));
    co_return;
}

Engine::Task<> SceneActor::ChangeVisibilityAsync(bool value, float duration, Engine::Ease easing,
                                                 Engine::CancellationToken asyncToken) {
    auto* object = host.Get();
    if (!object || duration <= 0) {
        SetVisible(value);
        co_return;
    }
    if (value) OnShowing();
    fade.Kill();
    // Set before the fade ends, so `Visible` and a saved state give the target and not the
    // half-faded present.
    visible = value;
    auto& group = object->Require<Engine::CanvasGroup>();
    fade = Engine::FadeTo(group, value ? 1.0f : 0.0f, duration).SetEase(easing);
    // A copy of the handle: by the time the token is cancelled, `fade` may already hold a newer
    // tween, which this call must not kill.
    auto playing = fade;
    auto registration = asyncToken.Register([playing] { playing.Kill(true); });
    co_await playing.AwaitCompletion();
    asyncToken.ThrowIfCancelled();
}

Engine::Task<> SceneActor::ChangePositionAsync(glm::vec3 value, float duration, Engine::Ease easing,
                                               Engine::CancellationToken asyncToken) {
    if (!host || duration <= 0) {
        SetPosition(value);
        co_return;
    }
    move.Kill();
    glm::vec3 from = position;
    position = value;
    auto alive = host->LifeToken();
    move = Engine::To([] { return 0.0f; },
                      [this, from, value, alive](float t) {
                          // Blends from start to target: from x 0.2 to 0.8, t = 0.5 gives 0.5. The
                          // life token is checked first, since the object may be destroyed while
                          // the tween runs.
                          if (!alive.expired()) ApplyPosition(from + (value - from) * t);
                      },
                      1.0f, duration)
               .SetEase(easing)
               .SetLink(alive);
    auto playing = move;
    auto registration = asyncToken.Register([playing] { playing.Kill(true); });
    co_await playing.AwaitCompletion();
    asyncToken.ThrowIfCancelled();
}

void SceneActor::Dispose() {
    fade.Kill();
    move.Kill();
    if (auto* object = host.Get()) object->Destroy();
    host = nullptr;
}

void ActorImplementations::Add(const std::string& name, Factory factory) {
    // A second registration under the same name replaces the first.
    Factories()[name] = std::move(factory);
}

std::unique_ptr<IActor> ActorImplementations::Create(const std::string& name, const std::string& id,
                                                     const ActorMetadata& metadata) {
    auto found = Factories().find(name);
    if (found == Factories().end())
        throw ScriptError(
            fmt::format("The actor \"{}\" names the class \"{}\", which is not registered", id, name));
    return found->second(id, metadata);
}

ActorManagerBase::ActorManagerBase(ActorsConfiguration& configuration, std::string rootName, bool onStage)
    : configuration(configuration), rootName(std::move(rootName)), onStage(onStage) {}

Engine::Object& ActorManagerBase::Root() {
    // Made on first need and reused after that; if the reference comes up empty, a new root is
    // built.
    if (auto* existing = root.Get()) return *existing;
    auto& engine = StoryEngine::Current();
    auto& made = (onStage ? engine.StageRoot() : engine.InterfaceRoot()).AddChild(rootName);
    made.Transform().Stretch();
    root = &made;
    return made;
}

std::vector<IActor*> ActorManagerBase::GetAllActorsBase() const {
    std::vector<IActor*> all;
    // Follows `order` because the map sorts by id: adding "b" and then "a" lists "b" first. Both
    // containers must hold the same ids, or `at` throws.
    for (auto& id : order)
        all.push_back(actors.at(id).get());
    return all;
}

IActor* ActorManagerBase::FindActor(const std::string& id) const {
    auto found = actors.find(id);
    return found == actors.end() ? nullptr : found->second.get();
}

Engine::Task<IActor*> ActorManagerBase::AddActorBaseAsync(std::string id, std::shared_ptr<ActorState> state) {
    Engine::Require(!id.empty(), "An actor id is empty");
    Engine::Require(!actors.contains(id), "The actor \"{}\" exists already", id);
    auto& metadata = configuration.GetMetadataOrDefault(id);
    auto implementation = metadata.implementation.empty() ? DefaultImplementation() : metadata.implementation;
    auto actor = ActorImplementations::Create(implementation, id, metadata);
    // Has to happen before `InitializeAsync`, which refuses to run without a parent.
    if (auto* scene = dynamic_cast<SceneActor*>(actor.get())) scene->parent = &Root();
    auto* made = actor.get();
    // Entered before it is initialised, so a second request for the same id is refused while this
    // one is still waiting. `made` stays valid, as moving the `unique_ptr` does not move the
    // actor.
    actors.emplace(id, std::move(actor));
    order.push_back(id);
    try {
        co_await made->InitializeAsync();
        if (state) co_await state->ApplyToActor(*made);
    } catch (...) {
        // Takes the half-made actor out again, so that the id is free for another try.
        RemoveActor(id);
        throw;
    }
    co_return made;
}

void ActorManagerBase::RemoveActor(const std::string& id) {
    auto found = actors.find(id);
    // An unknown id is no error.
    if (found == actors.end()) return;
    found->second->Dispose();
    actors.erase(found);
    // Reads `id` after the actor is destroyed, so callers must pass a string that does not belong
    // to that actor.
    std::erase(order, id);
}

void ActorManagerBase::RemoveAllActors() {
    // Loops over a copy, because each removal takes its id out of `order`.
    for (auto& id : std::vector(order))
        RemoveActor(id);
    savedStates.clear();
}

void ActorManagerBase::SaveServiceState(GameStateMap& map) {
    ActorsRecord record;
    for (auto* actor : GetAllActorsBase()) {
        auto state = CreateState();
        state->OverwriteFromActor(*actor);
        record.actors.push_back(state->ToJson());
    }
    // Keyed by the root's name, which keeps the records of different managers apart.
    map.SetState(record, rootName);
}

Engine::Task<> ActorManagerBase::LoadServiceStateAsync(GameStateMap& map) {
    // Done before the record is looked up, so a slot without one leaves the stage empty and not
    // with the previous game's actors.
    RemoveAllActors();
    auto record = map.GetState<ActorsRecord>(rootName);
    if (!record) co_return;
    for (auto& json : record->actors) {
        auto state = CreateState();
        try {
            state->FromJson(json);
        } catch (const nlohmann::json::exception& error) {
            throw ScriptError(fmt::format("an actor of {} is damaged: {}", rootName, error.what()));
        }
        // Stored before the actor is restored, so `GetActorState` can already answer while it is
        // being created.
        savedStates[state->id] = state;
        co_await RestoreActorAsync(state->id, state);
    }
}

} // namespace Story
