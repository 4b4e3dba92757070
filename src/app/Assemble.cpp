#include "app/Launch.h"
#include "game/core/Configs.h"
#include "game/core/NetworkSettings.h"
#include "game/startup/GameLifeCycle.h"
#include "scenes/Scenes.h"

#include "engine/host/Application.h"

namespace Verelta {

void Assemble(Engine::Application& application) {
    // Every configuration file is read and checked before anything else runs, so a fault stops
    // the game before it touches a save.
    auto configuration = std::make_shared<const GameConfiguration>(GameConfiguration::Load());
    auto& network = NetworkSettings::Current();
    network.probeAddress = configuration->build.connectivityProbe;
    network.timeServiceAddress = configuration->build.timeService;
    RegisterLocalServices(application.GetWeb());
    auto& world = application.GetWorld();
    Scenes::RegisterAll(world, configuration);
    world.LoadSceneNow(Constants::Scene::LoadingScreen);
}

} // namespace Verelta
