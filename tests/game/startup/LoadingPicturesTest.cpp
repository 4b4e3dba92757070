// The loading scene's pictures decode while the window opens (see main.cpp): one that the scene
// shows and the list lacks would decode on the main thread before the first frame, and one that
// the list names and the scene does not would be decoded for nothing.

#include "game/GameDrive.h"
#include "scenes/Scenes.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <set>

using namespace Verelta;

TEST(LoadingScreen, ItsPicturesAreThoseDecodedWhileTheWindowOpens) {
    Testing::GameDrive game;
    game.Run("launch");
    auto& world = Engine::World::Current();
    ASSERT_NE(world.FindScene("Loading Screen"), nullptr);
    ASSERT_EQ(world.FindScene("Main"), nullptr)
        << "launch answers on the first frame, before the lobby loads";
    // The loading scene's and what it keeps across loads (the notifications).
    std::set<std::string> shown;
    for (auto& scene : world.Scenes())
        for (auto* image : scene->Root().GetAllInChildren<Engine::Image>(true))
            if (image->GetSprite()) shown.insert(image->GetSprite()->key);
    auto ahead = Scenes::LoadingScenePictures();
    EXPECT_EQ(shown, std::set<std::string>(ahead.begin(), ahead.end()));
    EXPECT_EQ(ahead.size(), shown.size()) << "a picture named twice";
}
