#pragma once

#include "game/core/SharedTypes.h"
#include "game/core/ui/UiBases.h"
#include "game/wardrobe/CharacterModel.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <memory>
#include <vector>

namespace Verelta {

namespace Wardrobe {

/// The base of a row of tabs (the wardrobe's groups, the settings screen's languages): the three
/// pictures a tab can wear, and the hooks its tabs call. The base's hooks do nothing; the hovered
/// picture is there for panels that want it.
template <typename T>
class NavigationPanel : public Engine::Component {
public:
    std::shared_ptr<Engine::Sprite> inactive;
    std::shared_ptr<Engine::Sprite> hovered;
    std::shared_ptr<Engine::Sprite> active;

    virtual void OnTabSelected(T& /*button*/) {}
    virtual void Subscribe(T& /*button*/) {}
    virtual void OnTabExit(T& /*button*/) {}
    virtual void OnTabEnter(T& /*button*/) {}

protected:
    bool isInitialized = false;
};

/// The player's Stars, kept current from the wallet while it is enabled, and a plus button that
/// leads to the store from wherever the player is: out of the wardrobe, out of a story, or from the
/// lobby.
class StarsCounter final : public Engine::Component {
public:
    Engine::Ref<Engine::Label> starsCounter;
    Engine::Ref<Engine::Button> plusButton;

    /// The plus button's route, by the game state at the press; it runs on without waiting.
    static Engine::Task<> GoToStore();

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Subscribe();
    void Show(int count);

    Engine::Connection starsChanged;
    Engine::Connection walletInitialized;
};

class WardrobeController;
class WardrobeNavigationPanel;

/// A tab of the wardrobe: one group.
class WardNavigationButton final : public NavigationButton {
public:
    WardrobeSelectionMode mode = WardrobeSelectionMode::Race;

    WardrobeSelectionMode SelectionMode() const { return mode; }
    void Initialize(WardrobeNavigationPanel& panel);

    void OnPointerClick(Engine::PointerEvent& event) override;
    void OnPointerEnter(Engine::PointerEvent& event) override;
    void OnPointerExit(Engine::PointerEvent& event) override;

private:
    Engine::Ref<WardrobeNavigationPanel> tabGroup;
};

/// The wardrobe's four tabs; choosing one asks the controller for that group.
class WardrobeNavigationPanel final : public NavigationPanel<WardNavigationButton> {
public:
    /// Shows the panel and selects its first tab; the tabs are gathered at the first opening.
    void Open();
    /// A chapter's own wardrobe shows no tabs.
    void Hide() { Owner().SetActive(false); }
    WardrobeSelectionMode SelectionMode() const;
    void OnTabSelected(WardNavigationButton& button) override;
    const std::vector<Engine::Ref<WardNavigationButton>>& Buttons() const { return buttons; }
    WardNavigationButton* SelectedButton() const { return selectedButton.Get(); }

private:
    std::vector<Engine::Ref<WardNavigationButton>> buttons;
    Engine::Ref<WardNavigationButton> selectedButton;
};

/// The buy button, with the item's price.
class PurchaseItemButton final : public ScriptableUI {
public:
    Engine::Ref<Engine::Label> priceText;

    void Show(int price);

private:
    void Start() override;
};

class WardrobeBottomPanel;

/// The item under the cursor: its name, the steps to the items beside it, and apply or buy.
class WardrobeSelector final : public Engine::Component {
public:
    Engine::Ref<WardrobeBottomPanel> bottomPanel;
    Engine::Ref<Engine::Button> selectNextItem;
    Engine::Ref<Engine::Button> selectPreviousItem;
    Engine::Ref<Engine::Label> itemName;
    Engine::Ref<PurchaseItemButton> purchaseButton;
    Engine::Ref<Engine::Button> applyButton;
    WardOpenSource openSource = WardOpenSource::None;

    void NavigationModeUpdated(WardrobeSelectionMode mode);
    void ChangeItem(Step step);
    /// Apply for an owned item, buy (with the Stars counter) for one not owned.
    void ShowButton();
    void ShowTitle();
    /// Saves the look; from a story the wardrobe then closes back into it.
    void ClickApply();

private:
    void Start() override;
    static CharacterModel* Character();
};

enum class BottomPanelState { Shown = 0, Hidden = 1 };

/// The panel at the bottom, which slides out of the way to show the whole figure and back.
class WardrobeBottomPanel final : public Engine::Component {
public:
    /// Where the panel rests when hidden: low enough to show the whole figure, high enough to
    /// leave the hide button within reach.
    float hiddenY = 0;

    Engine::Ref<WardrobeSelector> selector;
    Engine::Ref<Engine::Button> hideButton;
    Engine::Ref<StarsCounter> counter;

    BottomPanelState State() const { return bottomPanelState; }
    void SwitchBottomPanelState();
    void ChangeCurrencyVisibility(bool visible);

private:
    void Create() override;
    void OnDestroy() override { move.Kill(); }
    void HideBottom();
    void ShowBottom();
    void MoveTo(float y, BottomPanelState state, float buttonScaleY);

    BottomPanelState bottomPanelState = BottomPanelState::Shown;
    /// The panel's resting height, taken once: a press during a move returns it there all the same.
    float initialBottomX = 0;
    Engine::Tween move;
};

} // namespace Wardrobe

} // namespace Verelta
