#pragma once

#include <string>
#include <vector>

// The scenes of the current run.
namespace Verelta::SceneUtils {

/// Every scene the game can load, in the order they were registered.
std::vector<std::string> GetScenesFromBuildSettings();
/// The names of the scenes loaded now, in the world's order.
std::vector<std::string> GetLoadedScenes();

} // namespace Verelta::SceneUtils
