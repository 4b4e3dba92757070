/*
 * Offers choices to the player as a panel of buttons and plays the script of the one picked. A
 * choice enters through the actor, which keeps the record as pending and has its panel build a
 * button for it. A click travels back the other way: button event, panel event, then the actor,
 * which drops the pending choices, hides the panel and starts the script without waiting for it.
 * The actor's records and the panel's buttons are two separate lists, saved and restored
 * separately and matched by choice id. Both restores change only what differs.
 */
#include "story/actors/ChoiceHandlers.h"

#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layouts.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"
#include "story/state/StateManager.h"

#include <random>
#include <uuid/uuid.h>

namespace Story {

// The text form takes 36 characters plus the terminating null, hence the buffer of 37.
std::string NewGuid() {
    uuid_t bytes;
    uuid_generate_random(bytes);
    char text[37];
    uuid_unparse_lower(bytes, text);
    return text;
}

// The optional position is split into a value and a flag, because the value alone is ambiguous: no
// position and an explicit (0, 0) both store (0, 0), but only the second sets
// `overwriteButtonPosition`.
ChoiceState::ChoiceState(LocalizableText summary, std::string buttonPath, std::optional<glm::vec2> position,
                         std::string onSelectScript, bool autoPlay, int price, bool isUnlocked,
                         std::string identifier)
    : id(NewGuid()), summary(std::move(summary)), buttonPath(std::move(buttonPath)),
      buttonPosition(position.value_or(glm::vec2(0, 0))), overwriteButtonPosition(position.has_value()),
      onSelectScript(std::move(onSelectScript)), autoPlay(autoPlay), price(price), isUnlocked(isUnlocked),
      identifier(std::move(identifier)) {}

// The summary and the position are written as two-element arrays, which `from_json` reads by
// index, so their order must stay the same in both functions.
void to_json(nlohmann::json& json, const ChoiceState& choice) {
    json = {{"id", choice.id},
            {"summary", {choice.summary.scriptName, choice.summary.text}},
            {"buttonPath", choice.buttonPath},
            {"buttonPosition", {choice.buttonPosition.x, choice.buttonPosition.y}},
            {"overwriteButtonPosition", choice.overwriteButtonPosition},
            {"onSelectScript", choice.onSelectScript},
            {"autoPlay", choice.autoPlay},
            {"price", choice.price},
            {"isUnlocked", choice.isUnlocked},
            {"identifier", choice.identifier}};
}

// Every key is read with `at`, so a record that lacks one raises instead of taking a default. The
// saved id replaces the current one, which keeps a restored record equal to the one that was
// saved.
void from_json(const nlohmann::json& json, ChoiceState& choice) {
    choice.id = json.at("id").get<std::string>();
    choice.summary = {json.at("summary").at(0).get<std::string>(),
                      json.at("summary").at(1).get<std::string>()};
    choice.buttonPath = json.at("buttonPath").get<std::string>();
    choice.buttonPosition = {json.at("buttonPosition").at(0).get<float>(),
                             json.at("buttonPosition").at(1).get<float>()};
    choice.overwriteButtonPosition = json.at("overwriteButtonPosition").get<bool>();
    choice.onSelectScript = json.at("onSelectScript").get<std::string>();
    choice.autoPlay = json.at("autoPlay").get<bool>();
    choice.price = json.at("price").get<int>();
    choice.isUnlocked = json.at("isUnlocked").get<bool>();
    choice.identifier = json.at("identifier").get<std::string>();
}

// May run more than once on the same button, as a change of language does to resolve the summary
// again. `connected` keeps the click handler from being added a second time, which would raise the
// event twice a click. The record is taken by value, so a caller can pass the button's own
// `Choice()`.
void ChoiceHandlerButton::Initialize(ChoiceState choiceState) {
    choice = std::move(choiceState);
    auto text = choice.summary.Resolve();
    if (summaryText) summaryText->SetText(text);
    if (button && !connected) {
        connected = true;
        button->onClick.Connect(*this, [this] { OnButtonClicked.Raise(); });
    }
}

void ChoiceHandlerPanel::AddChoiceButton(const ChoiceState& choice) {
    // Buttons left over from the last pick go first. Otherwise they would stay in the list beside
    // the new one, and a leftover with the same id would make the check below return early.
    if (removeAllButtonsPending) {
        removeAllButtonsPending = false;
        RemoveAllChoiceButtons();
    }
    for (auto& existing : buttons)
        if (existing && existing->Choice().id == choice.id) return;
    // The template is resolved before anything is built, so an unknown path raises without leaving
    // an object behind.
    auto build = ButtonTemplateOf(choice);
    Engine::Require(buttonsContainer.Get() != nullptr, "{} has no container for its buttons", Path());
    auto& made = Engine::World::Current().Instantiate(build, *buttonsContainer);
    auto* button = made.GetInChildren<ChoiceHandlerButton>(true);
    // The instance is already in the container here, so it is destroyed before raising.
    if (!button) {
        made.Destroy();
        throw ScriptError(
            fmt::format("The button template of \"{}\" has no choice button", choice.summary.text));
    }
    button->Initialize(choice);
    button->Show();
    auto id = choice.id;
    // The handler captures the id and looks the button up at click time, since the list may have
    // changed since the button was made.
    button->OnButtonClicked.Connect(*this, [this, id] {
        auto found =
            std::find_if(buttons.begin(), buttons.end(), [&](const Engine::Ref<ChoiceHandlerButton>& each) {
                return each && each->Choice().id == id;
            });
        if (found == buttons.end()) return;
        // Copied, so that what the listeners receive does not depend on the button's own record.
        auto picked = (*found)->Choice();
        OnChoice.Raise(picked);
        if (auto* backlog = StoryEngine::GetService<UIManager>().GetUI<IBacklogUI>()) {
            std::vector<IBacklogUI::ChoiceEntry> entries;
            for (auto& each : buttons)
                if (each) entries.push_back({each->Choice().summary.Resolve(), each->Choice().id == id});
            backlog->AddChoice(entries);
        }
    });
    // The button leaves the container's layout first, so that its own position is not replaced by
    // the column's arrangement.
    if (choice.overwriteButtonPosition) {
        made.Add<Engine::LayoutElement>().ignoreLayout = true;
        made.Transform().SetAnchoredPosition(choice.buttonPosition);
    }
    buttons.push_back(button);
}

// Also drops references that no longer point to a button, whatever id was asked for.
void ChoiceHandlerPanel::RemoveChoiceButton(const std::string& id) {
    std::erase_if(buttons, [&](const Engine::Ref<ChoiceHandlerButton>& button) {
        if (!button) return true;
        if (button->Choice().id != id) return false;
        button->Owner().Destroy();
        return true;
    });
}

// The buttons stay in the list with their records, so the click handler can still read their
// summaries for the backlog after the pick has hidden them.
void ChoiceHandlerPanel::RemoveAllChoiceButtonsDelayed() {
    for (auto& button : buttons)
        if (button) button->Hide();
    removeAllButtonsPending = true;
}

void ChoiceHandlerPanel::RemoveAllChoiceButtons() {
    for (auto& button : buttons)
        if (button) button->Owner().Destroy();
    buttons.clear();
}

// A path of only spaces or tabs counts as none. Any other path is looked up exactly as written,
// without trimming. With no path, the panel's `defaultButton` is used if set, else the built-in
// button.
Engine::Template ChoiceHandlerPanel::ButtonTemplateOf(const ChoiceState& choice) {
    auto path = choice.buttonPath;
    if (path.find_first_not_of(" \t") != std::string::npos) {
        auto& loader = StoryEngine::GetService<ChoiceHandlerManager>().ChoiceButtonLoader();
        auto found = loader.find(path);
        if (found == loader.end())
            throw ScriptError(fmt::format("Failed to add custom `{}` choice button: the choice-handler "
                                          "configuration has no button template of that path",
                                          path));
        return found->second;
    }
    return defaultButton ? defaultButton : Engine::Template(BuildDefaultChoiceButton);
}

void ChoiceHandlerPanel::SerializeState(GameStateMap& stateMap) {
    CustomUI::SerializeState(stateMap);
    GameState state;
    state.removeAllButtonsPending = removeAllButtonsPending;
    // Buttons hidden by a pick are inactive and are left out, although the pending flag is still
    // saved.
    for (auto& button : buttons)
        if (button && button->Owner().ActiveSelf()) state.buttons.push_back(button->Choice());
    stateMap.SetState(state, ManagedName());
}

Engine::Task<> ChoiceHandlerPanel::DeserializeState(GameStateMap& stateMap) {
    co_await CustomUI::DeserializeState(stateMap);
    auto state = stateMap.GetState<GameState>(ManagedName());
    if (!state) co_return;
    // Ids are collected first because `RemoveChoiceButton` erases from `buttons`, which must not
    // happen while looping over it. With buttons A and B and saved B and C, A is removed, B stays
    // and C is added.
    std::vector<std::string> shown;
    for (auto& button : buttons)
        if (button) shown.push_back(button->Choice().id);
    for (auto& id : shown)
        if (std::none_of(state->buttons.begin(), state->buttons.end(),
                         [&](const ChoiceState& saved) { return saved.id == id; }))
            RemoveChoiceButton(id);
    // Cleared while adding, since `AddChoiceButton` would otherwise remove all the buttons,
    // including those just kept. The saved value is put back afterwards.
    removeAllButtonsPending = false;
    for (auto& saved : state->buttons)
        AddChoiceButton(saved);
    removeAllButtonsPending = state->removeAllButtonsPending;
}

Engine::Task<> ChoiceHandlerPanel::HandleLocalizationChangedAsync() {
    for (auto& button : buttons)
        if (button) button->Initialize(button->Choice());
    co_return;
}

ChoiceHandlerActor::ChoiceHandlerActor(std::string id, const ActorMetadata& metadata)
    : PanelActor(std::move(id), metadata) {}

Engine::Template ChoiceHandlerActor::FallbackPanel() const { return BuildDefaultChoicePanel; }

Engine::Task<> ChoiceHandlerActor::InitializeAsync() {
    co_await PanelActor::InitializeAsync();
    // The base must have initialized first, as `panel` is dereferenced here. The connection
    // belongs to the panel while the lambda uses the actor, so the weak pointer stops the call
    // once the actor's `alive` is gone.
    panel->OnChoice.Connect(*panel, [this, alive = std::weak_ptr<bool>(alive)](const ChoiceState& choice) {
        if (alive.lock()) HandleChoice(choice);
    });
}

// The record is kept even when there is no panel to show it.
void ChoiceHandlerActor::AddChoice(ChoiceState choice) {
    choices.push_back(choice);
    if (panel) panel->AddChoiceButton(choice);
}

void ChoiceHandlerActor::RemoveChoice(const std::string& id) {
    std::erase_if(choices, [&](const ChoiceState& choice) { return choice.id == id; });
    if (panel) panel->RemoveChoiceButton(id);
}

ChoiceState ChoiceHandlerActor::GetChoice(const std::string& id) const {
    for (auto& choice : choices)
        if (choice.id == id) return choice;
    return {};
}

void ChoiceHandlerActor::HandleChoice(const std::string& id) {
    auto found = std::find_if(choices.begin(), choices.end(),
                              [&](const ChoiceState& choice) { return choice.id == id; });
    if (found == choices.end())
        throw ScriptError(fmt::format("Failed to handle choice with ID '{}': choice not found.", id));
    // Passed by value, so the record outlives the `choices.clear()` in the overload.
    HandleChoice(*found);
}

// Unlike the overload by id, a choice that is not pending is ignored without an error. A second
// click after a pick finds the list empty and ends here.
void ChoiceHandlerActor::HandleChoice(ChoiceState state) {
    if (std::none_of(choices.begin(), choices.end(),
                     [&](const ChoiceState& choice) { return choice.id == state.id; }))
        return;
    auto& stateManager = StoryEngine::GetService<StateManager>();
    if (auto* snapshot = stateManager.RollbackStack().Peek()) snapshot->AllowPlayerRollback();
    // Cleared before the script starts, so that choices the script adds are not wiped.
    choices.clear();
    if (panel) {
        panel->RemoveAllChoiceButtonsDelayed();
        SceneActor::SetVisible(false);
        panel->Hide();
        // Prefixes a wait as long as the panel's fade: with a fade time of 0.5, the script begins
        // with `@wait 0.5` on a line of its own. Only the local copy of the record changes.
        if (Metadata().waitHideOnChoice)
            state.onSelectScript = fmt::format("@wait {}\n", panel->FadeTime()) + state.onSelectScript;
    }
    Engine::Forget(PlayChoiceScript(std::move(state)));
}

// Runs detached, so it owns its record by value. Either disposing the actor or starting a rollback
// cancels the script. The rollback connection lasts as long as this coroutine. Cancellation is an
// expected end and is swallowed, while other errors still leave the task.
Engine::Task<> ChoiceHandlerActor::PlayChoiceScript(ChoiceState state) {
    auto& player = StoryEngine::GetService<ScriptPlayer>();
    auto& stateManager = StoryEngine::GetService<StateManager>();
    auto cancel = Engine::CancellationSource::Linked({disposed.Token()});
    Engine::ScopedConnection rollback = stateManager.OnRollbackStarted.Connect([cancel] { cancel.Cancel(); });
    try {
        co_await player.PlayTransient(fmt::format("`{}` on choice script", Id()), state.onSelectScript,
                                      cancel.Token(), {state.autoPlay});
    } catch (const Engine::CancelledError&) {
    }
}

void ChoiceHandlerActor::Dispose() {
    *alive = false;
    // Running choice scripts are told to stop before the base class disposes its part.
    disposed.Cancel();
    PanelActor::Dispose();
}

void ChoiceHandlerState::OverwriteFromActor(IActor& actor) {
    ActorState::OverwriteFromActor(actor);
    choices = dynamic_cast<IChoiceHandlerActor&>(actor).Choices();
}

// Brings the actor's pending choices in line with the saved ones, comparing by id only: a choice
// present on both sides keeps the actor's record, even if other fields differ.
Engine::Task<> ChoiceHandlerState::ApplyToActor(IActor& actor) {
    co_await ActorState::ApplyToActor(actor);
    auto& handler = dynamic_cast<IChoiceHandlerActor&>(actor);
    // Loops over a copy, because `RemoveChoice` erases from the actor's own list.
    for (auto& pending : std::vector(handler.Choices()))
        if (std::find(choices.begin(), choices.end(), pending) == choices.end())
            handler.RemoveChoice(pending.id);
    for (auto& saved : choices) {
        auto& pending = handler.Choices();
        if (std::find(pending.begin(), pending.end(), saved) == pending.end()) handler.AddChoice(saved);
    }
}

nlohmann::json ChoiceHandlerState::ToJson() const {
    auto json = ActorState::ToJson();
    json["choices"] = choices;
    return json;
}

// A state without a `choices` key loads as an empty list, and applying it then removes every
// pending choice.
void ChoiceHandlerState::FromJson(const nlohmann::json& json) {
    ActorState::FromJson(json);
    choices = json.value("choices", std::vector<ChoiceState>{});
}

// The configuration is fetched twice because the base is constructed before the `configuration`
// member is bound.
ChoiceHandlerManager::ChoiceHandlerManager()
    : ActorManager(StoryEngine::GetConfiguration<ChoiceHandlersConfiguration>(), "ChoiceHandlers", false),
      configuration(StoryEngine::GetConfiguration<ChoiceHandlersConfiguration>()) {}

Engine::Object& BuildDefaultChoicePanel(Engine::Object& parent) {
    auto& panel = parent.AddChild("ChoicePanel");
    panel.Transform().Stretch();
    panel.Add<Engine::CanvasGroup>();
    auto& handler = panel.Add<ChoiceHandlerPanel>();
    auto& container = panel.AddChild("buttons");
    // With no size delta, the container is exactly the area between its anchors: 80% of the
    // panel's width and 50% of its height.
    container.Transform().SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
    container.Transform().SetSizeDelta({0, 0});
    auto& layout = container.Add<Engine::VerticalLayoutGroup>();
    layout.spacing = 36;
    layout.childAlignment = {0.5f, 0.5f};
    layout.childControlWidth = true;
    // Required: `AddChoiceButton` raises when the panel has no container.
    handler.buttonsContainer = &container;
    return panel;
}

Engine::Object& BuildDefaultChoiceButton(Engine::Object& parent) {
    auto& object = parent.AddChild("ChoiceButton");
    object.Transform().SetSizeDelta({860, 140});
    auto& back = object.Add<Engine::Image>();
    back.SetColor(Engine::ColorFromHex("#3B2A6BF2"));
    auto& button = object.Add<Engine::Button>();
    button.targetGraphic = &back;
    auto& choice = object.Add<ChoiceHandlerButton>();
    auto& text = object.AddChild("summary");
    text.Transform().Stretch(30, 10, 30, 10);
    auto& label = text.Add<Engine::Label>();
    label.SetFontStem("Vollkorn-Regular");
    label.SetFontSize(44);
    label.SetHorizontalAlignment(Engine::Label::Horizontal::Center);
    label.SetVerticalAlignment(Engine::Label::Vertical::Middle);
    label.SetShrinkToFit(true);
    label.SetMinFontSize(28);
    // Lets clicks pass through the text to the button's image behind it.
    label.SetRaycastTarget(false);
    // `Initialize` skips either reference when it is unset, so without these lines the button
    // would show no summary and report no clicks.
    choice.button = &button;
    choice.summaryText = &label;
    return object;
}

} // namespace Story
