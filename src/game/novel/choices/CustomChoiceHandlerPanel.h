#pragma once

#include "story/actors/ChoiceHandlers.h"

#include "engine/ui/Label.h"

namespace Verelta {

/// A choice's button, with the price of a paid choice in its label.
class CustomChoiceButton final : public Story::ChoiceHandlerButton {
public:
    Engine::Ref<Engine::Label> priceText;
    int price = 0;

    void Initialize(Story::ChoiceState choiceState) override;
};

/// A mark that button templates of paid choices may carry.
class PaidChoiceButton final : public Engine::Component {};

/// The buttons of a choice handler: one a pending choice, from the template of its kind (free, paid
/// and still locked, paid and already taken) or its own. A set of two or more stands just below the
/// visible text printer. It tells the story's views when a locked paid choice is offered and when
/// the choices go.
class CustomChoiceHandlerPanel final : public Story::ChoiceHandlerPanel {
public:
    Engine::Template freeButtonPrefab;
    Engine::Template paidButtonPrefab;
    Engine::Template unlockedButtonPrefab;
    /// Selects each new button, for keys and pads.
    bool focusChoiceButtons = true;

    const Engine::Template& FreeButtonPrefab() const { return freeButtonPrefab; }
    const Engine::Template& PaidButtonPrefab() const { return paidButtonPrefab; }
    Engine::Object* ButtonsContainer() const { return buttonsContainer.Get(); }
    bool FocusChoiceButtons() const { return focusChoiceButtons; }

    void AddChoiceButton(const Story::ChoiceState& choice) override;
    /// Hides the buttons of a set that was picked from; they go when the next set comes.
    void RemoveAllChoiceButtonsDelayed() override;
    /// The panel is shown and hidden through its handler, never by @showUI or @hideUI.
    Engine::Task<> ChangeManagedVisibilityAsync(bool visible, float duration,
                                                Engine::CancellationToken asyncToken = {}) override;
    Engine::Task<> DeserializeState(Story::GameStateMap& stateMap) override;

    static constexpr const char* NoPrinterError = "Для выборов требуется принтер. Принтер не найден.";

protected:
    Engine::Template ButtonTemplateOf(const Story::ChoiceState& choice) override;

private:
    void Create() override;
    void OnEnable() override;
    void OnDisable() override { visibilityChanged.Disconnect(); }

    /// Moves the buttons to the visible printer's anchor, a frame after the second button of a set.
    Engine::Task<> SetProperPosition();

    Engine::Connection visibilityChanged;
};

} // namespace Verelta
