/*
 * Holds the look that the scene builders share, as compile-time constants: colours, fonts, text
 * sizes, layer order and spacing. Colours are made by Hex, fonts and sizes reach the labels
 * through TextStyle, and the layer numbers become the sort orders of canvases, a higher one lying
 * over a lower.
 */
#pragma once

#include <glm/vec4.hpp>
#include <string_view>

namespace Verelta::Theme {

/// A colour from its hex digits, at compile time: Hex(0x140E2E).
constexpr glm::vec4 Hex(unsigned rgb, float alpha = 1) {
    // Each channel is shifted down, masked to 8 bits and divided by 255: 0x140E2E gives 20, 14 and
    // 46, so about 0.078, 0.055 and 0.180. Bits above the lowest 24 are dropped, so opacity can
    // come only from `alpha`.
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The palette.
inline constexpr glm::vec4 Night = Hex(0x140E2E);
inline constexpr glm::vec4 Panel = Hex(0x2A1D52);
inline constexpr glm::vec4 PanelDeep = Hex(0x181136);
inline constexpr glm::vec4 Edge = Hex(0x51418A);
inline constexpr glm::vec4 GoldLight = Hex(0xFFEAB4);
inline constexpr glm::vec4 Gold = Hex(0xF2C36B);
inline constexpr glm::vec4 GoldDeep = Hex(0xD99A42);
inline constexpr glm::vec4 Brass = Hex(0xC9A060);
inline constexpr glm::vec4 Teal = Hex(0x14666A);
inline constexpr glm::vec4 TealRim = Hex(0x4FC4B4);
inline constexpr glm::vec4 Plum = Hex(0x5C2C78);
inline constexpr glm::vec4 Rose = Hex(0xE8719A);
inline constexpr glm::vec4 Mint = Hex(0x7FE8D0);
inline constexpr glm::vec4 Cream = Hex(0xFBF3E4);
inline constexpr glm::vec4 Muted = Hex(0xC9BCE4);
inline constexpr glm::vec4 Ink = Hex(0x2A1608);
// The one palette colour that is not opaque: at 0.72, some 28% of what lies behind still shows.
inline constexpr glm::vec4 Scrim = Hex(0x0D0920, 0.72f);

// Type: Vollkorn for titles and story text, Inter for numbers, buttons and captions.
inline constexpr std::string_view TitleFont = "Vollkorn-SemiBold";
inline constexpr std::string_view StoryFont = "Vollkorn-Regular";
inline constexpr std::string_view UiFont = "Inter-Medium";
inline constexpr std::string_view BoldFont = "Inter-Bold";

// Largest sizes rather than fixed ones: Widgets::Text lets a label shrink to 0.6 of its size, so
// 96 may go down to 57.6.
inline constexpr float TitleLarge = 96;
inline constexpr float TitleMedium = 78;
inline constexpr float TitleSmall = 62;
inline constexpr float Heading = 48;
inline constexpr float StoryText = 42;
inline constexpr float ButtonText = 48;
inline constexpr float Amount = 48;
inline constexpr float Price = 38;
inline constexpr float Secondary = 32;
inline constexpr float Caption = 27;

// Layers, from the bottom: the story engine draws below 0.
namespace Layers {
// The steps of 100 leave room between layers: the daily reward sits at Dialogs + 2, which is 402,
// over the dialogs and still under the loading screens.
inline constexpr int StoryOverlay = 100;
inline constexpr int Lobby = 200;
inline constexpr int Wardrobe = 300;
inline constexpr int Dialogs = 400;
inline constexpr int LoadingScreens = 500;
inline constexpr int Notification = 600;
inline constexpr int DeveloperMenu = 700;
} // namespace Layers

// Spacing on the 1080 x 1920 canvas.
inline constexpr float Margin = 40;
inline constexpr float Gap = 24;
inline constexpr float ButtonHeight = 130;
inline constexpr float TouchTarget = 120;

} // namespace Verelta::Theme
