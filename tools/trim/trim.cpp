/*
 * Finds the part of a picture that is not fully transparent and writes it as a PNG, with a small
 * text file telling where it lay in the whole. TrimFile loads the picture, asks VisibleBox for the
 * rectangle, copies it and puts both files in place by renaming finished ones. Errors come back as
 * text, and an empty text means success.
 */
#include "trim.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace Trim {

namespace {
struct FreeSurface {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// A palette or a colour key can make pixels transparent without an alpha mask, so either one
// counts.
bool HasAlpha(const SDL_Surface& picture) {
    return picture.format->Amask != 0 || picture.format->palette != nullptr ||
           SDL_HasColorKey(const_cast<SDL_Surface*>(&picture));
}
} // namespace

// With a margin of 1, visible columns 10 to 19 give left 9 and width 12; at the picture's edges
// the margin is cut off. A picture without alpha, or one that cannot be converted, is kept whole.
Box VisibleBox(SDL_Surface& picture, int margin) {
    Box whole{0, 0, picture.w, picture.h};
    if (!HasAlpha(picture)) return whole;
    // The conversion turns palette entries and colour keys into plain alpha, held in the top byte
    // of each 32-bit pixel.
    Surface pixels(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!pixels) return whole;
    // Each bound starts past the opposite edge, so the first visible pixel sets all four, and
    // right stays -1 if there is none.
    int left = picture.w, top = picture.h, right = -1, bottom = -1;
    for (int y = 0; y < pixels->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // A wholly transparent picture still needs a box with a size, so one pixel is kept.
    if (right < 0) return {0, 0, 1, 1};
    left = std::max(0, left - margin);
    top = std::max(0, top - margin);
    right = std::min(picture.w - 1, right + margin);
    bottom = std::min(picture.h - 1, bottom + margin);
    return {left, top, right - left + 1, bottom - top + 1};
}

namespace {
std::string Renamed(const std::string& part, const std::string& path) {
    if (std::rename(part.c_str(), path.c_str()) == 0) return "";
    std::remove(part.c_str());
    return "could not write " + path;
}
} // namespace

std::string TrimFile(const std::string& in, const std::string& out) {
    Surface picture(IMG_Load(in.c_str()));
    if (!picture) return "could not read " + in + ": " + IMG_GetError();
    Box box = VisibleBox(*picture);
    Surface kept(SDL_CreateRGBSurfaceWithFormat(0, box.width, box.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!kept) return std::string("could not make a picture: ") + SDL_GetError();
    SDL_Rect from{box.left, box.top, box.width, box.height};
    // Blending would multiply the colours by their alpha over the empty target; without it the
    // pixels are copied unchanged, alpha included.
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(picture.get(), &from, kept.get(), nullptr) != 0)
        return std::string("could not copy the picture: ") + SDL_GetError();

    std::string trim = out + ".trim";
    std::string part = trim + ".part";
    if (FILE* file = std::fopen(part.c_str(), "w")) {
        bool written = std::fprintf(file, "%d %d %d %d\n", box.left, box.top, picture->w, picture->h) > 0;
        // Closing flushes the buffer, so a full disk may show only here. It comes first in the
        // condition so that the file is closed even after a failed write.
        written = std::fclose(file) == 0 && written;
        if (!written) return "could not write " + trim;
    } else {
        return "could not write " + trim;
    }
    if (auto error = Renamed(part, trim); !error.empty()) return error;
    part = out + ".part";
    if (IMG_SavePNG(kept.get(), part.c_str()) != 0) return "could not write " + out + ": " + IMG_GetError();
    return Renamed(part, out);
}

} // namespace Trim
