#pragma once

#include "game/core/ui/UiBases.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

namespace Verelta {
class StoryOverlay;
} // namespace Verelta

namespace Verelta::UI {

/// Moves a bar's handle to a value: 0 at the bar's left end, `totalPoints` at its right end. The
/// template places the handle at the full bar, half the bar's length right of its centre.
class Filler final : public Engine::Component {
public:
    static constexpr float totalPoints = 80;

    /// The handle, whose rectangle moves.
    Engine::Ref<Engine::Object> handle;
    float handleLength = 0;
    float minX = 0;
    float maxX = 0;

    /// A negative value stands at the left end; there is no end beyond the right one.
    void Fill(int points);

private:
    void Create() override;
};

/// One introduced character: the avatar, and the friendship and love as numbers and bars.
class RelationshipsView final : public Engine::Component {
public:
    Engine::Ref<Engine::Image> avatar;
    Engine::Ref<Engine::Label> friendship;
    Engine::Ref<Engine::Label> relationship;
    Engine::Ref<Filler> friendshipFiller;
    Engine::Ref<Filler> relationshipFiller;

    void Initialize(const std::string& charId);
};

/// The popup of the story overlay that lists every character introduced so far, built afresh at
/// each opening.
class RelationshipsPopup final : public ScriptableUI {
public:
    Engine::Ref<Engine::Object> parent;
    Engine::Template viewPrefab;
    std::vector<Engine::Ref<Engine::Object>> views;
    Engine::Ref<Engine::Button> clickThrough;
    Engine::Ref<StoryOverlay> overlay;

    void Initialize(StoryOverlay& owner);
    void Show();
    void Hide();

private:
    void Create() override;
    void BuildViews();
};

} // namespace Verelta::UI
