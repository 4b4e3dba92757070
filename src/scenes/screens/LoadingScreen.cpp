#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"

namespace Verelta::Scenes {

using namespace Widgets;

void BuildLoadingScreen(Engine::Object& parent) {
    auto& screen = Layer(parent, "LoadingMenu", Theme::Layers::LoadingScreens);
    auto& background = Picture(screen, "background", "Backgrounds/Loading", Fill());
    background.SetPreserveAspect(false);
    background.SetRaycastTarget(true); // the loading screen takes every touch

    auto& title = Text(screen, "title", TextStyle{Theme::TitleFont, 150, Theme::Cream},
                       Bottom(220, 450, Theme::Margin), "Verelta");
    title.SetVerticalGradient(Engine::Label::Gradient{Theme::GoldLight, Theme::GoldDeep});
    Picture(screen, "divider", "UI/divider", Bottom(40, 420, 240), true);

    auto& bar = Node(screen, "progressFill", Bottom(28, 320, 180));
    auto& track = bar.Add<Engine::Image>();
    track.SetSpriteKey("UI/progress_track");
    track.SetType(Engine::Image::Type::Sliced);
    auto& fill = Node(bar, "fill", Fill());
    auto& fillImage = fill.Add<Engine::Image>();
    fillImage.SetSpriteKey("UI/progress_fill");
    fillImage.SetType(Engine::Image::Type::Sliced);
    auto& slider = bar.Add<Engine::Slider>();
    slider.fillRect = &fill;
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0);

    Text(screen, "progressText", Caption, Bottom(60, 240, Theme::Margin));
}

} // namespace Verelta::Scenes
