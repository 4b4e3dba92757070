#pragma once

#include "engine/host/Renderer.h"
#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace Engine {

/// A colour from "#RRGGBB" or "#RRGGBBAA"; raises on anything else.
glm::vec4 ColorFromHex(std::string_view hex);

/// Where and how a graphic draws this frame.
struct DrawContext {
    Renderer& renderer;
    glm::mat3 toCanvas; ///< from the graphic's rectangle (0,0 its top left) to canvas units
    glm::vec2 size;     ///< the rectangle's size
    float alpha;        ///< the product of the canvas groups above it

    /// Maps a point of the rectangle into canvas units.
    glm::vec2 Map(glm::vec2 local) const { return glm::vec2(toCanvas * glm::vec3(local, 1.0f)); }
};

/// Something drawn in its object's rectangle. Only graphics stop a touch, and only while they are
/// raycast targets.
class Graphic : public Component {
public:
    glm::vec4 Color() const { return color; }
    void SetColor(glm::vec4 value);
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { SetColor({color.r, color.g, color.b, alpha}); }

    /// A multiplier on the colour that controls set as they are pressed or disabled.
    glm::vec4 Tint() const { return tint; }
    void SetTint(glm::vec4 value);
    /// The colour as drawn: colour times tint.
    glm::vec4 DrawnColor() const { return color * tint; }

    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    virtual void Draw(DrawContext& context) = 0;
    /// Whether a point of its rectangle (0,0 its top left) takes a touch.
    virtual bool Catches(glm::vec2 local, glm::vec2 size) const {
        return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
    }

protected:
    /// Something about how it looks changed.
    void Changed();

private:
    glm::vec4 color{1, 1, 1, 1};
    glm::vec4 tint{1, 1, 1, 1};
    bool raycastTarget = true;
};

/// The root of an interface layer. Layers draw in sort order, the lowest first; a disabled canvas
/// neither draws nor takes touches, while its components run on.
class Canvas : public Component {
public:
    explicit Canvas(int sortOrder = 0) : sortOrder(sortOrder) {}
    int SortOrder() const { return sortOrder; }

private:
    int sortOrder;
};

/// Fades and locks a subtree. Alpha, interactable and blocks-touches are independent.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// Clips what its descendants draw, and where they take touches, to its rectangle.
class RectMask : public Component {};

} // namespace Engine
