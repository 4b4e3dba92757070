/*
 * Checks the trimming at two levels: the box computed for pictures built in memory, and the files
 * written for a PNG saved to a temporary folder. Both build their input from a few opaque points
 * on a transparent ground, so the expected boxes follow from the points by hand. The file test
 * then reads the results back and compares them with the picture still in memory.
 */
#include "trim.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

/// A transparent picture of `width` x `height` with the given pixels opaque, each a colour of its own.
Surface Picture(int width, int height, std::initializer_list<SDL_Point> opaque,
                Uint32 format = SDL_PIXELFORMAT_RGBA32) {
    Surface picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    // A format without alpha drops the zero alpha here, so the same helper also makes the picture
    // that must be kept whole.
    SDL_FillRect(picture.get(), nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 0));
    int shade = 10;
    for (auto point : opaque) {
        SDL_Rect pixel{point.x, point.y, 1, 1};
        SDL_FillRect(picture.get(), &pixel, SDL_MapRGBA(picture->format, shade, 200, 90, 255));
        shade += 40;
    }
    return picture;
}

Uint32 PixelAt(SDL_Surface& picture, int x, int y) {
    Surface rgba(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0));
    // The pitch is in bytes and may include padding, so it is divided by 4 to step in whole 32-bit
    // pixels.
    return static_cast<const Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x];
}

TEST(Trim, TheVisibleBoxHoldsEveryOpaquePixelWithATransparentOneAround) {
    struct Case {
        const char* what;
        Surface picture;
        Trim::Box box;
    } cases[] = {
        {"one pixel inside", Picture(20, 30, {{5, 7}}), {4, 6, 3, 3}},
        {"two far apart", Picture(20, 30, {{3, 20}, {12, 4}}), {2, 3, 12, 19}},
        {"on the edges, where no margin is left", Picture(20, 30, {{0, 0}, {19, 29}}), {0, 0, 20, 30}},
        {"nothing opaque", Picture(20, 30, {}), {0, 0, 1, 1}},
        {"no alpha channel", Picture(20, 30, {{5, 7}}, SDL_PIXELFORMAT_RGB888), {0, 0, 20, 30}},
    };
    for (auto& test : cases)
        EXPECT_EQ(Trim::VisibleBox(*test.picture), test.box) << test.what;
}

TEST(Trim, TheTrimmedFileKeepsThePixelsAndSaysWhereTheyLie) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("verelta-trim-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    auto in = (folder / "figure.png").string(), out = (folder / "trimmed.png").string();
    auto whole = Picture(40, 60, {{10, 20}, {14, 33}});
    ASSERT_EQ(IMG_SavePNG(whole.get(), in.c_str()), 0);

    EXPECT_EQ(Trim::TrimFile(in, out), "");

    Surface trimmed(IMG_Load(out.c_str()));
    ASSERT_TRUE(trimmed);
    // Opaque columns 10 to 14 become 9 to 15 with the margin, and rows 20 to 33 become 19 to 34.
    EXPECT_EQ(trimmed->w, 7);
    EXPECT_EQ(trimmed->h, 16);
    std::ifstream sidecar(out + ".trim");
    int left = 0, top = 0, width = 0, height = 0;
    sidecar >> left >> top >> width >> height;
    EXPECT_EQ(left, 9);
    EXPECT_EQ(top, 19);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 60);
    // The offsets come from the sidecar, so trimmed pixel (1, 1) must match (10, 20) in the whole
    // picture.
    for (int y = 0; y < trimmed->h; ++y)
        for (int x = 0; x < trimmed->w; ++x)
            ASSERT_EQ(PixelAt(*trimmed, x, y), PixelAt(*whole, x + left, y + top)) << x << "," << y;
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    EXPECT_NE(Trim::TrimFile((folder / "missing.png").string(), out), "");
    std::filesystem::remove_all(folder);
}

} // namespace
