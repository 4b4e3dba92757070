/*
 * Lights the tab of the current language and, on a tap, moves the light and switches the game's
 * language. The language change starts only in OnPointerClick, so lighting a tab through
 * SetActiveFirstButton switches nothing.
 */
#include "game/settings/LanguageNavigationPanel.h"

#include "game/core/Localization.h"
#include "game/core/SharedTypes.h"
#include "game/util/Utilities.h"

#include "engine/base/Log.h"

namespace Verelta {

void LanguageNavigationButton::Initialize(LanguageNavigationPanel& panel) {
    image = Get<Engine::Image>();
    tabGroup = panel;
}

void LanguageNavigationButton::OnPointerClick(Engine::PointerEvent&) {
    if (!tabGroup) return;
    tabGroup->OnTabSelected(*this);
    Engine::Forget(Localization::Instance()->UpdateLanguage(language));
}

void LanguageNavigationPanel::Initialize() {
    // The tabs are gathered once, but the current language's is lit again on each call.
    if (!isInitialized) {
        for (auto* button : Owner().GetAllInChildren<LanguageNavigationButton>(true)) {
            buttons.emplace_back(*button);
            button->Initialize(*this);
        }
        isInitialized = true;
    }
    SetActiveFirstButton();
}

void LanguageNavigationPanel::SetActiveFirstButton() {
    auto current = Settings::CurrentLanguage();
    for (auto& button : buttons)
        if (button && button->Language() == current) return OnTabSelected(*button);
}

void LanguageNavigationPanel::OnTabSelected(LanguageNavigationButton& button) {
    Engine::Log::Info("Selected {}", Utilities::EnumName(button.Language()));
    // The old tab is dimmed first, so tapping the tab that is already lit leaves it lit.
    if (auto* previous = selected.Get()) previous->UpdateSprite(inactive);
    selected = button;
    button.UpdateSprite(active);
}

} // namespace Verelta
