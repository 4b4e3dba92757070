#pragma once

namespace Engine {
class World;
}

namespace Verelta::Scenes {

inline constexpr const char* LoadingScreen = "Loading Screen";

/// Registers the builder of every scene of the game.
void RegisterAll(Engine::World& world);

} // namespace Verelta::Scenes
