// A nine-sliced picture drawn at any position and width: its nine pieces meet edge to edge, with no
// line of the background showing between them.

#include "engine/assets/Assets.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

TEST(SlicedImage, ItsPiecesMeetWithoutASeamWhereverTheyFall) {
    Stage stage;
    auto folder = stage.ContentRoot() / "UI";
    std::filesystem::create_directories(folder);
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 264, 132, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    IMG_SavePNG(white, (folder / "pill.png").c_str());
    SDL_FreeSurface(white);
    std::ofstream(folder / "pill.png.slice") << "66 64 66 64";

    auto& object = stage.Canvas().AddChild("pill");
    auto& image = object.Add<Image>(stage.assets->LoadSpriteNow("UI/pill"), Image::Type::Sliced);
    // Half a pixel a unit on this window: the pieces' edges fall between pixels.
    for (float x : {0.0f, 0.3f, 0.5f, 0.9f, 1.3f, 7.7f}) {
        for (float width : {500.0f, 701.3f, 333.7f}) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << width << " wide");
            object.Transform().SetAnchoredPosition({x, 0});
            object.Transform().SetSizeDelta({width, 132});
            stage.Frame();
            stage.Draw();
            // The middle row, from just inside the left end to just inside the right.
            int centre = 270 + static_cast<int>(x / 2), half = static_cast<int>(width / 4) - 2;
            std::vector<SDL_Color> row(2 * half);
            SDL_Rect area{centre - half, 480, 2 * half, 1};
            ASSERT_EQ(SDL_RenderReadPixels(stage.renderer->Native(), &area, SDL_PIXELFORMAT_RGBA32,
                                           row.data(), static_cast<int>(row.size() * sizeof(SDL_Color))),
                      0);
            for (int i = 0; i < 2 * half; ++i)
                ASSERT_EQ(row[i].r + row[i].g + row[i].b, 3 * 255) << "pixel " << centre - half + i;
        }
    }
    image.SetSprite(nullptr);
}
