#pragma once

#include "engine/ui/Events.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A window onto a larger content that a finger drags across and down. The viewport shows the
/// content (a RectMask on it clips what lies outside) and, with a graphic that takes touches, lets
/// a drag start anywhere in it; the content is a child of the viewport. A tap on a control in the
/// content still reaches the control: the press ends only once the finger has moved far enough to
/// drag. Motion runs on unscaled time, so a paused game still scrolls.
class ScrollView : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class Movement {
        Clamped, ///< the content stops at its edges
        Elastic, ///< the content can be pulled past its edges and springs back
    };

    Ref<Object> content;
    /// The visible window; its own object when empty.
    Ref<Object> viewport;
    bool horizontal = true;
    bool vertical = true;
    Movement movement = Movement::Elastic;
    /// Seconds, about, that an overscroll takes to spring back.
    float elasticity = 0.1f;
    /// Whether the content glides on after a release.
    bool inertia = true;
    /// The part of its speed that gliding content keeps after a second.
    float decelerationRate = 0.135f;

    /// The normalized position, whenever the content moves.
    Event<glm::vec2> onValueChanged;
    Event<> onDragEnded;

    Object& Viewport() const;
    /// Where the content stands, per axis: 0 shows its left or top edge, 1 its right or bottom one;
    /// below 0 or above 1 while pulled past an edge. 0 on an axis that the content does not overfill.
    glm::vec2 NormalizedPosition() const;
    /// Moves the content at once, and stops it.
    void SetNormalizedPosition(glm::vec2 position);
    /// Glides the content to a normalized position (clamped to 0..1), easing out, over `seconds`.
    void ScrollTo(glm::vec2 position, float seconds);
    /// Units a second that the content moves, along each axis.
    glm::vec2 Velocity() const { return velocity; }
    void StopMovement();
    bool IsDragging() const { return dragging; }
    bool IsGliding() const { return gliding; }

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    RectTransform& ContentTransform() const;
    Rect ContentRect() const;
    glm::vec2 ViewSize() const;
    /// The move that brings the content within its edges (zero when it is).
    glm::vec2 Overshoot(Rect rect) const;
    glm::vec2 AnchoredAt(glm::vec2 normalized) const;
    bool Moves(int along) const { return along == 0 ? horizontal : vertical; }
    void MoveTo(glm::vec2 anchored);
    glm::vec2 ViewportPoint(glm::vec2 canvasPoint) const;
    void Released(float delta, glm::vec2 position);

    void Update() override;
    void OnDisable() override;

    glm::vec2 velocity{0, 0};
    bool dragging = false;
    glm::vec2 dragPointer{0, 0};
    glm::vec2 dragContent{0, 0};
    glm::vec2 lastPosition{0, 0};
    bool gliding = false;
    glm::vec2 glideFrom{0, 0};
    glm::vec2 glideTo{0, 0};
    float glideSeconds = 0;
    float glideTime = 0;
};

} // namespace Engine
