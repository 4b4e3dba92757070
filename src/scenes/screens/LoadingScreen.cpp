/*
 * Builds the backdrop with the name and the progress bar, and the start-up's loading screen on top
 * of it. LoadingBackdrop returns its slider, so that each caller can hand the bar to its own
 * component; BuildLoadingScreen gives it to LoadingMenu along with the layer's canvas and a
 * progress text.
 */
#include "game/startup/LoadingMenu.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"

namespace Verelta::Scenes {

using namespace Widgets;

Engine::Slider& LoadingBackdrop(Engine::Object& screen) {
    auto& background = Backdrop(screen, "background", "Backgrounds/Loading");
    background.SetRaycastTarget(true); // the loading screen takes every touch

    auto& title = Text(screen, "title", TextStyle{Theme::TitleFont, 150, Theme::Cream},
                       At({0.5f, 1}, {1000, 220}, {0, -450}), "Verelta");
    title.SetVerticalGradient(Engine::Label::Gradient{Theme::GoldLight, Theme::GoldDeep});
    Picture(screen, "divider", "UI/divider", At({0.5f, 1}, {600, 40}, {0, -420}), true);

    auto& bar = Node(screen, "progressFill", At({0.5f, 1}, {720, 28}, {0, -320}));
    auto& track = bar.Add<Engine::Image>();
    track.SetSpriteKey("UI/progress_track");
    track.SetType(Engine::Image::Type::Sliced);
    // The fill starts as wide as the track; the slider then sizes it through fillRect to match its
    // value.
    auto& fill = Node(bar, "fill", Fill());
    auto& fillImage = fill.Add<Engine::Image>();
    fillImage.SetSpriteKey("UI/progress_fill");
    fillImage.SetType(Engine::Image::Type::Sliced);
    auto& slider = bar.Add<Engine::Slider>();
    slider.fillRect = &fill;
    // The bar just shows progress: a finger must not drag it.
    slider.SetInteractable(false);
    // Set without a notice, so no listener takes the starting 0 for a change.
    slider.SetValueWithoutNotify(0);
    return slider;
}

Engine::Object& BuildLoadingScreen(Engine::Object& parent) {
    auto& screen = Layer(parent, "LoadingMenu", Theme::Layers::LoadingScreens);
    auto& slider = LoadingBackdrop(screen);
    auto& menu = screen.Add<LoadingMenu>();
    menu.canvas = screen.Get<Engine::Canvas>();
    menu.progressFill = &slider;
    menu.progressText = &Text(screen, "progressText", Caption, At({0.5f, 1}, {1000, 60}, {0, -240}));
    menu.barSpeed = 1.5f;
    return screen;
}

} // namespace Verelta::Scenes
