/*
 * Works out rectangles and matrices from anchors, pivot, offset and size on each call, with
 * nothing cached. Sizes resolve through the parents up to the root, which is measured against the
 * canvas, so a change high up reaches the descendants without any notice. Setters pass over equal
 * values and otherwise report their owner to World::MarkDirty.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/World.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace Engine {
namespace {

glm::mat3 Translate(glm::vec2 offset) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(offset, 1.0f);
    return m;
}

glm::mat3 RotateScale(float degrees, glm::vec2 scale) {
    float radians = degrees * glm::pi<float>() / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(1.0f);
    // The columns are the scaled axes after the turn: as y grows downwards, 90 degrees takes (1,
    // 0) to (0, 1), clockwise on screen.
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

} // namespace

void RectTransform::Changed() { owner.GetWorld().MarkDirty(owner); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (anchorMin == min && anchorMax == max) return;
    anchorMin = min;
    anchorMax = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 value) {
    if (pivot == value) return;
    pivot = value;
    Changed();
}
void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    if (anchoredPosition == value) return;
    anchoredPosition = value;
    Changed();
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
    if (sizeDelta == value) return;
    sizeDelta = value;
    Changed();
}
void RectTransform::SetLocalScale(glm::vec3 value) {
    if (localScale == value) return;
    localScale = value;
    Changed();
}
void RectTransform::SetRotation(float degrees) {
    if (rotation == degrees) return;
    rotation = degrees;
    Changed();
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    SetAnchors({0, 0}, {1, 1});
    SetPivot({0.5f, 0.5f});
    // In a parent 200 wide, insets of 10 left and 30 right give a size delta of -40 and an offset
    // of -10: width 160, from 10 to 170.
    SetSizeDelta({-(left + right), -(top + bottom)});
    SetAnchoredPosition({(left - right) / 2, (top - bottom) / 2});
}

Rect RectTransform::RectInParent() const {
    return RectIn(owner.Parent() ? owner.Parent()->Transform().Size() : owner.GetWorld().CanvasSize());
}

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
    glm::vec2 spanMin = parentSize * anchorMin;
    glm::vec2 spanMax = parentSize * anchorMax;
    glm::vec2 size = spanMax - spanMin + sizeDelta;
    // For a parent 400 wide, anchors 0.25 and 0.75, size delta 20, pivot 0.5 and offset 10, the
    // width is 220, the pivot point 210 and the left edge 100.
    glm::vec2 pivotPoint = spanMin + (spanMax - spanMin) * pivot + anchoredPosition;
    glm::vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::SetSize(glm::vec2 size) {
    glm::vec2 parentSize =
        owner.Parent() ? owner.Parent()->Transform().Size() : owner.GetWorld().CanvasSize();
    // Solves RectIn for the size delta: 300 wide in a parent of 400 with anchors 0 and 1 stores
    // -100.
    SetSizeDelta(size - parentSize * (anchorMax - anchorMin));
}

glm::mat3 RectTransform::LocalMatrix(glm::vec2 parentSize) const {
    Rect rect = RectIn(parentSize);
    glm::vec2 pivotOffset = rect.Size() * pivot;
    // Read from the right: the pivot goes to the origin, the rectangle is scaled and turned there,
    // then the pivot lands at its place in the parent.
    return Translate(rect.Min() + pivotOffset) * RotateScale(rotation, glm::vec2(localScale)) *
           Translate(-pivotOffset);
}

glm::mat3 RectTransform::LocalToCanvas() const {
    glm::mat3 local =
        LocalMatrix(owner.Parent() ? owner.Parent()->Transform().Size() : owner.GetWorld().CanvasSize());
    return owner.Parent() ? owner.Parent()->Transform().LocalToCanvas() * local : local;
}

glm::vec2 RectTransform::CanvasToLocal(glm::vec2 point) const {
    // Needs a non-zero x and y scale on the object and its ancestors, or there is no inverse.
    glm::mat3 inverse = glm::inverse(LocalToCanvas());
    return glm::vec2(inverse * glm::vec3(point, 1.0f));
}

glm::vec2 RectTransform::CanvasCenter() const {
    return glm::vec2(LocalToCanvas() * glm::vec3(Size() / 2.0f, 1.0f));
}

} // namespace Engine
