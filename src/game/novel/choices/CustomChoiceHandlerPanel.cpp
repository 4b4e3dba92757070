/*
 * Builds and places the buttons for the handler's pending choices. AddChoiceButton first clears
 * what an earlier set left behind, then lets the base class create the button from the template
 * that ButtonTemplateOf selects, and CustomChoiceButton writes the price into it. The second
 * button of a set starts SetProperPosition, which lines the container up with the visible printer.
 * NovelController hears from here when a locked paid choice is offered and when the choices are
 * hidden, also after a loaded slot restores them hidden.
 */
#include "game/novel/choices/CustomChoiceHandlerPanel.h"

#include "game/novel/NovelController.h"
#include "game/novel/views/PrinterAnchor.h"

#include "engine/base/Log.h"
#include "engine/ui/Interface.h"
#include "story/actors/TextPrinters.h"
#include "story/services/StoryEngine.h"

#include <algorithm>

namespace Verelta {

void CustomChoiceButton::Initialize(Story::ChoiceState choiceState) {
    // Read before the state is moved into the base call, since its fields should not be relied on
    // afterwards.
    int shown = choiceState.price;
    ChoiceHandlerButton::Initialize(std::move(choiceState));
    if (shown > 0 && priceText) {
        price = shown;
        priceText->SetText(std::to_string(shown));
    }
}

void CustomChoiceHandlerPanel::Create() {
    ChoiceHandlerPanel::Create();
    if (!freeButtonPrefab || !paidButtonPrefab || !buttonsContainer)
        Engine::Log::Error("{} needs its free and paid button templates and its buttons container", Path());
}

void CustomChoiceHandlerPanel::OnEnable() {
    visibilityChanged = OnVisibilityChanged.Connect(*this, [](bool visible) {
        if (!visible && NovelController::Exists()) NovelController::Instance()->OnChoiceHidden();
    });
}

void CustomChoiceHandlerPanel::AddChoiceButton(const Story::ChoiceState& choice) {
    // Runs before the duplicate test and the count below: a leftover button with the same id would
    // otherwise swallow the new choice, and leftovers would spoil the count that triggers
    // placement.
    if (removeAllButtonsPending) {
        removeAllButtonsPending = false;
        RemoveAllChoiceButtons();
    }
    if (std::any_of(buttons.begin(), buttons.end(),
                    [&](const Engine::Ref<Story::ChoiceHandlerButton>& button) {
                        return button && button->Choice().id == choice.id;
                    }))
        return;
    // The second button of a set places the set: by then its first one is laid out.
    if (buttons.size() == 1) Spawn(SetProperPosition());
    // The count above is taken before this adds the button: for three choices it reads 0, 1 and 2,
    // so the set is placed once.
    ChoiceHandlerPanel::AddChoiceButton(choice);
    if (focusChoiceButtons && !buttons.empty() && buttons.back() && Engine::Interface::HasCurrent())
        Engine::Interface::Current().SetSelected(&buttons.back()->Owner());
}

void CustomChoiceHandlerPanel::RemoveAllChoiceButtonsDelayed() {
    for (auto& button : buttons)
        if (!button) Engine::Log::Info("Button is not valid!");
    ChoiceHandlerPanel::RemoveAllChoiceButtonsDelayed();
}

Engine::Template CustomChoiceHandlerPanel::ButtonTemplateOf(const Story::ChoiceState& choice) {
    Engine::Template chosen = freeButtonPrefab;
    // The price decides first: a choice at 0 gets the free template even when it is marked as
    // unlocked.
    if (choice.price != 0) {
        if (choice.isUnlocked) {
            chosen = unlockedButtonPrefab ? unlockedButtonPrefab : paidButtonPrefab;
        } else {
            chosen = paidButtonPrefab;
            // Sent before the choice's own button path is looked at, so a locked paid choice with
            // a custom button is announced too.
            if (NovelController::Exists()) NovelController::Instance()->OnChoicePricedButtonAdded();
        }
    }
    // A path of nothing but spaces and tabs counts as no path.
    if (choice.buttonPath.find_first_not_of(" \t") != std::string::npos)
        return ChoiceHandlerPanel::ButtonTemplateOf(choice);
    return chosen ? chosen : ChoiceHandlerPanel::ButtonTemplateOf(choice);
}

Engine::Task<> CustomChoiceHandlerPanel::ChangeManagedVisibilityAsync(bool, float,
                                                                      Engine::CancellationToken) {
    Engine::Log::Error(
        "@showUI and @hideUI commands can't be used with choice handlers; use @show/hide commands instead");
    co_return;
}

Engine::Task<> CustomChoiceHandlerPanel::DeserializeState(Story::GameStateMap& stateMap) {
    co_await ChoiceHandlerPanel::DeserializeState(stateMap);
    // A missing or inactive button makes the set count as hidden. With no buttons this is true, so
    // an empty panel sends no signal.
    bool allShown = std::all_of(buttons.begin(), buttons.end(),
                                [](const Engine::Ref<Story::ChoiceHandlerButton>& button) {
                                    return button && button->Owner().ActiveSelf();
                                });
    if (!allShown && NovelController::Exists()) NovelController::Instance()->OnChoiceHidden();
}

Engine::Task<> CustomChoiceHandlerPanel::SetProperPosition() {
    co_await Engine::NextFrame();
    Engine::Object* anchorObject = nullptr;
    float y = 0;
    for (auto* printer : Story::StoryEngine::GetService<Story::TextPrinterManager>().GetAllActors()) {
        // The first visible printer decides: the loop stops there even if it has no anchor, and
        // the error below is then raised.
        if (!printer->Visible()) continue;
        if (auto* object = printer->GameObject())
            if (auto* anchor = object->GetInChildren<PrinterAnchor>(true)) {
                anchorObject = &anchor->Owner();
                y = anchor->PositionY();
            }
        break;
    }
    if (!anchorObject || !buttonsContainer) throw Engine::Error(NoPrinterError);
    auto& container = buttonsContainer->Transform();
    // The pivot is a fraction of the size: 0.5 of a height of 200 gives 100 in local units. The 1
    // added below makes the matrix apply its translation as well.
    glm::vec2 pivot = container.Pivot() * container.Size();
    float current = (container.LocalToCanvas() * glm::vec3(pivot, 1)).y;
    // Moves by the difference only: with the anchor at 300, the pivot at 340 and an anchored y of
    // 20, the new y is -20.
    container.SetAnchoredY(container.AnchoredPosition().y + (y - current));
}

} // namespace Verelta
