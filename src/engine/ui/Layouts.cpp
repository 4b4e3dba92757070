/*
 * Measures what objects ask for and places children in rows, columns or grids. Sizes travel
 * upwards: LayoutSizesOf reads an object's sources, and since a group is itself a source,
 * measuring an outer group reaches into nested ones. Rectangles travel downwards:
 * LayoutGroup::ApplyLayout fits its own object, then hands the space inside the padding to
 * Arrange, which places children through PlaceInParent. Measuring and arranging use the same child
 * list and the same arithmetic, so a change to one must be matched in the other. No sizes are
 * cached here; they are worked out again on each call.
 */
#include "engine/ui/Layouts.h"
#include "engine/ui/Roles.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Looks at the ancestors too, so a child counts as going away as soon as a parent above it is
// being destroyed.
bool Doomed(const Object& object) {
    for (const Object* at = &object; at; at = at->Parent())
        if (at->IsDestroying()) return true;
    return false;
}

// Zero counts as given: {-1, 0} over {80, 30} yields {80, 0}.
glm::vec2 Override(glm::vec2 read, glm::vec2 given) {
    return {given.x >= 0 ? given.x : read.x, given.y >= 0 ? given.y : read.y};
}

} // namespace

LayoutSizes LayoutSizesOf(const Object& object) {
    LayoutSizes sizes;
    // Disabled sources are skipped. The maximum is taken per axis, so width and height may come
    // from different components.
    for (auto& component : object.Components())
        if (auto* source = AsRole<LayoutSource>(*component); source && component->Enabled())
            sizes.preferred = glm::max(sizes.preferred, source->PreferredSize());
    if (auto* element = FindRole<LayoutElement>(object); element && element->Enabled()) {
        sizes.min = Override(sizes.min, element->minSize);
        sizes.preferred = Override(sizes.preferred, element->preferredSize);
        sizes.flexible = Override(sizes.flexible, element->flexibleSize);
    }
    // Done after the overrides, so preferred is at least min whatever the element says.
    // LinearLayoutGroup::Arrange relies on this when it goes from min towards preferred.
    sizes.preferred = glm::max(sizes.preferred, sizes.min);
    return sizes;
}

std::vector<Object*> LayoutChildren(const Object& parent) {
    std::vector<Object*> children;
    for (auto& child : parent.Children()) {
        if (!child->ActiveSelf() || Doomed(*child)) continue;
        if (auto* element = FindRole<LayoutElement>(*child);
            element && element->Enabled() && element->ignoreLayout)
            continue;
        children.push_back(child.get());
    }
    return children;
}

void PlaceInParent(Object& child, Rect rect) {
    auto& transform = child.Transform();
    if (transform.AnchorMin() != glm::vec2(0, 0) || transform.AnchorMax() != glm::vec2(0, 0))
        transform.SetAnchors({0, 0}, {0, 0});
    // With both anchors at one point the span is zero, so the size delta is the size itself.
    transform.SetSizeDelta(rect.Size());
    // The anchored position is where the pivot lies, not the corner: a rectangle at x 10, 100
    // wide, with its pivot at 0.5 is set to 60.
    transform.SetAnchoredPosition(rect.Min() + rect.Size() * transform.Pivot());
}

void Resize(Object& object, glm::vec2 size) {
    auto& transform = object.Transform();
    glm::vec2 parentSize =
        object.Parent() ? object.Parent()->Transform().Size() : object.GetWorld().CanvasSize();
    // The size delta is worked out afresh from the anchors' span, so the same size writes the same
    // delta every frame.
    glm::vec2 span = parentSize * (transform.AnchorMax() - transform.AnchorMin());
    // Starts from the current delta, so an axis passed as negative keeps its value. For a parent
    // 400 wide and anchors spanning all of it, a width of 300 becomes a delta of -100.
    glm::vec2 delta = transform.SizeDelta();
    if (size.x >= 0) delta.x = size.x - span.x;
    if (size.y >= 0) delta.y = size.y - span.y;
    transform.SetSizeDelta(delta);
}

void LayoutGroup::ApplyLayout() {
    // Sized first, so that the children are placed in this frame's rectangle.
    if (auto* fitter = FindRole<ContentSizeFitter>(Owner()); fitter && fitter->Enabled())
        fitter->ApplyLayout();
    glm::vec2 size = Transform().Size();
    Arrange({padding.left, padding.top, size.x - padding.left - padding.right,
             size.y - padding.top - padding.bottom});
}

std::vector<LinearLayoutGroup::Item> LinearLayoutGroup::Items() const {
    std::vector<Item> items;
    for (Object* child : LayoutChildren(Owner())) {
        Item item{child, LayoutSizesOf(*child)};
        glm::vec2 own = child->Transform().Size();
        for (int along = 0; along < 2; ++along) {
            if (!Controls(along)) {
                // An axis the group does not control takes the child's present size as both min
                // and preferred, so its slot cannot be squeezed below that size.
                item.sizes.min[along] = item.sizes.preferred[along] = own[along];
                item.sizes.flexible[along] = 0;
            }
            // Comes after the zero above, so force-expand also widens the slot of an uncontrolled
            // child. The child keeps its size and is aligned inside that slot.
            if (Expands(along)) item.sizes.flexible[along] = std::max(item.sizes.flexible[along], 1.0f);
        }
        items.push_back(item);
    }
    return items;
}

glm::vec2 LinearLayoutGroup::PreferredSize() const {
    auto items = Items();
    glm::vec2 size{0, 0};
    for (auto& item : items) {
        // Lengths add up along the axis, while across it the largest child decides.
        size[axis] += item.sizes.preferred[axis];
        size[1 - axis] = std::max(size[1 - axis], item.sizes.preferred[1 - axis]);
    }
    if (items.size() > 1) size[axis] += spacing * static_cast<float>(items.size() - 1);
    return size + PaddingSize();
}

void LinearLayoutGroup::Arrange(Rect inner) {
    auto items = Items();
    if (items.empty()) return;
    const int cross = 1 - axis;
    // Padding wider than the object would make the inner size negative; it is treated as no room.
    glm::vec2 innerSize = glm::max(inner.Size(), glm::vec2(0, 0));
    // The gaps are counted in both totals, so spacing never shrinks. The subtraction needs the
    // early return for an empty list.
    float gaps = spacing * static_cast<float>(items.size() - 1);
    float totalMin = gaps, totalPreferred = gaps, totalFlexible = 0;
    for (auto& item : items) {
        totalMin += item.sizes.min[axis];
        totalPreferred += item.sizes.preferred[axis];
        totalFlexible += item.sizes.flexible[axis];
    }
    // Two children with min 50 and preferred 100 in 150 units without spacing: (150 - 100) / (200
    // - 100) = 0.5, so both get 75. In 260 units, with flexible 1 and 2, the spare 60 is split as
    // 20 and 40.
    float available = innerSize[axis];
    // Short of room, each child gives up the same share of what it would like above its minimum;
    // with room to spare, the flexible ones share it.
    float towardsPreferred =
        totalPreferred > totalMin
            ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
            : 1.0f;
    float perFlexible = totalFlexible > 0 ? std::max(0.0f, available - totalPreferred) / totalFlexible : 0.0f;

    std::vector<float> slots;
    float used = gaps;
    for (auto& item : items) {
        float slot = item.sizes.min[axis] +
                     (item.sizes.preferred[axis] - item.sizes.min[axis]) * towardsPreferred +
                     item.sizes.flexible[axis] * perFlexible;
        slots.push_back(slot);
        used += slot;
    }

    glm::vec2 origin = inner.Min();
    // Once flexible children have taken the spare room nothing is left to align. If even the
    // minimums do not fit, the difference is negative and the row overflows: past the end at
    // alignment 0, on both sides at 0.5.
    float at = origin[axis] + (available - used) * childAlignment[axis];
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        glm::vec2 own = item.object->Transform().Size();
        glm::vec2 size, position;
        size[axis] = Controls(axis) ? slots[i] : own[axis];
        position[axis] = at + (slots[i] - size[axis]) * childAlignment[axis];
        if (Controls(cross)) {
            // Across the axis a flexible child fills the group, others take their preferred size.
            // Both are capped at the inner size, but the minimum wins over the cap.
            float fill = item.sizes.flexible[cross] > 0 ? innerSize[cross] : item.sizes.preferred[cross];
            size[cross] = std::max(item.sizes.min[cross], std::min(fill, innerSize[cross]));
        } else {
            size[cross] = own[cross];
        }
        position[cross] = origin[cross] + (innerSize[cross] - size[cross]) * childAlignment[cross];
        PlaceInParent(*item.object, {position.x, position.y, size.x, size.y});
        at += slots[i] + spacing;
    }
}

// Returns at least 1, since the callers divide by it. N cells have N - 1 gaps, so one spacing is
// added before dividing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3.
int GridLayoutGroup::Columns(float innerWidth) const {
    Require(cellSize.x >= 0 && cellSize.y >= 0, "{}: a grid's cells cannot be {}x{}", Path(), cellSize.x,
            cellSize.y);
    if (columnCount > 0) return columnCount;
    float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x) / step)));
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    int count = static_cast<int>(LayoutChildren(Owner()).size());
    float width = Transform().Size().x;
    int columns = Columns(width - padding.left - padding.right);
    if (columnCount > 0) {
        // Fewer children than columns narrow the grid to the cells used; an empty grid still asks
        // for the width of one cell.
        int used = std::min(columns, std::max(count, 1));
        width = padding.left + padding.right + static_cast<float>(used) * cellSize.x +
                static_cast<float>(used - 1) * spacing.x;
    }
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0.
    int rows = (count + columns - 1) / columns;
    float height =
        rows > 0 ? static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y : 0;
    return {width, height + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange(Rect inner) {
    auto children = LayoutChildren(Owner());
    if (children.empty()) return;
    int count = static_cast<int>(children.size());
    int columns = Columns(inner.width);
    int rows = (count + columns - 1) / columns;
    int used = std::min(columns, count);
    glm::vec2 block{static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x,
                    static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    // The block is aligned as a whole, so an incomplete last row starts at the block's left edge.
    glm::vec2 origin = inner.Min() + (inner.Size() - block) * childAlignment;
    for (int i = 0; i < count; ++i) {
        glm::vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        glm::vec2 position = origin + cell * (cellSize + spacing);
        PlaceInParent(*children[static_cast<std::size_t>(i)],
                      {position.x, position.y, cellSize.x, cellSize.y});
    }
}

void ContentSizeFitter::ApplyLayout() {
    if (!fitWidth && !fitHeight) return;
    glm::vec2 preferred = LayoutSizesOf(Owner()).preferred;
    // Resize leaves an axis alone when it gets -1, which is how a fitter for one direction keeps
    // the other.
    Resize(Owner(), {fitWidth ? preferred.x : -1, fitHeight ? preferred.y : -1});
}

} // namespace Engine
