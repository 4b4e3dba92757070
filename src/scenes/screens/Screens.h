#pragma once

namespace Engine {
class Object;
}

namespace Verelta::Scenes {

/// The first screen of a run: the tower under the moon, the game's name and the progress of the
/// start-up.
void BuildLoadingScreen(Engine::Object& parent);

} // namespace Verelta::Scenes
