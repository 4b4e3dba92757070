#include "app/Launch.h"
#include "game/core/NetworkSettings.h"
#include "scenes/Scenes.h"

#include "engine/host/Application.h"

namespace Verelta {

void Assemble(Engine::Application& application) {
    RegisterLocalServices(application.GetWeb());
    auto& world = application.GetWorld();
    Scenes::RegisterAll(world);
    world.LoadSceneNow(Scenes::LoadingScreen);
}

} // namespace Verelta
