#pragma once

#include <string>

struct SDL_Surface;

namespace Trim {

/// A part of a picture, in its pixels.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

/// The smallest box that holds every pixel with any opacity, widened by `margin` transparent pixels
/// on each side where the picture has them, so that a scaled draw of the box blends its edge into
/// transparency as a draw of the whole picture did. A picture with no opacity at all keeps one
/// transparent pixel at its corner; one without an alpha channel is kept whole.
Box VisibleBox(SDL_Surface& picture, int margin = 1);

/// Writes the visible box of the PNG at `in` to the PNG `out`, and beside it `out` + ".trim", one
/// line "left top width height": where the box lies in the whole picture and the whole picture's
/// size, which is the size the game gives the picture. Each file is written under another name and
/// renamed, so that a failed run leaves no picture that looks up to date. Returns an error, or "".
std::string TrimFile(const std::string& in, const std::string& out);

} // namespace Trim
