/*
 * Scrolls a content object inside its viewport by changing its anchored position, under a finger,
 * in a timed glide or by its own speed after a release. OnDrag moves the content as the finger
 * moves; Update measures the drag's speed, or advances a glide, or else hands over to Released.
 * Overshoot says how far a rectangle lies outside its limits, and the drag, the spring and the
 * clamp all build on it. Moves go through MoveTo, which raises onValueChanged. The velocity
 * gathered during a drag outlives it and carries the content on.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// How far content pulled `distance` past an edge shows: less and less, never past the view.
float Rubber(float distance, float view) {
    if (view <= 0) return 0;
    // In a view of 400, a pull of 100 gives 1 - 1 / 1.1375, about 0.12, and so shows as about 48
    // units.
    return (1 - 1 / (distance * 0.55f / view + 1)) * view;
}

/// A critically damped spring towards `goal`, about `seconds` long; updates `speed`.
float Spring(float position, float goal, float& speed, float seconds, float delta) {
    // The floor keeps an elasticity of 0 from dividing by zero.
    float omega = 2 / std::max(seconds, 1e-4f);
    float x = omega * delta;
    // The polynomial approximates exp(x); dividing by it keeps the decay between 0 and 1 however
    // long the frame is.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float offset = position - goal;
    float pull = (speed + omega * offset) * delta;
    speed = (speed - omega * pull) * decay;
    return goal + (offset + pull) * decay;
}

Rect Shifted(Rect rect, glm::vec2 shift) {
    return {rect.x + shift.x, rect.y + shift.y, rect.width, rect.height};
}

float EaseOutCubic(float t) {
    float rest = 1 - t;
    return 1 - rest * rest * rest;
}

} // namespace

Object& ScrollView::Viewport() const { return viewport ? *viewport : Owner(); }

RectTransform& ScrollView::ContentTransform() const {
    Require(static_cast<bool>(content), "{}: a scroll view needs a content to scroll", Path());
    // The content's rectangle in its parent is compared with the viewport's size, which makes
    // sense only for a direct child.
    Require(content->Parent() == &Viewport(), "{}: the content {} must be a child of the viewport {}", Path(),
            content->Path(), Viewport().Path());
    return content->Transform();
}

Rect ScrollView::ContentRect() const { return ContentTransform().RectInParent(); }

glm::vec2 ScrollView::ViewSize() const { return Viewport().Transform().Size(); }

// Content of 1000 in a view of 400 may have its near edge anywhere from -600 to 0: at 50 the move
// is -50, at -650 it is 50. Content of 300 with a pivot of 0.5 has a single resting place, 50.
glm::vec2 ScrollView::Overshoot(Rect rect) const {
    glm::vec2 view = ViewSize();
    glm::vec2 pivot = ContentTransform().Pivot();
    glm::vec2 at = rect.Min(), size = rect.Size();
    glm::vec2 move{0, 0};
    for (int along = 0; along < 2; ++along) {
        if (!Moves(along)) continue;
        // Content that does not fill the view rests where its pivot puts it.
        float low = size[along] > view[along] ? view[along] - size[along]
                                              : (view[along] - size[along]) * pivot[along];
        float high = size[along] > view[along] ? 0.0f : low;
        if (at[along] < low) move[along] = low - at[along];
        if (at[along] > high) move[along] = high - at[along];
    }
    return move;
}

glm::vec2 ScrollView::NormalizedPosition() const {
    Rect rect = ContentRect();
    glm::vec2 range = rect.Size() - ViewSize();
    glm::vec2 position{0, 0};
    for (int along = 0; along < 2; ++along)
        if (range[along] > 0) position[along] = -rect.Min()[along] / range[along];
    return position;
}

glm::vec2 ScrollView::AnchoredAt(glm::vec2 normalized) const {
    Rect rect = ContentRect();
    glm::vec2 view = ViewSize();
    glm::vec2 range = rect.Size() - view;
    glm::vec2 pivot = ContentTransform().Pivot();
    glm::vec2 anchored = ContentTransform().AnchoredPosition();
    for (int along = 0; along < 2; ++along) {
        if (!Moves(along)) continue;
        // With 600 units to scroll, 0.5 asks for an edge at -300; if the edge now stands at -100,
        // the anchored position changes by -200.
        float edge = range[along] > 0 ? -normalized[along] * range[along] : -range[along] * pivot[along];
        anchored[along] += edge - rect.Min()[along];
    }
    return anchored;
}

void ScrollView::MoveTo(glm::vec2 anchored) {
    auto& transform = ContentTransform();
    glm::vec2 now = transform.AnchoredPosition();
    // Rounding in the rectangle's arithmetic must not keep a content at rest moving by a hair.
    for (int along = 0; along < 2; ++along)
        if (std::abs(anchored[along] - now[along]) < 1e-3f) anchored[along] = now[along];
    // An exact comparison is enough, as an axis that barely differs was just given its present
    // value.
    if (anchored == now) return;
    transform.SetAnchoredPosition(anchored);
    onValueChanged(NormalizedPosition());
}

// The position is not clamped: beyond 0..1 the content lands past its edge, and Released brings it
// back in later updates.
void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    StopMovement();
    MoveTo(AnchoredAt(position));
}

void ScrollView::ScrollTo(glm::vec2 position, float seconds) {
    position = glm::clamp(position, glm::vec2(0, 0), glm::vec2(1, 1));
    // This return also keeps 0 out of glideSeconds, by which Update divides.
    if (seconds <= 0) return SetNormalizedPosition(position);
    velocity = {0, 0};
    gliding = true;
    glideFrom = NormalizedPosition();
    glideTo = position;
    glideSeconds = seconds;
    glideTime = 0;
}

void ScrollView::StopMovement() {
    velocity = {0, 0};
    gliding = false;
}

glm::vec2 ScrollView::ViewportPoint(glm::vec2 canvasPoint) const {
    return Viewport().Transform().CanvasToLocal(canvasPoint);
}

void ScrollView::OnPointerDown(PointerEvent&) {
    // A finger on gliding content holds it.
    velocity = {0, 0};
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    if (!IsActiveAndEnabled()) return;
    // OnDrag works from these fixed starting points, so the softening past an edge does not add up
    // from event to event.
    dragContent = lastPosition = ContentTransform().AnchoredPosition();
    dragPointer = ViewportPoint(event.position);
    StopMovement();
    dragging = true;
}

void ScrollView::OnDrag(PointerEvent& event) {
    if (!dragging) return;
    glm::vec2 moved = ViewportPoint(event.position) - dragPointer;
    glm::vec2 target = dragContent;
    for (int along = 0; along < 2; ++along)
        if (Moves(along)) target[along] += moved[along];
    // Measured where the finger would put the content, not where it is now.
    glm::vec2 overshoot = Overshoot(Shifted(ContentRect(), target - ContentTransform().AnchoredPosition()));
    glm::vec2 view = ViewSize();
    for (int along = 0; along < 2; ++along) {
        if (overshoot[along] == 0) continue;
        // First back to the edge, then out again by the softened distance: pulled 100 past the
        // left edge of a view of 400, the overshoot is -100 and the content ends about 48 past the
        // edge.
        target[along] += overshoot[along];
        if (movement == Movement::Elastic)
            target[along] -= std::copysign(Rubber(std::abs(overshoot[along]), view[along]), overshoot[along]);
    }
    MoveTo(target);
}

void ScrollView::OnEndDrag(PointerEvent&) {
    if (!dragging) return;
    // Cleared before the event, so that a glide started by a listener is what the next Update
    // follows.
    dragging = false;
    onDragEnded();
}

void ScrollView::Update() {
    auto delta = static_cast<float>(Time::UnscaledDelta());
    // A frame without time would divide by zero in the drag's speed, and ContentTransform insists
    // on a content.
    if (delta <= 0 || !content) return;
    glm::vec2 position = ContentTransform().AnchoredPosition();
    if (dragging) {
        glm::vec2 frameVelocity = (position - lastPosition) / delta;
        // At 60 frames a second each frame closes a sixth of the gap, so a finger that rests
        // before it lifts lets the speed die away. Frames of 0.1 s or more take the new speed
        // whole.
        velocity += (frameVelocity - velocity) * std::min(1.0f, delta * 10);
    } else if (gliding) {
        glideTime += delta;
        float t = std::min(1.0f, glideTime / glideSeconds);
        // The place is worked out afresh each frame, so a glide still arrives when the content
        // changes its size on the way.
        glm::vec2 normalized = glideFrom + (glideTo - glideFrom) * EaseOutCubic(t);
        if (t >= 1) {
            gliding = false;
            normalized = glideTo;
        }
        MoveTo(AnchoredAt(normalized));
    } else {
        Released(delta, position);
    }
    lastPosition = ContentTransform().AnchoredPosition();
}

void ScrollView::Released(float delta, glm::vec2 position) {
    glm::vec2 overshoot = Overshoot(ContentRect());
    glm::vec2 target = position;
    for (int along = 0; along < 2; ++along) {
        float& speed = velocity[along];
        if (!Moves(along)) {
            speed = 0;
        } else if (movement == Movement::Elastic && overshoot[along] != 0) {
            float goal = position[along] + overshoot[along];
            target[along] = Spring(position[along], goal, speed, elasticity, delta);
            // Ends the spring's ever slower approach exactly on the goal.
            if (std::abs(target[along] - goal) < 0.05f && std::abs(speed) < 2) {
                target[along] = goal;
                speed = 0;
            }
        } else if (inertia && speed != 0) {
            // The power makes the slowing independent of the frame rate: at 0.135, a speed of 1000
            // is about 967 after a sixtieth of a second and 135 after a whole one.
            speed *= std::pow(decelerationRate, delta);
            if (std::abs(speed) < 1) speed = 0;
            target[along] += speed * delta;
        } else {
            speed = 0;
        }
    }
    if (movement == Movement::Clamped) {
        // Tests the place about to be taken, so clamped content is not moved past its edge even
        // for one frame.
        glm::vec2 outside = Overshoot(Shifted(ContentRect(), target - position));
        for (int along = 0; along < 2; ++along)
            if (outside[along] != 0) {
                target[along] += outside[along];
                velocity[along] = 0;
            }
    }
    MoveTo(target);
}

void ScrollView::OnDisable() {
    // A drag cut short here raises no onDragEnded, since OnEndDrag then returns at once.
    dragging = false;
    StopMovement();
}

} // namespace Engine
