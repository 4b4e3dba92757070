#pragma once

#include <memory>

namespace Engine {
class World;
}

namespace Verelta {
struct GameConfiguration;
struct StoriesConfig;
} // namespace Verelta

namespace Verelta::Scenes {

/// Registers the builder of every scene of the game, with the configurations they hand out.
void RegisterAll(Engine::World& world, std::shared_ptr<const GameConfiguration> configuration,
                 std::shared_ptr<StoriesConfig> stories);

} // namespace Verelta::Scenes
