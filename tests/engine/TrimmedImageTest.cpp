// A picture stored without its transparent margins, with a side file saying where its part lies,
// keeps the whole picture's size and draws as the whole picture does, in every way an image draws.

#include "engine/assets/Assets.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

/// Writes a 120x240 transparent picture with a red block at x 30 to 70, y 60 to 140 and a green
/// one at 50 to 60, 150 to 190: whole, and as the part from 29,59 that holds both.
void WriteFigure(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    auto picture = [](int width, int height, int left, int top) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
        SDL_Rect red{30 - left, 60 - top, 40, 80}, green{50 - left, 150 - top, 10, 40};
        SDL_FillRect(surface, &red, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
        SDL_FillRect(surface, &green, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
        return surface;
    };
    SDL_Surface* whole = picture(120, 240, 0, 0);
    IMG_SavePNG(whole, (folder / "whole.png").c_str());
    SDL_FreeSurface(whole);
    SDL_Surface* part = picture(42, 132, 29, 59);
    IMG_SavePNG(part, (folder / "part.png").c_str());
    SDL_FreeSurface(part);
    std::ofstream(folder / "part.png.trim") << "29 59 120 240\n";
}

std::vector<SDL_Color> Screen(Stage& stage) {
    stage.Frame();
    stage.Draw();
    std::vector<SDL_Color> pixels(540 * 960);
    EXPECT_EQ(SDL_RenderReadPixels(stage.renderer->Native(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                   540 * static_cast<int>(sizeof(SDL_Color))),
              0);
    return pixels;
}

/// What a pixel shows: 1 for red, 2 for green, 0 for neither.
int Shows(SDL_Color pixel) { return pixel.r > 160 ? 1 : pixel.g > 160 ? 2 : 0; }

/// The pixels of `a` whose colour no pixel of `b` at most one pixel away shows. The software
/// renderer places a scaled picture's edges on whole pixels, so a block's edge may move by one;
/// a block out of place, of another size or missing shows.
int Differing(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
    int differing = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    int nx = std::clamp(x + dx, 0, 539), ny = std::clamp(y + dy, 0, 959);
                    matched = Shows(a[y * 540 + x]) == Shows(b[ny * 540 + nx]);
                }
            differing += !matched;
        }
    return differing;
}

} // namespace

TEST(TrimmedImage, DrawsAsTheWholePictureDoes) {
    Stage stage;
    WriteFigure(stage.ContentRoot() / "Figures");
    auto whole = stage.assets->LoadSpriteNow("Figures/whole");
    auto part = stage.assets->LoadSpriteNow("Figures/part");
    EXPECT_EQ(part->Size(), whole->Size());
    EXPECT_EQ(part->texture->Size(), glm::vec2(42, 132));

    auto& object = stage.Canvas().AddChild("figure");
    auto& image = object.Add<Image>(whole);
    struct Case {
        const char* what;
        glm::vec2 position, size;
        bool preserveAspect = false, cover = false;
        Image::Type type = Image::Type::Simple;
        Image::FillMethod fill = Image::FillMethod::Horizontal;
        float amount = 1;
    } cases[] = {
        {.what = "at its own size", .size = {120, 240}},
        {.what = "stretched, off the pixel grid", .position = {13.3f, -40.7f}, .size = {517.5f, 803.1f}},
        {.what = "fitted into a wide box", .size = {900, 400}, .preserveAspect = true},
        {.what = "covering a wide box", .size = {900, 400}, .cover = true},
        {.what = "filled across a part of its red",
         .size = {360, 720},
         .type = Image::Type::Filled,
         .amount = 0.4f},
        {.what = "filled up to its green alone",
         .size = {360, 720},
         .type = Image::Type::Filled,
         .fill = Image::FillMethod::Vertical,
         .amount = 0.3f},
        {.what = "filled where nothing is stored",
         .size = {360, 720},
         .type = Image::Type::Filled,
         .amount = 0.2f},
    };
    for (auto& test : cases) {
        SCOPED_TRACE(test.what);
        object.Transform().SetAnchoredPosition(test.position);
        object.Transform().SetSizeDelta(test.size);
        image.SetPreserveAspect(test.preserveAspect);
        image.SetCover(test.cover);
        image.SetType(test.type);
        image.SetFillMethod(test.fill);
        image.SetFillAmount(test.amount);
        image.SetSprite(whole);
        auto expected = Screen(stage);
        image.SetSprite(part);
        auto drawn = Screen(stage);
        EXPECT_EQ(Differing(expected, drawn), 0);
        EXPECT_EQ(Differing(drawn, expected), 0);
        int shown = 0;
        for (auto& pixel : drawn)
            shown += Shows(pixel) != 0;
        EXPECT_EQ(shown > 0, test.amount > 0.25f);
    }
    image.SetSprite(nullptr);
}
