#include "scenes/Theme.h"
#include "scenes/screens/Screens.h"

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace Verelta::Scenes {

void BuildLoadingScreen(Engine::Object& parent) {
    auto& screen = parent.AddChild("LoadingMenu");
    screen.Transform().Stretch();
    screen.Add<Engine::Canvas>(600);
    auto& background = screen.AddChild("background");
    background.Transform().Stretch();
    auto& picture = background.Add<Engine::Image>();
    picture.SetSpriteKey("Backgrounds/Loading");
    picture.SetPreserveAspect(false);
}

} // namespace Verelta::Scenes
