#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "story/actors/PanelActor.h"
#include "story/commands/Command.h"
#include "story/views/CustomUI.h"

#include <glm/vec2.hpp>
#include <optional>

namespace Story {

/// One choice offered to the player. Every record gets a fresh identifier (a GUID); two records are
/// equal when their identifiers are, whatever else they hold.
struct ChoiceState {
    std::string id;
    LocalizableText summary;
    std::string buttonPath;
    glm::vec2 buttonPosition{0, 0};
    bool overwriteButtonPosition = false;
    std::string onSelectScript;
    bool autoPlay = false;
    int price = 0;
    bool isUnlocked = false;
    /// The author's identifier of the choice (the script's `id:`).
    std::string identifier;

    /// An empty record: every field none, zero or false.
    ChoiceState() = default;
    ChoiceState(LocalizableText summary, std::string buttonPath, std::optional<glm::vec2> buttonPosition,
                std::string onSelectScript, bool autoPlay, int price = 0, bool isUnlocked = true,
                std::string identifier = "");

    bool operator==(const ChoiceState& other) const { return id == other.id; }
    friend void to_json(nlohmann::json& json, const ChoiceState& choice);
    friend void from_json(const nlohmann::json& json, ChoiceState& choice);
};

/// A GUID in its 36-character text form.
std::string NewGuid();

} // namespace Story

template <>
struct std::hash<Story::ChoiceState> {
    std::size_t operator()(const Story::ChoiceState& choice) const {
        return std::hash<std::string>()(choice.id);
    }
};

namespace Story {

/// An actor that offers choices.
class IChoiceHandlerActor : public virtual IActor {
public:
    virtual const std::vector<ChoiceState>& Choices() const = 0;
    virtual void AddChoice(ChoiceState choice) = 0;
    virtual void RemoveChoice(const std::string& id) = 0;
    /// The first pending choice with the identifier, or an empty record.
    virtual ChoiceState GetChoice(const std::string& id) const = 0;
    /// Picks a pending choice; raises when there is none with the identifier.
    virtual void HandleChoice(const std::string& id) = 0;
};

/// Base of a choice's button: it keeps its record, shows its summary and tells when it is clicked.
class ChoiceHandlerButton : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Label> summaryText;
    Engine::Event<> OnButtonClicked;

    const ChoiceState& Choice() const { return choice; }
    virtual void Initialize(ChoiceState choiceState);
    void Show() { Owner().SetActive(true); }
    void Hide() { Owner().SetActive(false); }

private:
    ChoiceState choice;
    bool connected = false;
};

/// Base of a choice handler's panel: a view that holds one button a choice.
class ChoiceHandlerPanel : public CustomUI {
public:
    struct GameState {
        std::vector<ChoiceState> buttons;
        bool removeAllButtonsPending = false;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameState, buttons, removeAllButtonsPending)
    };

    Engine::Event<const ChoiceState&> OnChoice;
    /// Where buttons go, and the template of a button when a choice names none.
    Engine::Ref<Engine::Object> buttonsContainer;
    Engine::Template defaultButton;

    const std::vector<Engine::Ref<ChoiceHandlerButton>>& ChoiceButtons() const { return buttons; }
    virtual void AddChoiceButton(const ChoiceState& choice);
    virtual void RemoveChoiceButton(const std::string& id);
    /// Hides every button now and removes them when the next one is added.
    virtual void RemoveAllChoiceButtonsDelayed();
    virtual void RemoveAllChoiceButtons();

    void SerializeState(GameStateMap& stateMap) override;
    Engine::Task<> DeserializeState(GameStateMap& stateMap) override;
    Engine::Task<> HandleLocalizationChangedAsync() override;

protected:
    /// The template of a choice's button: its own path, else the default.
    virtual Engine::Template ButtonTemplateOf(const ChoiceState& choice);
    std::vector<Engine::Ref<ChoiceHandlerButton>> buttons;
    bool removeAllButtonsPending = false;
};

/// The engine's choice handler: a panel of buttons, one a choice.
class ChoiceHandlerActor : public PanelActor<ChoiceHandlerPanel>, public IChoiceHandlerActor {
public:
    ChoiceHandlerActor(std::string id, const ActorMetadata& metadata);

    const std::vector<ChoiceState>& Choices() const override { return choices; }
    void AddChoice(ChoiceState choice) override;
    void RemoveChoice(const std::string& id) override;
    ChoiceState GetChoice(const std::string& id) const override;
    void HandleChoice(const std::string& id) override;
    /// The pick: clears the choices, hides the panel and plays the choice's script.
    virtual void HandleChoice(ChoiceState state);

    ChoiceHandlerPanel* HandlerPanel() const { return panel.Get(); }
    Engine::Task<> InitializeAsync() override;
    void Dispose() override;

protected:
    Engine::Template FallbackPanel() const override;
    std::string Kind() const override { return "ChoiceHandler"; }
    Engine::Task<> PlayChoiceScript(ChoiceState state);

    std::vector<ChoiceState> choices;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    /// Cancelled when the handler goes: a choice's script that still plays then ends, unresumed.
    Engine::CancellationSource disposed;
};

struct ChoiceHandlerState : ActorState {
    std::vector<ChoiceState> choices;
    void OverwriteFromActor(IActor& actor) override;
    Engine::Task<> ApplyToActor(IActor& actor) override;
    nlohmann::json ToJson() const override;
    void FromJson(const nlohmann::json& json) override;
};

class ChoiceHandlerManager : public ActorManager<IChoiceHandlerActor, ChoiceHandlerState> {
public:
    ChoiceHandlerManager();
    ChoiceHandlersConfiguration& Configuration() const { return configuration; }
    /// The templates of buttons that choices name by path.
    const std::map<std::string, Engine::Template>& ChoiceButtonLoader() const {
        return configuration.buttons;
    }

protected:
    std::string DefaultImplementation() const override { return "Story::ChoiceHandlerActor"; }

private:
    ChoiceHandlersConfiguration& configuration;
};

/// The engine's own choice panel and button: a column of buttons over the middle of the stage.
Engine::Object& BuildDefaultChoicePanel(Engine::Object& parent);
Engine::Object& BuildDefaultChoiceButton(Engine::Object& parent);

} // namespace Story
