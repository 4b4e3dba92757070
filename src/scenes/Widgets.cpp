/*
 * Turns short calls into placed and styled UI objects for the screen builders. The Place functions
 * only compute a rect; Node creates the child object and applies that rect, and the other widgets
 * that make an object go through it before adding their components. SwitchedCanvas and TouchArea
 * instead add to an object that exists already. Positions grow rightwards and downwards, so a move
 * up or left is negative.
 */
#include "scenes/Widgets.h"

#include "game/core/Localization.h"
#include "game/core/ui/UiBases.h"

#include "engine/scene/Object.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"

namespace Verelta::Widgets {

// With the pivot in the middle, unequal insets need a shift as well as a smaller size. Fill(48,
// 10, 48, 14) in a 560 x 130 button gives a size delta of (-96, -24) and a position of (0, -2): a
// 464 x 106 area, 2 above the centre. Negative insets reach beyond the parent.
Place Fill(float left, float top, float right, float bottom) {
    return {{0, 0},
            {1, 1},
            {0.5f, 0.5f},
            {(left - right) / 2, (top - bottom) / 2},
            {-(left + right), -(top + bottom)}};
}

// The width is a delta from the parent's, because the anchors span it: a side margin of 40 in a
// parent 1080 wide leaves 1000.
Place Top(float height, float top, float sideMargin) {
    return {{0, 0}, {1, 0}, {0.5f, 0}, {0, top}, {-2 * sideMargin, height}};
}

// `bottom` is negated because y grows downwards: 40 puts the band's lower edge 40 above the
// parent's.
Place Bottom(float height, float bottom, float sideMargin) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -bottom}, {-2 * sideMargin, height}};
}

Place Center(glm::vec2 size, glm::vec2 offset) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size};
}

// As the anchor is also the pivot, {1, 0.5} sets the widget's right edge on the parent's right
// edge. From a right or bottom edge, the offset has to be negative to move inwards.
Place At(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    return {anchor, anchor, anchor, offset, size};
}

// Applies all five fields of the place, so nothing of the new transform's default rect remains.
// The child belongs to the parent's tree; callers get a reference to go on building with.
Engine::Object& Node(Engine::Object& parent, std::string name, const Place& place) {
    auto& object = parent.AddChild(std::move(name));
    auto& transform = object.Transform();
    transform.SetAnchors(place.anchorMin, place.anchorMax);
    transform.SetPivot(place.pivot);
    transform.SetAnchoredPosition(place.position);
    transform.SetSizeDelta(place.size);
    return object;
}

Engine::Object& Layer(Engine::Object& parent, std::string name, int sortOrder) {
    auto& layer = Node(parent, std::move(name), Fill());
    layer.Add<Engine::Canvas>(sortOrder);
    return layer;
}

ScriptableCanvas& SwitchedCanvas(Engine::Object& object, bool visible) {
    auto& group = object.Add<Engine::CanvasGroup>();
    // The three settings follow one flag, since alpha alone would only hide the group: it would
    // still take presses meant for what lies under it.
    group.SetAlpha(visible ? 1.0f : 0.0f);
    group.SetInteractable(visible);
    group.SetBlocksRaycasts(visible);
    return object.Add<ScriptableCanvas>();
}

Engine::Image& Picture(Engine::Object& parent, std::string name, const std::string& key, const Place& place,
                       bool sliced) {
    auto& image = Node(parent, std::move(name), place).Add<Engine::Image>();
    // With an empty key no sprite is set, which leaves the choice to a component later.
    if (!key.empty()) image.SetSpriteKey(key);
    image.SetType(sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple);
    // A sliced picture has to fill its place whatever the shape, while a simple one keeps its
    // proportions inside it.
    image.SetPreserveAspect(!sliced);
    // Pictures let presses through to the control they decorate; a caller that wants one to stop
    // them turns this back on, as the daily reward's panel does.
    image.SetRaycastTarget(false);
    return image;
}

Engine::Image& Backdrop(Engine::Object& parent, std::string name, const std::string& key) {
    auto& image = Picture(parent, std::move(name), key, Fill());
    // Undoes what Picture sets for an unsliced image, as keeping the whole picture in view would
    // leave bands at the sides that cover mode is there to fill.
    image.SetPreserveAspect(false);
    image.SetCover(true);
    return image;
}

Engine::Image& TouchArea(Engine::Object& object) {
    auto& face = object.Add<Engine::Image>();
    face.SetAlpha(0);
    return face;
}

Engine::Object& SwipedPages(Engine::Object& parent, std::string name, const Place& place, float pageWidth) {
    auto& view = Node(parent, std::move(name), place);
    TouchArea(view);
    auto& previews = Node(view, "previews", Fill());
    auto& scroll = view.Add<Engine::ScrollView>();
    // The scroll view moves this child, not the view itself, so pages have to be added to
    // "previews"; the touch area stays in place under the finger.
    scroll.content = &previews;
    scroll.vertical = false;
    view.Add<Engine::Carousel>().pageWidth = pageWidth;
    return view;
}

Engine::Object& TwoColumns(Engine::Object& parent, std::string name, const Place& place, glm::vec2 cellSize,
                           glm::vec2 spacing) {
    auto& object = Node(parent, std::move(name), place);
    auto& grid = object.Add<Engine::GridLayoutGroup>();
    grid.cellSize = cellSize;
    grid.spacing = spacing;
    grid.columnCount = 2;
    // Centred across, but held to the top. Two cells and one gap make the width: cells of 400 with
    // a spacing of 24 take 824.
    grid.childAlignment = {0.5f, 0};
    return object;
}

Engine::Object& PageDots(Engine::Object& parent, std::string name, const Place& place) {
    auto& dots = Node(parent, std::move(name), place);
    dots.Add<Engine::ToggleGroup>();
    auto& row = dots.Add<Engine::HorizontalLayoutGroup>();
    row.spacing = 14;
    row.childAlignment = {0.5f, 0.5f};
    return dots;
}

Engine::Image& Block(Engine::Object& parent, std::string name, glm::vec4 color, const Place& place) {
    auto& image = Node(parent, std::move(name), place).Add<Engine::Image>();
    // Leaves the raycast setting at the image's default, where Picture turns it off.
    image.SetColor(color);
    return image;
}

Engine::Label& Text(Engine::Object& parent, std::string name, const TextStyle& style, const Place& place,
                    std::string text) {
    auto& label = Node(parent, std::move(name), place).Add<Engine::Label>();
    label.SetFontStem(std::string(style.font));
    label.SetFontSize(style.size);
    label.SetColor(style.color);
    label.SetHorizontalAlignment(style.align);
    label.SetVerticalAlignment(style.valign);
    label.SetWordWrap(style.wrap);
    label.SetLineSpacing(style.lineSpacing);
    label.SetShrinkToFit(true);
    // The floor keeps long texts readable: a title of 78 shrinks no further than 46.8.
    label.SetMinFontSize(style.size * 0.6f);
    // A caption lies over its button's face, so it must not take the press itself.
    label.SetRaycastTarget(false);
    label.SetText(std::move(text));
    return label;
}

Engine::Label& LocalizedText(Engine::Object& parent, std::string name, const TextStyle& style,
                             const Place& place, std::string key) {
    auto& label = Text(parent, std::move(name), style, place);
    // The label starts empty; the component added to the same object holds the key, not the text.
    label.Owner().Add<LocalizeTextMesh>(std::move(key));
    return label;
}

namespace {

Engine::Button& CaptionedButton(Engine::Object& parent, std::string name, const Place& place,
                                std::string caption, const std::string& key, glm::vec4 textColor) {
    auto& object = Node(parent, std::move(name), place);
    auto& face = object.Add<Engine::Image>();
    face.SetSpriteKey(key);
    face.SetType(Engine::Image::Type::Sliced);
    auto& button = object.Add<Engine::Button>();
    button.targetGraphic = &face;
    // A copy, as the shared style is constant. Without wrapping, a long caption stays on one line
    // and shrinks, from 48 down to 28.8 at the least.
    TextStyle style = ButtonCaption;
    style.color = textColor;
    style.wrap = false;
    Text(object, "caption", style, Fill(48, 10, 48, 14), std::move(caption));
    return button;
}

} // namespace

Engine::Button& PrimaryButton(Engine::Object& parent, std::string name, const Place& place,
                              std::string caption) {
    return CaptionedButton(parent, std::move(name), place, std::move(caption), "UI/button_gold", Theme::Ink);
}

Engine::Button& PrimaryButtonLocalized(Engine::Object& parent, std::string name, const Place& place,
                                       std::string key) {
    auto& button = PrimaryButton(parent, std::move(name), place, "");
    // Relies on the child name that CaptionedButton gives its text. The result of FindChild is
    // used unchecked, so the two names have to change together.
    button.Owner().FindChild("caption")->Add<LocalizeTextMesh>(std::move(key));
    return button;
}

Engine::Button& SecondaryButton(Engine::Object& parent, std::string name, const Place& place,
                                std::string caption) {
    return CaptionedButton(parent, std::move(name), place, std::move(caption), "UI/button_teal",
                           Theme::Cream);
}

Engine::Button& IconButton(Engine::Object& parent, std::string name, const std::string& icon,
                           const Place& place) {
    auto& object = Node(parent, std::move(name), place);
    auto& face = object.Add<Engine::Image>();
    face.SetSpriteKey("UI/circle");
    auto& button = object.Add<Engine::Button>();
    button.targetGraphic = &face;
    // The inset is 22% of the button on each side, so a button of 100 gets an icon of 56. This
    // needs a place whose size is the real size, as from Center or At; Fill and the bands hold a
    // delta there instead.
    Picture(object, "icon", icon,
            Fill(place.size.x * 0.22f, place.size.y * 0.22f, place.size.x * 0.22f, place.size.y * 0.22f));
    return button;
}

} // namespace Verelta::Widgets
