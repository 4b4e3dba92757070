// Pictures asked for ahead decode on workers, several at once; one that is then wanted at once is
// finished where it stands, not decoded a second time, and whoever asked gets the same picture.

#include "engine/assets/Assets.h"
#include "engine/base/Error.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

TEST(Decodes, APictureAskedForAheadAndThenWantedAtOnceIsDecodedOnceForEveryone) {
    Stage stage;
    auto folder = stage.ContentRoot() / "Backgrounds";
    std::filesystem::create_directories(folder);
    constexpr int count = 12;
    for (int i = 0; i < count; ++i) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 300 + i, 200, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 20 * i, 40, 90, 255));
        IMG_SavePNG(surface, (folder / (std::to_string(i) + ".png")).c_str());
        SDL_FreeSurface(surface);
    }
    std::ofstream(folder / "broken.png") << "not a picture";
    auto& assets = *stage.assets;

    std::vector<Task<std::shared_ptr<Sprite>>> asked;
    for (int i = 0; i < count; ++i)
        asked.push_back(assets.LoadSprite("Backgrounds/" + std::to_string(i)));
    auto broken = assets.LoadSprite("Backgrounds/broken");
    // The last asked for is still queued or decoding; the first has most likely decoded already.
    auto last = assets.LoadSpriteNow("Backgrounds/" + std::to_string(count - 1));
    auto first = assets.LoadSpriteNow("Backgrounds/0");
    EXPECT_EQ(last->Size(), glm::vec2(300 + count - 1, 200));
    EXPECT_THROW(assets.LoadSpriteNow("Backgrounds/broken"), Error);

    assets.Poll(true);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(asked[i].IsCompleted()) << i;
        EXPECT_EQ(asked[i].Result()->Size(), glm::vec2(300 + i, 200)) << i;
        EXPECT_EQ(asked[i].Result(), assets.Cached("Backgrounds/" + std::to_string(i))) << i;
    }
    EXPECT_EQ(asked[count - 1].Result(), last) << "one decode, one picture, for both";
    EXPECT_EQ(asked[0].Result(), first);
    ASSERT_TRUE(broken.IsCompleted());
    EXPECT_THROW(broken.Result(), Error);
}
