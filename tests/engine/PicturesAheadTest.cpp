// The first screen's pictures decode while the window opens, and the run shows those decodes: the
// same pictures it would have decoded itself, each once, and the same errors for keys that name no
// picture.

#include "engine/assets/Assets.h"
#include "engine/base/Error.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <array>
#include <fstream>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

namespace {

/// A picture of one colour; `format` RGB24 writes one without alpha, as the backdrops are.
void WritePicture(const std::filesystem::path& path, int width, int height, Uint32 format, SDL_Color colour) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

/// Replaces the stage's assets with a run's that takes its pictures from `ahead`.
Assets& TakingFrom(Stage& stage, std::shared_ptr<PicturesAhead> ahead) {
    stage.assets.reset();
    stage.assets = std::make_unique<Assets>(stage.ContentRoot(), stage.renderer.get(), std::move(ahead));
    return *stage.assets;
}

} // namespace

TEST(PicturesAhead, TheRunShowsThePicturesDecodedAheadAndDecodesNoneOfThemAgain) {
    Stage stage;
    const SDL_Color night{0x33, 0x66, 0x99, 0xFF};
    WritePicture(stage.ContentRoot() / "Backgrounds/night.png", 80, 40, SDL_PIXELFORMAT_RGB24, night);
    WritePicture(stage.ContentRoot() / "UI/dot.png", 2, 2, SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 128});
    WritePicture(stage.ContentRoot() / "UI/last.png", 1, 1, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
    auto ahead = std::make_shared<PicturesAhead>(
        stage.ContentRoot(), std::vector<std::string>{"Backgrounds/night", "UI/dot", "UI/last"});
    // They decode in the order given: once the last is taken, the others have decoded.
    ASSERT_NE(ahead->Take("UI/last"), nullptr);
    EXPECT_FALSE(ahead->Holds("UI/last"));
    // Changed on disk since, so that what shows tells which decode it came from.
    WritePicture(stage.ContentRoot() / "Backgrounds/night.png", 6, 6, SDL_PIXELFORMAT_RGB24, night);
    auto& assets = TakingFrom(stage, ahead);

    auto backdrop = assets.LoadSpriteNow("Backgrounds/night");
    EXPECT_EQ(backdrop->Size(), glm::vec2(80, 40));
    EXPECT_FALSE(ahead->Holds("Backgrounds/night"));
    auto dot = assets.LoadSprite("UI/dot");
    ASSERT_TRUE(dot.IsCompleted()) << "a picture decoded ahead needs no frame";
    EXPECT_EQ(dot.Result()->Size(), glm::vec2(2, 2));

    // A picture without alpha shows opaque, in its own colour.
    auto& image = stage.Canvas().AddChild("backdrop").Add<Image>(backdrop);
    image.Owner().Transform().Stretch();
    stage.Frame();
    stage.Draw();
    SDL_Color shown{};
    SDL_Rect middle{270, 480, 1, 1};
    SDL_RenderReadPixels(stage.renderer->Native(), &middle, SDL_PIXELFORMAT_RGBA32, &shown, 4);
    EXPECT_EQ((std::array{shown.r, shown.g, shown.b, shown.a}),
              (std::array{night.r, night.g, night.b, night.a}));

    // Once taken, a picture is decoded from its file like any other.
    image.SetSprite(nullptr);
    backdrop.reset();
    assets.ClearCache();
    EXPECT_EQ(assets.LoadSpriteNow("Backgrounds/night")->Size(), glm::vec2(6, 6));
}

TEST(PicturesAhead, AKeyThatNamesNoPictureFailsAsItWouldWithoutThem) {
    Stage stage;
    WritePicture(stage.ContentRoot() / "UI/dot.png", 2, 2, SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 255});
    std::filesystem::create_directories(stage.ContentRoot() / "UI");
    std::ofstream(stage.ContentRoot() / "UI/broken.png") << "not a picture";
    const std::vector<std::string> keys{"UI/missing", "UI/broken", "../UI/dot", ""};
    auto ahead = std::make_shared<PicturesAhead>(stage.ContentRoot(), keys);
    auto& assets = TakingFrom(stage, ahead);
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        std::string without;
        {
            Assets plain(stage.ContentRoot(), stage.renderer.get());
            try {
                plain.LoadSpriteNow(key);
            } catch (const std::exception& error) {
                without = error.what();
            }
        }
        ASSERT_FALSE(without.empty());
        try {
            assets.LoadSpriteNow(key);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), without);
        }
    }
}

TEST(PicturesAhead, PicturesThatNobodyTakesAreFreedWithThem) {
    TempFolder content;
    for (int i = 0; i < 8; ++i)
        WritePicture(content.Path() / fmt::format("Layers/{}.png", i), 512, 512, SDL_PIXELFORMAT_RGB24,
                     {10, 20, 30, 255});
    std::vector<std::string> keys;
    for (int i = 0; i < 8; ++i)
        keys.push_back(fmt::format("Layers/{}", i));
    {
        // Dropped at once: the decodes stop between two pictures; the sanitizers see what leaks.
        PicturesAhead dropped(content.Path(), keys);
    }
    PicturesAhead ahead(content.Path(), keys);
    EXPECT_NE(ahead.Take("Layers/7"), nullptr);
    EXPECT_EQ(ahead.Take("Layers/7"), nullptr) << "a picture is handed over once";
    EXPECT_EQ(ahead.Take("Layers/8"), nullptr);
    EXPECT_TRUE(ahead.Holds("Layers/0"));
}
