#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <memory>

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

} // namespace Wardrobe

} // namespace Verelta
