/*
 * Parses hex colours and marks the world dirty when a graphic's colour or tint, or a group's
 * alpha, takes a new value.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/World.h"

#include <charconv>

namespace Engine {

glm::vec4 ColorFromHex(std::string_view hex) {
    Require((hex.size() == 7 || hex.size() == 9) && hex[0] == '#',
            "\"{}\" is no colour: write #RRGGBB or #RRGGBBAA", hex);
    glm::vec4 color{0, 0, 0, 1};
    // Seven characters give three channels and leave alpha at 1; nine give four.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        unsigned value = 0;
        auto part = hex.substr(1 + i * 2, 2);
        auto [end, error] = std::from_chars(part.data(), part.data() + 2, value, 16);
        // from_chars stops at the first character that is not a digit without reporting an error,
        // so "1G" is caught only by comparing `end`.
        Require(error == std::errc{} && end == part.data() + 2, "\"{}\" is no colour: {} is not hexadecimal",
                hex, part);
        color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

void Graphic::SetColor(glm::vec4 value) {
    if (color == value) return;
    color = value;
    Changed();
}

void Graphic::SetTint(glm::vec4 value) {
    if (tint == value) return;
    tint = value;
    Changed();
}

void Graphic::Changed() { GetWorld().MarkDirty(Owner()); }

void CanvasGroup::SetAlpha(float value) {
    if (alpha == value) return;
    alpha = value;
    GetWorld().MarkDirty();
}

} // namespace Engine
