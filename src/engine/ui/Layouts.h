#pragma once

#include "engine/ui/Interface.h"

#include <vector>

namespace Engine {

/// Overrides the sizes that layouts read from its object, or takes the object out of layouts. A
/// negative size leaves that one to the object's layout sources.
class LayoutElement : public Component {
public:
    glm::vec2 minSize{-1, -1};
    glm::vec2 preferredSize{-1, -1};
    /// How much of the spare room it takes, relative to its siblings.
    glm::vec2 flexibleSize{-1, -1};
    bool ignoreLayout = false;
};

/// The sizes a layout reads from an object.
struct LayoutSizes {
    glm::vec2 min{0, 0};
    glm::vec2 preferred{0, 0};
    glm::vec2 flexible{0, 0};
};

/// The largest size its layout sources ask for, then whatever its LayoutElement overrides.
LayoutSizes LayoutSizesOf(const Object& object);
/// The children that a layout arranges, in order: active ones that are not being destroyed and do
/// not ignore layout.
std::vector<Object*> LayoutChildren(const Object& parent);
/// Puts a child's rectangle at `rect` of its parent's space, anchored to the top left. Only what
/// changes is set, so a layout that stands still draws nothing.
void PlaceInParent(Object& child, Rect rect);
/// Sets an object's width and/or height (a negative one is left alone), whatever its anchors span.
void Resize(Object& object, glm::vec2 size);

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// Arranges the children of its object, and tells the layout above it the size it would like. A
/// ContentSizeFitter beside it sizes the object first.
class LayoutGroup : public Component, public LayoutController, public LayoutSource {
public:
    Padding padding;
    /// Where the children sit in spare room: 0 at the left or top, 0.5 in the middle, 1 at the right or
    /// bottom.
    glm::vec2 childAlignment{0, 0};

    void ApplyLayout() final;

protected:
    glm::vec2 PaddingSize() const { return {padding.left + padding.right, padding.top + padding.bottom}; }
    virtual void Arrange(Rect inner) = 0;
};

/// Children side by side (a row) or one under another (a column), `spacing` apart.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    /// Whether it sets its children's sizes from their layout sizes; if not, it only moves them.
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Whether the children share the spare room as if each were flexible.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    glm::vec2 PreferredSize() const override;

protected:
    explicit LinearLayoutGroup(int axis) : axis(axis) {}
    void Arrange(Rect inner) override;

private:
    struct Item {
        Object* object;
        LayoutSizes sizes; // with the sizes of the axes it does not control taken from the object
    };
    std::vector<Item> Items() const;
    bool Controls(int along) const { return along == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int along) const { return along == 0 ? childForceExpandWidth : childForceExpandHeight; }

    int axis; // 0 a row, 1 a column
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

/// Children in cells of one size, row by row from the top left.
class GridLayoutGroup final : public LayoutGroup {
public:
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    /// Cells in a row; 0 fits as many as the width holds.
    int columnCount = 0;

    /// The width it has (or that of its columns), and the height of the rows its children fill.
    glm::vec2 PreferredSize() const override;

protected:
    void Arrange(Rect inner) override;

private:
    int Columns(float innerWidth) const;
};

/// Sizes its object to the preferred size of its layout sources (a group, a label), across,
/// down, or both. The object's pivot stays where it is.
class ContentSizeFitter final : public Component, public LayoutController {
public:
    bool fitWidth = false;
    bool fitHeight = false;

    void ApplyLayout() override;
};

} // namespace Engine
