#pragma once

#include <memory>
#include <string>
#include <vector>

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

/// Every picture that the loading scene shows or holds when it is built, to be decoded while the
/// window opens.
std::vector<std::string> LoadingScenePictures();

} // namespace Verelta::Scenes
