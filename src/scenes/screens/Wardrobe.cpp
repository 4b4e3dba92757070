#include "game/wardrobe/WardrobeWidgets.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

namespace Verelta::Scenes {

using namespace Widgets;

Wardrobe::StarsCounter& BuildStarsCounter(Engine::Object& parent, const Place& place) {
    auto& pill = Node(parent, "StarsCounter", place);
    // Whole before it comes to life, also when it is added to a screen that is up already.
    pill.SetActive(false);
    Picture(pill, "back", "UI/counter", Fill(), true);
    auto& counter = pill.Add<Wardrobe::StarsCounter>();
    float height = place.size.y;
    Picture(pill, "star", "UI/star", At({0, 0.5f}, {height * 0.6f, height * 0.6f}, {height * 0.3f, 0}));
    counter.starsCounter =
        &Text(pill, "starsCounter",
              TextStyle{Theme::BoldFont, Theme::Amount, Theme::Cream, Engine::Label::Horizontal::Left,
                        Engine::Label::Vertical::Middle, false},
              Fill(height * 1.05f, 0, height, 0));
    // The plus takes the whole end of the pill, so that a finger finds it.
    auto& plus = Node(pill, "plusButton", At({1, 0.5f}, {height, height}));
    auto& face = plus.Add<Engine::Image>();
    face.SetAlpha(0);
    counter.plusButton = &plus.Add<Engine::Button>();
    counter.plusButton->targetGraphic = &face;
    Picture(plus, "icon", "UI/plus", Fill(height * 0.28f, height * 0.28f, height * 0.28f, height * 0.28f));
    pill.SetActive(true);
    return counter;
}

} // namespace Verelta::Scenes
