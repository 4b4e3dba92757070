#pragma once

#include "game/core/Settings.h"
#include "game/core/ui/UiBases.h"
#include "game/wardrobe/WardrobeWidgets.h"

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Verelta {

class LanguageNavigationPanel;

/// A language's tab: a tap selects it and switches the game to its language.
class LanguageNavigationButton final : public NavigationButton {
public:
    Settings::Language language = Settings::Language::English;

    Settings::Language Language() const { return language; }
    void Initialize(LanguageNavigationPanel& panel);
    void OnPointerClick(Engine::PointerEvent& event) override;

private:
    Engine::Ref<LanguageNavigationPanel> tabGroup;
};

/// The settings screen's row of language tabs, the current language's lit.
class LanguageNavigationPanel final : public Wardrobe::NavigationPanel<LanguageNavigationButton> {
public:
    const std::vector<Engine::Ref<LanguageNavigationButton>>& Buttons() const { return buttons; }
    LanguageNavigationButton* Selected() const { return selected.Get(); }

    /// Finds its tabs once, then lights the current language's.
    void Initialize();
    /// The current language's tab; none when no tab has it.
    void SetActiveFirstButton();
    void OnTabSelected(LanguageNavigationButton& button) override;

private:
    std::vector<Engine::Ref<LanguageNavigationButton>> buttons;
    Engine::Ref<LanguageNavigationButton> selected;
};

} // namespace Verelta
