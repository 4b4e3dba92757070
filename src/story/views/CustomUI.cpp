/*
 * Shows, hides and fades custom views, and keeps the list of named views that are saved, loaded
 * and reset together. A view's visibility lives in its canvas group, while the manager hides the
 * whole interface by switching off the canvases above the views, so each view keeps its own
 * setting. Managing a view gives it the name under which its record is stored, so that must happen
 * before it is saved or loaded. Locale changes reach the views through a connection held from
 * initialisation until the service is destroyed.
 */
#include "story/views/CustomUI.h"

#include "engine/base/Log.h"
#include "engine/tween/Shortcuts.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

namespace Story {

void CustomUI::Create() {
    if (!Owner().Get<Engine::CanvasGroup>()) Owner().Add<Engine::CanvasGroup>();
    Group().SetAlpha(visible ? 1.0f : 0.0f);
    Group().SetInteractable(visible);
    Group().SetBlocksRaycasts(visible);
}

// Stops a running fade, which would otherwise go on changing the group of a destroyed view.
void CustomUI::OnDestroy() { fade.Kill(); }

Engine::CanvasGroup& CustomUI::Group() const { return Owner().Require<Engine::CanvasGroup>(); }

void CustomUI::ApplyVisibility(bool value) {
    // A fade still running would overwrite the alpha set below.
    fade.Kill();
    visible = value;
    auto& group = Group();
    group.SetAlpha(value ? 1.0f : 0.0f);
    group.SetInteractable(value);
    group.SetBlocksRaycasts(value);
}

void CustomUI::SetVisible(bool value) {
    // Compared first, because ApplyVisibility overwrites the old value.
    bool changed = value != visible;
    ApplyVisibility(value);
    if (changed) OnVisibilityChanged.Raise(value);
}

Engine::Task<> CustomUI::ChangeVisibilityAsync(bool value, float duration,
                                               Engine::CancellationToken asyncToken) {
    // A negative duration stands for the view's own fade time: -1 with a fadeTime of 0.5 fades for
    // 0.5, and with a fadeTime of 0 it switches at once.
    if (duration < 0) duration = fadeTime;
    if (duration <= 0) {
        SetVisible(value);
        co_return;
    }
    bool changed = value != visible;
    fade.Kill();
    // Set before the fade starts, so a save made midway stores the visibility being faded to.
    visible = value;
    auto& group = Group();
    // A view takes touches only once it is shown, and gives them up as soon as it starts to hide.
    group.SetInteractable(value);
    group.SetBlocksRaycasts(value);
    if (changed) OnVisibilityChanged.Raise(value);
    fade = Engine::FadeTo(group, value ? 1.0f : 0.0f, duration).SetEase(Engine::Ease::Linear);
    // The cancellation callback holds this tween itself and not the member, which a later change
    // may have replaced.
    auto playing = fade;
    auto registration = asyncToken.Register([playing] { playing.Kill(true); });
    co_await playing.AwaitCompletion();
    // Cancellation ends the tween and thereby the wait, so the token decides here whether the
    // caller sees an exception.
    asyncToken.ThrowIfCancelled();
}

void CustomUI::Show() { Spawn(ChangeVisibilityAsync(true)); }
void CustomUI::Hide() { Spawn(ChangeVisibilityAsync(false)); }

void CustomUI::SerializeState(GameStateMap& stateMap) {
    if (SaveVisibilityState()) stateMap.SetState(GameState{visible}, managedName);
}

Engine::Task<> CustomUI::DeserializeState(GameStateMap& stateMap) {
    // Hiding on load takes precedence over a saved record. Neither path raises
    // OnVisibilityChanged.
    if (HideOnLoad()) {
        ApplyVisibility(false);
        co_return;
    }
    if (!SaveVisibilityState()) co_return;
    // A save without a record for this view gives the default GameState.
    ApplyVisibility(stateMap.GetState<GameState>(managedName).value_or(GameState{}).visible);
}

Engine::Task<> UIManager::InitializeServiceAsync() {
    for (auto& view : StoryEngine::GetConfiguration<UIConfiguration>().customUI)
        co_await AddUIAsync(view.build, view.name);
    localeChanged = StoryEngine::GetService<LocalizationManager>().OnLocaleChanged.Connect(
        [this](const std::string&) { HandleLocaleChanged(); });
}

void UIManager::DestroyService() {
    // The handler captures this manager, so it must not outlive the service.
    localeChanged.Disconnect();
    views.clear();
}

Engine::Task<CustomUI*> UIManager::AddUIAsync(Engine::Template build, std::string name, std::string group) {
    Engine::Require(static_cast<bool>(build), "The view \"{}\" has no template", name);
    // Checked before anything is instantiated, so a refused name leaves no object behind.
    Engine::Require(!GetUI(name), "Two views are named \"{}\"", name);
    auto& engine = StoryEngine::Current();
    // Any group other than exactly "Views" goes under the interface root.
    auto& parent = group == "Views" ? engine.ViewsRoot() : engine.InterfaceRoot();
    auto& made = Engine::World::Current().Instantiate(build, parent);
    auto* view = made.GetInChildren<CustomUI>(true);
    if (!view) {
        // Without this the object would stay in the scene with nothing managing it.
        made.Destroy();
        throw ScriptError(fmt::format("The template of the view \"{}\" has no custom view on it", name));
    }
    Manage(*view, std::move(name));
    co_return view;
}

void UIManager::Manage(CustomUI& view, std::string name) {
    // Copied before the move below empties the parameter.
    view.managedName = name;
    views.push_back({std::move(name), &view});
}

CustomUI* UIManager::GetUI(const std::string& name) const {
    // Views that are gone or being destroyed are skipped, so their names can be used again.
    for (auto& entry : views)
        if (entry.name == name && entry.view && !entry.view->Owner().IsDestroying()) return entry.view.Get();
    return nullptr;
}

std::vector<CustomUI*> UIManager::GetManagedUIs() const {
    // A separate list, so views added during a loop over it do not disturb that loop.
    std::vector<CustomUI*> all;
    for (auto& entry : views)
        if (entry.view && !entry.view->Owner().IsDestroying()) all.push_back(entry.view.Get());
    return all;
}

void UIManager::SetUIVisibleWithToggle(bool value, bool allow) {
    visible = value;
    allowToggle = allow;
    auto& engine = StoryEngine::Current();
    engine.InterfaceRoot().Require<Engine::Canvas>().SetEnabled(value);
    engine.ViewsRoot().Require<Engine::Canvas>().SetEnabled(value);
}

bool UIManager::TryToggleBack() {
    // Returns true only if this call brought a hidden interface back.
    if (visible || !allowToggle) return false;
    SetUIVisibleWithToggle(true, true);
    return true;
}

void UIManager::ResetService() {
    // Drops the entries whose view no longer exists; the lookups only skip them.
    std::erase_if(views, [](const Entry& entry) { return !entry.view; });
    for (auto* view : GetManagedUIs())
        view->ResetState();
    SetUIVisibleWithToggle(true, true);
}

void UIManager::SaveServiceState(GameStateMap& map) {
    map.SetState(GameState{visible, allowToggle});
    for (auto* view : GetManagedUIs())
        view->SerializeState(map);
}

Engine::Task<> UIManager::LoadServiceStateAsync(GameStateMap& map) {
    for (auto* view : GetManagedUIs())
        co_await view->DeserializeState(map);
    // Read apart from the views' records; without one the defaults apply.
    auto state = map.GetState<GameState>().value_or(GameState{});
    SetUIVisibleWithToggle(state.visible, state.allowToggle);
}

void UIManager::HandleLocaleChanged() {
    // Not awaited, so the views update independently of each other.
    for (auto* view : GetManagedUIs())
        Engine::Forget(view->HandleLocalizationChangedAsync());
}

} // namespace Story
