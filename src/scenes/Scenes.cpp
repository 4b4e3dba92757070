#include "scenes/Scenes.h"

#include "scenes/screens/Screens.h"

#include "engine/scene/World.h"

namespace Verelta::Scenes {

void RegisterAll(Engine::World& world) {
    world.RegisterScene(LoadingScreen, [](Engine::Scene& scene) { BuildLoadingScreen(scene.Root()); });
}

} // namespace Verelta::Scenes
