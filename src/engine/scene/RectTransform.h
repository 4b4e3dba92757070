#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Object;

/// An axis-aligned rectangle in interface units, y growing downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

/// Where an object's rectangle lies within its parent's: anchors as fractions of the parent
/// (0,0 top left, 1,1 bottom right), a pivot as a fraction of its own rectangle, an offset of the
/// pivot from the anchor point, and a size added to the span of the anchors. Scale and rotation turn
/// about the pivot. Every setter marks the frame for drawing.
class RectTransform {
public:
    explicit RectTransform(Object& owner) : owner(owner) {}

    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    glm::vec3 LocalScale() const { return localScale; }
    float Rotation() const { return rotation; }

    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetAnchoredPosition(glm::vec2 value);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition.y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition.x, y}); }
    void SetSizeDelta(glm::vec2 value);
    void SetLocalScale(glm::vec3 value);
    void SetRotation(float degrees);
    /// Stretches over the whole parent, with the given insets (left, top, right, bottom).
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    /// Its rectangle in the parent's space (before its own scale and rotation).
    Rect RectInParent() const;
    /// The same, given the parent's size (saves walking up the hierarchy).
    Rect RectIn(glm::vec2 parentSize) const;
    /// From its rectangle's space into its parent's, given the parent's size.
    glm::mat3 LocalMatrix(glm::vec2 parentSize) const;
    /// Its size in units.
    glm::vec2 Size() const { return RectInParent().Size(); }
    /// Sets the size, whatever the anchors span.
    void SetSize(glm::vec2 size);

    /// Maps a point of its own rectangle's space (0,0 its top left) into canvas space.
    glm::mat3 LocalToCanvas() const;
    glm::vec2 CanvasToLocal(glm::vec2 point) const;
    /// Its rectangle's centre in canvas space.
    glm::vec2 CanvasCenter() const;

    Object& Owner() const { return owner; }

private:
    void Changed();

    Object& owner;
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    glm::vec3 localScale{1, 1, 1};
    float rotation = 0;
};

} // namespace Engine
