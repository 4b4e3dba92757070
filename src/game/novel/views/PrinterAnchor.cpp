/*
 * Multiplies the pivot, a fraction, by the rectangle's size and maps that point to the canvas; the
 * third component 1 makes the matrix's translation count.
 */
#include "game/novel/views/PrinterAnchor.h"

#include <glm/vec3.hpp>

namespace Verelta {

float PrinterAnchor::PositionY() {
    auto& transform = rectTransform();
    glm::vec2 pivot = transform.Pivot() * transform.Size();
    return (transform.LocalToCanvas() * glm::vec3(pivot, 1)).y;
}

} // namespace Verelta
