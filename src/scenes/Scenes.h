#pragma once

#include <memory>

namespace Engine {
class World;
}

namespace Verelta {
struct GameConfiguration;
}

namespace Verelta::Scenes {

/// Registers the builder of every scene of the game, with the configuration they hand out.
void RegisterAll(Engine::World& world, std::shared_ptr<const GameConfiguration> configuration);

} // namespace Verelta::Scenes
