#pragma once

#include "story/actors/Actor.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

namespace Story {

/// An actor that is a view of the interface: its panel, built from the template in its metadata
/// (or the engine's own), stands for its object and shows and hides it.
template <typename TPanel>
class PanelActor : public SceneActor {
public:
    using SceneActor::SceneActor;

    TPanel* Panel() const { return panel.Get(); }

    Engine::Task<> InitializeAsync() override {
        co_await SceneActor::InitializeAsync();
        auto build = Metadata().panel ? Metadata().panel : FallbackPanel();
        auto& made = Engine::World::Current().Instantiate(build, Parent());
        auto* found = made.template GetInChildren<TPanel>(true);
        if (!found) {
            made.Destroy();
            throw ScriptError(fmt::format("Failed to initialize `{}` {}: its panel template made no {}", Id(),
                                          Kind(), typeid(TPanel).name()));
        }
        panel = found;
        StoryEngine::GetService<UIManager>().Manage(*found, Kind() + "/" + Id());
        SetVisible(false);
    }
    Engine::Object* GameObject() const override { return panel ? &panel->Owner() : nullptr; }
    void SetVisible(bool value) override {
        SceneActor::SetVisible(value);
        if (panel) panel->SetVisible(value);
    }
    Engine::Task<> ChangeVisibilityAsync(bool value, float duration, Engine::Ease = Engine::Ease::Linear,
                                         Engine::CancellationToken asyncToken = {}) override {
        SceneActor::SetVisible(value);
        if (panel) co_await panel->ChangeVisibilityAsync(value, duration, asyncToken);
    }
    void Dispose() override {
        if (auto* object = GameObject()) object->Destroy();
        panel = nullptr;
        SceneActor::Dispose();
    }

protected:
    virtual Engine::Template FallbackPanel() const = 0;
    /// What the actor is, in messages and in the name its panel is managed under.
    virtual std::string Kind() const = 0;
    Engine::Object* CreateHostObject(Engine::Object&) override { return nullptr; }
    void ApplyPosition(glm::vec3) override {}

    Engine::Ref<TPanel> panel;
};

} // namespace Story
