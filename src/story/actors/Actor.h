#pragma once

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "story/commands/Command.h"
#include "story/services/Configuration.h"
#include "story/services/Service.h"
#include "story/state/StateMap.h"

#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Story {

/// Something the story shows by id: a background, a character, a printer, a choice handler.
/// Positions are fractions of the stage (x from the left, y from the bottom).
class IActor {
public:
    virtual ~IActor() = default;
    virtual const std::string& Id() const = 0;
    virtual std::string Appearance() const = 0;
    virtual void SetAppearance(std::string appearance) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual glm::vec3 Position() const = 0;
    virtual void SetPosition(glm::vec3 position) = 0;
    virtual glm::vec4 TintColor() const = 0;
    virtual void SetTintColor(glm::vec4 color) = 0;

    virtual Engine::Task<> InitializeAsync() = 0;
    virtual Engine::Task<> ChangeAppearanceAsync(std::string appearance, float duration,
                                                 Engine::Ease easing = Engine::Ease::Linear,
                                                 Engine::CancellationToken asyncToken = {}) = 0;
    virtual Engine::Task<> ChangeVisibilityAsync(bool visible, float duration,
                                                 Engine::Ease easing = Engine::Ease::Linear,
                                                 Engine::CancellationToken asyncToken = {}) = 0;
    virtual Engine::Task<> ChangePositionAsync(glm::vec3 position, float duration,
                                               Engine::Ease easing = Engine::Ease::Linear,
                                               Engine::CancellationToken asyncToken = {}) = 0;
    virtual void Dispose() = 0;
};

/// What an actor's state holds in a slot. Derived states add their own fields to the JSON.
struct ActorState {
    std::string id;
    std::string appearance;
    bool visible = false;
    glm::vec3 position{0.5f, 0, 0};
    glm::vec4 tintColor{1, 1, 1, 1};

    virtual ~ActorState() = default;
    virtual void OverwriteFromActor(IActor& actor);
    virtual Engine::Task<> ApplyToActor(IActor& actor);
    virtual nlohmann::json ToJson() const;
    virtual void FromJson(const nlohmann::json& json);
};

/// An actor that lives as an object under its manager's root. Derived actors build what it shows
/// under that object; fades go through a canvas group on it.
class SceneActor : public virtual IActor {
public:
    SceneActor(std::string id, const ActorMetadata& metadata);
    ~SceneActor() override;

    const std::string& Id() const override { return id; }
    const ActorMetadata& Metadata() const { return metadata; }
    std::string Appearance() const override { return appearance; }
    void SetAppearance(std::string value) override;
    bool Visible() const override { return visible; }
    void SetVisible(bool value) override;
    glm::vec3 Position() const override { return position; }
    void SetPosition(glm::vec3 value) override;
    glm::vec4 TintColor() const override { return GetBehaviourTintColor(); }
    void SetTintColor(glm::vec4 color) override { SetBehaviourTintColor(color); }

    Engine::Task<> InitializeAsync() override;
    Engine::Task<> ChangeAppearanceAsync(std::string appearance, float duration,
                                         Engine::Ease easing = Engine::Ease::Linear,
                                         Engine::CancellationToken asyncToken = {}) override;
    Engine::Task<> ChangeVisibilityAsync(bool visible, float duration,
                                         Engine::Ease easing = Engine::Ease::Linear,
                                         Engine::CancellationToken asyncToken = {}) override;
    Engine::Task<> ChangePositionAsync(glm::vec3 position, float duration,
                                       Engine::Ease easing = Engine::Ease::Linear,
                                       Engine::CancellationToken asyncToken = {}) override;
    void Dispose() override;

    /// The actor's object, or none before it is initialised.
    virtual Engine::Object* GameObject() const { return host.Get(); }

    /// Raised with the new appearance each time one is set.
    Engine::Event<const std::string&> onAppearanceChanged;

protected:
    /// Makes the actor's object under `parent`; an actor whose panel stands for it returns none.
    virtual Engine::Object* CreateHostObject(Engine::Object& parent);
    /// Shows an appearance in what the actor draws.
    virtual void ApplyAppearance(const std::string&) {}
    /// Called as the actor starts to show.
    virtual void OnShowing() {}
    /// Moves the actor's object to a position.
    virtual void ApplyPosition(glm::vec3 value);
    virtual glm::vec4 GetBehaviourTintColor() const { return tint; }
    virtual void SetBehaviourTintColor(glm::vec4 color) { tint = color; }
    /// Where the manager keeps its actors' objects.
    Engine::Object& Parent() const { return *parent; }

private:
    friend class ActorManagerBase;
    std::string id;
    ActorMetadata metadata;
    std::string appearance;
    bool visible = false;
    glm::vec3 position{0.5f, 0, 0};
    glm::vec4 tint{1, 1, 1, 1};
    Engine::Ref<Engine::Object> host;
    Engine::Object* parent = nullptr;
    Engine::Tween fade, move;
};

/// Makes actors by the class named in their metadata.
class ActorImplementations {
public:
    using Factory =
        std::function<std::unique_ptr<IActor>(const std::string& id, const ActorMetadata& metadata)>;
    template <typename T>
    static void Register(const std::string& name) {
        Add(name, [](const std::string& id, const ActorMetadata& metadata) {
            return std::make_unique<T>(id, metadata);
        });
    }
    static void Add(const std::string& name, Factory factory);
    static std::unique_ptr<IActor> Create(const std::string& name, const std::string& id,
                                          const ActorMetadata& metadata);
};

/// What every actor manager shares, without its actor type.
class ActorManagerBase : public IEngineService, public IStatefulService<GameStateMap> {
public:
    ActorManagerBase(ActorsConfiguration& configuration, std::string rootName, bool onStage);

    ActorsConfiguration& Configuration() const { return configuration; }
    std::vector<IActor*> GetAllActorsBase() const;
    void RemoveActor(const std::string& id);
    void RemoveAllActors();

    Engine::Task<> InitializeServiceAsync() override {
        Root();
        co_return;
    }
    void ResetService() override { RemoveAllActors(); }
    void DestroyService() override { RemoveAllActors(); }
    void SaveServiceState(GameStateMap& map) override;
    Engine::Task<> LoadServiceStateAsync(GameStateMap& map) override;

    /// The object that holds the actors' objects.
    Engine::Object& Root();

protected:
    Engine::Task<IActor*> AddActorBaseAsync(std::string id, std::shared_ptr<ActorState> state);
    IActor* FindActor(const std::string& id) const;
    /// A new state record of the manager's kind.
    virtual std::shared_ptr<ActorState> CreateState() const { return std::make_shared<ActorState>(); }
    /// Makes an actor of a loaded game through the manager's own actor creation.
    virtual Engine::Task<> RestoreActorAsync(std::string id, std::shared_ptr<ActorState> state) = 0;
    virtual std::string DefaultImplementation() const = 0;
    /// The saved state of actors restored by the last load, by id.
    std::map<std::string, std::shared_ptr<ActorState>> savedStates;

private:
    ActorsConfiguration& configuration;
    std::string rootName;
    bool onStage;
    Engine::Ref<Engine::Object> root;
    std::map<std::string, std::unique_ptr<IActor>> actors;
    std::vector<std::string> order;
};

/// The manager of one kind of actor.
template <typename TActor, typename TState = ActorState>
class ActorManager : public ActorManagerBase {
public:
    using ActorManagerBase::ActorManagerBase;

    virtual Engine::Task<TActor*> AddActorAsync(std::string actorId,
                                                std::shared_ptr<TState> state = nullptr) {
        co_return Checked(co_await AddActorBaseAsync(std::move(actorId), std::move(state)));
    }
    Engine::Task<TActor*> GetOrAddActorAsync(std::string actorId) {
        if (auto* found = GetActor(actorId)) co_return found;
        co_return co_await AddActorAsync(std::move(actorId));
    }
    TActor* GetActor(const std::string& actorId) const { return dynamic_cast<TActor*>(FindActor(actorId)); }
    std::vector<TActor*> GetAllActors() const {
        std::vector<TActor*> typed;
        for (auto* actor : GetAllActorsBase())
            if (auto* cast = dynamic_cast<TActor*>(actor)) typed.push_back(cast);
        return typed;
    }
    /// The state this actor had in the slot last loaded, or none.
    virtual std::shared_ptr<TState> GetActorState(const std::string& actorId) const {
        auto found = savedStates.find(actorId);
        return found == savedStates.end() ? nullptr : std::dynamic_pointer_cast<TState>(found->second);
    }

protected:
    std::shared_ptr<ActorState> CreateState() const override { return std::make_shared<TState>(); }
    Engine::Task<> RestoreActorAsync(std::string id, std::shared_ptr<ActorState> state) override {
        co_await AddActorAsync(std::move(id), std::dynamic_pointer_cast<TState>(state));
    }

private:
    static TActor* Checked(IActor* actor) {
        auto* typed = dynamic_cast<TActor*>(actor);
        Engine::Require(typed != nullptr, "The actor \"{}\" is not a {}", actor->Id(), typeid(TActor).name());
        return typed;
    }
};

} // namespace Story
