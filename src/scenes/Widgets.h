#pragma once

#include "scenes/Theme.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace Verelta {
class ScriptableCanvas;
}

namespace Verelta::Widgets {

/// Where a widget sits in its parent: anchors, pivot, offset and size, as a rect transform takes them.
struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0, 0};
    glm::vec2 size{100, 100};

    /// Moved by an offset.
    Place Offset(glm::vec2 by) const {
        Place moved = *this;
        moved.position += by;
        return moved;
    }
};

/// The whole parent, less insets.
Place Fill(float left = 0, float top = 0, float right = 0, float bottom = 0);
/// A band across the top of the parent, `height` tall, `top` from its top edge.
Place Top(float height, float top = 0, float sideMargin = 0);
/// A band across the bottom, `height` tall, `bottom` from its bottom edge.
Place Bottom(float height, float bottom = 0, float sideMargin = 0);
/// A fixed size around the parent's centre, moved by an offset.
Place Center(glm::vec2 size, glm::vec2 offset = {0, 0});
/// A fixed size at a corner or edge: `anchor` is a point of the parent (0,0 top left, 1,1 bottom
/// right), which is also the pivot; `offset` moves it.
Place At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0});

/// How a text looks.
struct TextStyle {
    std::string_view font = Theme::UiFont;
    float size = Theme::Secondary;
    glm::vec4 color = Theme::Cream;
    Engine::Label::Horizontal align = Engine::Label::Horizontal::Center;
    Engine::Label::Vertical valign = Engine::Label::Vertical::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

inline constexpr TextStyle Title{Theme::TitleFont, Theme::TitleMedium, Theme::Cream};
inline constexpr TextStyle Subtitle{Theme::TitleFont, Theme::Heading, Theme::Gold};
inline constexpr TextStyle Body{Theme::StoryFont, Theme::StoryText, Theme::Cream};
inline constexpr TextStyle Caption{Theme::UiFont, Theme::Caption, Theme::Muted};
inline constexpr TextStyle ButtonCaption{Theme::BoldFont, Theme::ButtonText, Theme::Ink};
/// A count beside its icon: Stars, Tickets, a reward.
inline constexpr TextStyle AmountText{Theme::BoldFont, Theme::Amount, Theme::Cream};

/// An object named `name` under `parent`, placed.
Engine::Object& Node(Engine::Object& parent, std::string name, const Place& place);
/// A full-screen layer with its own canvas, drawn at `sortOrder` among the layers.
Engine::Object& Layer(Engine::Object& parent, std::string name, int sortOrder);
/// A canvas group on `object` that the game shows and hides whole, at once or by a fade; `visible`
/// is how the scene starts it.
ScriptableCanvas& SwitchedCanvas(Engine::Object& object, bool visible);
/// Two columns of cells of one size, filled from the top, centred across.
Engine::Object& TwoColumns(Engine::Object& parent, std::string name, const Place& place, glm::vec2 cellSize,
                           glm::vec2 spacing);
/// A picture of an asset key (none: its component sets one); `sliced` stretches it by its nine-slice
/// border.
Engine::Image& Picture(Engine::Object& parent, std::string name, const std::string& key, const Place& place,
                       bool sliced = false);
/// A picture that fills the parent whatever its shape, cut rather than stretched.
Engine::Image& Backdrop(Engine::Object& parent, std::string name, const std::string& key);
/// A transparent face that takes a finger, for controls drawn by their children.
Engine::Image& TouchArea(Engine::Object& object);
/// A row of pages that a finger swipes and that snaps to one page: the view that takes the finger,
/// with the pages going into its child "previews".
Engine::Object& SwipedPages(Engine::Object& parent, std::string name, const Place& place, float pageWidth);
/// The row of dots under swiped pages, one toggle a page; the pages' pagination goes on it.
Engine::Object& PageDots(Engine::Object& parent, std::string name, const Place& place);
/// A plain rectangle of a colour (a scrim, a touch blocker).
Engine::Image& Block(Engine::Object& parent, std::string name, glm::vec4 color, const Place& place);
Engine::Label& Text(Engine::Object& parent, std::string name, const TextStyle& style, const Place& place,
                    std::string text = {});
/// A text of the localisation table, following the language.
Engine::Label& LocalizedText(Engine::Object& parent, std::string name, const TextStyle& style,
                             const Place& place, std::string key);
/// The gold main action with a caption.
Engine::Button& PrimaryButton(Engine::Object& parent, std::string name, const Place& place,
                              std::string caption);
/// The teal second action.
Engine::Button& SecondaryButton(Engine::Object& parent, std::string name, const Place& place,
                                std::string caption);
/// The gold main action whose caption follows the language.
Engine::Button& PrimaryButtonLocalized(Engine::Object& parent, std::string name, const Place& place,
                                       std::string key);
/// A round icon button (close, arrows, plus).
Engine::Button& IconButton(Engine::Object& parent, std::string name, const std::string& icon,
                           const Place& place);

} // namespace Verelta::Widgets
