#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "story/services/Service.h"
#include "story/state/StateMap.h"

#include <string>
#include <vector>

namespace Story {

/// Base of the story's views: a canvas group that is shown and hidden at once or with a fade, tells
/// when its visibility changes, and saves its visibility (and whatever a derived view adds) with the
/// game state. Restoring a view from a slot does not count as showing it.
class CustomUI : public Engine::Component {
public:
    struct GameState {
        bool visible = false;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameState, visible)
    };

    /// Raised with the new visibility when a show or a hide begins.
    Engine::Event<bool> OnVisibilityChanged;

    float FadeTime() const { return fadeTime; }
    void SetFadeTime(float seconds) { fadeTime = seconds; }
    bool Visible() const { return visible; }
    /// At once.
    void SetVisible(bool value);
    /// Over `duration` seconds (the fade time when negative); completes when the fade ends.
    virtual Engine::Task<> ChangeVisibilityAsync(bool visible, float duration = -1,
                                                 Engine::CancellationToken asyncToken = {});
    /// What the show-UI and hide-UI commands ask of a view: its visibility change, unless a view
    /// decides otherwise.
    virtual Engine::Task<> ChangeManagedVisibilityAsync(bool visible, float duration,
                                                        Engine::CancellationToken asyncToken = {}) {
        return ChangeVisibilityAsync(visible, duration, std::move(asyncToken));
    }
    /// With the fade, without waiting.
    void Show();
    void Hide();

    /// What a reset of the engine does to the view: hides it. A view that keeps content of its own
    /// forgets it too.
    virtual void ResetState() { ApplyVisibility(false); }
    /// Hidden whenever a game state is loaded, whatever it saved.
    virtual bool HideOnLoad() const { return false; }
    /// Whether its visibility goes into the game state.
    virtual bool SaveVisibilityState() const { return true; }
    virtual void SerializeState(GameStateMap& stateMap);
    virtual Engine::Task<> DeserializeState(GameStateMap& stateMap);
    virtual Engine::Task<> HandleLocalizationChangedAsync() { co_return; }

    Engine::CanvasGroup& Group() const;
    /// The name its manager keeps it under, which also keys its saved state.
    const std::string& ManagedName() const { return managedName; }

protected:
    void Create() override;
    void OnDestroy() override;
    /// Sets the visibility without the event: what a restore does.
    void ApplyVisibility(bool value);

private:
    friend class UIManager;
    std::string managedName;
    float fadeTime = 0.3f;
    bool visible = false;
    Engine::Tween fade;
};

/// The log of what was said and chosen. The game ships without a view of it.
class IBacklogUI {
public:
    struct ChoiceEntry {
        std::string summary;
        bool selected = false;
    };
    virtual ~IBacklogUI() = default;
    virtual void AddMessage(const std::string& author, const std::string& text) = 0;
    virtual void AddChoice(const std::vector<ChoiceEntry>& choices) = 0;
};

/// The story's views, by name and by type; and the interface as a whole, which the player may hide.
class UIManager : public IEngineService, public IStatefulService<GameStateMap> {
public:
    struct GameState {
        bool visible = true;
        bool allowToggle = true;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameState, visible, allowToggle)
    };

    Engine::Task<> InitializeServiceAsync() override;
    void ResetService() override;
    void DestroyService() override;
    void SaveServiceState(GameStateMap& map) override;
    Engine::Task<> LoadServiceStateAsync(GameStateMap& map) override;

    /// Builds a view from a template under the views (or the interface, for a group other than
    /// "Views") and manages it under `name`.
    Engine::Task<CustomUI*> AddUIAsync(Engine::Template build, std::string name, std::string group = "Views");
    /// Manages a view that was built elsewhere (an actor's panel).
    void Manage(CustomUI& view, std::string name);
    CustomUI* GetUI(const std::string& name) const;
    template <typename T>
    T* GetUI() const {
        for (auto& entry : views)
            if (auto* typed = dynamic_cast<T*>(entry.view.Get())) return typed;
        return nullptr;
    }
    std::vector<CustomUI*> GetManagedUIs() const;

    /// Whether the interface camera shows the interface: false after it was hidden.
    bool UICameraEnabled() const { return visible; }
    /// Shows or hides the whole interface; with `allowToggle` false, a tap does not bring it back.
    void SetUIVisibleWithToggle(bool visible, bool allowToggle = true);
    /// What a tap on the hidden interface does.
    bool TryToggleBack();

private:
    struct Entry {
        std::string name;
        Engine::Ref<CustomUI> view;
    };
    void HandleLocaleChanged();
    std::vector<Entry> views;
    bool visible = true;
    bool allowToggle = true;
    Engine::Connection localeChanged;
};

} // namespace Story
