/*
 * Answers scene queries from the current World: registered names pass straight through, while
 * loaded scenes are collected by name into a new list.
 */
#include "game/util/SceneUtils.h"

#include "engine/scene/World.h"

namespace Verelta::SceneUtils {

std::vector<std::string> GetScenesFromBuildSettings() { return Engine::World::Current().RegisteredScenes(); }

std::vector<std::string> GetLoadedScenes() {
    std::vector<std::string> names;
    for (const auto& scene : Engine::World::Current().Scenes())
        names.push_back(scene->Name());
    return names;
}

} // namespace Verelta::SceneUtils
