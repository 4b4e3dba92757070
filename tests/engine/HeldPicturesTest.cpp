// Layered figures show a few of many full-size pictures at a time: what nothing holds may stay
// cached only within a budget, and a layer holds its picture only while it shows.

#include "engine/assets/Assets.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

namespace {

/// A square picture of `side` pixels, whose texture takes side * side * 4 bytes.
void WritePicture(const std::filesystem::path& path, int side) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0xFF336699);
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

} // namespace

TEST(HeldPictures, TheCacheKeepsUnheldPicturesWithinItsBudgetAndDropsTheLeastRecentFirst) {
    Stage stage;
    constexpr int side = 1800; // 13 MB a texture: three fit the budget, not four
    static_assert(3 * std::size_t{side} * side * 4 <= Assets::UnheldBudget);
    static_assert(4 * std::size_t{side} * side * 4 > Assets::UnheldBudget);
    for (int i = 0; i < 6; ++i)
        WritePicture(stage.ContentRoot() / "Layers" / (std::to_string(i) + ".png"), side);
    auto& assets = *stage.assets;

    auto held = assets.LoadSpriteNow("Layers/0");
    for (int i = 1; i < 6; ++i)
        assets.LoadSpriteNow("Layers/" + std::to_string(i)); // shown and let go at once

    EXPECT_NE(assets.Cached("Layers/0"), nullptr) << "a held picture is never dropped";
    EXPECT_EQ(assets.Cached("Layers/1"), nullptr);
    EXPECT_EQ(assets.Cached("Layers/2"), nullptr);
    for (int i = 3; i < 6; ++i)
        EXPECT_NE(assets.Cached("Layers/" + std::to_string(i)), nullptr) << i;

    // Asked for again, the oldest of the kept is the most recent; the next decode drops another.
    assets.Cached("Layers/3");
    assets.LoadSpriteNow("Layers/1");
    EXPECT_NE(assets.Cached("Layers/3"), nullptr);
    EXPECT_EQ(assets.Cached("Layers/4"), nullptr);
}

TEST(HeldPictures, ALayerHoldsItsPictureOnlyWhileItShows) {
    Stage stage;
    for (auto name : {"worn", "spare"})
        WritePicture(stage.ContentRoot() / "Layers" / (std::string(name) + ".png"), 64);
    auto layer = [&](const char* name) -> Image& {
        auto& object = stage.Canvas().AddChild(name);
        auto& image = object.Add<Image>();
        object.Add<PictureWhileActive>(std::string("Layers/") + name);
        return image;
    };
    auto& worn = layer("worn");
    auto& spare = layer("spare");
    // Built and dressed in one frame: the spare layer is hidden before it ever draws.
    spare.Owner().SetActive(false);
    EXPECT_FALSE(worn.Enabled()) << "no picture yet, so nothing is drawn in its place";
    stage.Frame();
    ASSERT_NE(worn.GetSprite(), nullptr);
    EXPECT_TRUE(worn.Enabled());
    EXPECT_EQ(spare.GetSprite(), nullptr);
    EXPECT_EQ(stage.assets->Cached("Layers/spare"), nullptr) << "a hidden layer is never decoded";

    // Later, a layer that shows takes its picture at once and one that hides lets it go.
    spare.Owner().SetActive(true);
    worn.Owner().SetActive(false);
    EXPECT_NE(spare.GetSprite(), nullptr);
    EXPECT_TRUE(spare.Enabled());
    EXPECT_EQ(worn.GetSprite(), nullptr);
    worn.Owner().SetActive(true);
    EXPECT_NE(worn.GetSprite(), nullptr);
}
