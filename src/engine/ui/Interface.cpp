/*
 * Walks the object trees of the loaded scenes to lay out, draw and hit-test their canvases, and
 * turns pointer positions into handler calls. Drawing and hit-testing share one kind of descent:
 * an object's matrix and size come from its parent's, and an inactive object or a canvas turned
 * off ends its branch. Hit-testing goes in the reverse of drawing order, so what is drawn last
 * catches first. A pointer stays in the map from its press to its release or cancel, and what it
 * stored at the press decides who gets the later calls.
 */
#include "engine/ui/Interface.h"

#include "engine/base/Log.h"
#include "engine/ui/Roles.h"

#include <algorithm>
#include <glm/matrix.hpp>

namespace Engine {
namespace {

// An object without a canvas does not count as off, so this can be asked of each object on a path.
bool CanvasOff(const Object& object) {
    auto* canvas = FindRole<Canvas>(object);
    return canvas && !canvas->Enabled();
}

/// Nothing of the object is drawn: it or a parent is a canvas turned off or a group faded out.
bool OutOfView(const Object& object) {
    // Each group's alpha is tested by itself, not the product: two nested groups at 0.1 leave the
    // object in view, while one at 0 hides everything below it.
    for (const Object* at = &object; at; at = at->Parent()) {
        if (CanvasOff(*at)) return true;
        if (auto* group = FindRole<CanvasGroup>(*at); group && group->Enabled() && group->Alpha() <= 0)
            return true;
    }
    return false;
}

// The upright box around the four mapped corners. A 100 by 100 rectangle turned by 45 degrees
// gives a box about 141 on a side.
Rect Bounds(const glm::mat3& toCanvas, glm::vec2 size) {
    glm::vec2 points[4] = {
        glm::vec2(toCanvas * glm::vec3(0, 0, 1)), glm::vec2(toCanvas * glm::vec3(size.x, 0, 1)),
        glm::vec2(toCanvas * glm::vec3(size, 1)), glm::vec2(toCanvas * glm::vec3(0, size.y, 1))};
    glm::vec2 min = points[0], max = points[0];
    for (auto& p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void DrawTree(Object& object, Renderer& renderer, const glm::mat3& parentMatrix, glm::vec2 parentSize,
              float alpha) {
    if (!object.ActiveSelf() || CanvasOff(object)) return;
    if (auto* group = FindRole<CanvasGroup>(object); group && group->Enabled()) alpha *= group->Alpha();
    // Alpha is only multiplied on the way down, so once it is 0 no child could show and the whole
    // branch is skipped.
    if (alpha <= 0) return;
    auto& transform = object.Transform();
    glm::vec2 size = transform.RectIn(parentSize).Size();
    glm::mat3 matrix = parentMatrix * transform.LocalMatrix(parentSize);
    DrawContext context{renderer, matrix, size, alpha};
    for (auto& component : object.Components())
        if (auto* graphic = AsRole<Graphic>(*component); graphic && graphic->Enabled()) {
            // Caught for each graphic, so that one that raises loses only its own picture: the
            // remaining components, the children and the clip's pop below still run.
            try {
                graphic->Draw(context);
            } catch (...) {
                Log::Error("Drawing {} raised: {}", object.Path(), CurrentExceptionText());
            }
        }
    bool masked = false;
    // The clip is pushed after the object's own graphics are drawn, so it cuts only the children.
    if (auto* mask = FindRole<RectMask>(object); mask && mask->Enabled()) {
        renderer.PushClip(Bounds(matrix, size));
        masked = true;
    }
    for (auto& child : object.Children())
        DrawTree(*child, renderer, matrix, size, alpha);
    if (masked) renderer.PopClip();
}

struct Hit {
    Graphic* graphic = nullptr;
};

// Walks children from the top-most (last drawn) down; returns true once something caught the point.
bool HitTree(Object& object, glm::vec2 point, const glm::mat3& parentMatrix, glm::vec2 parentSize,
             bool blocks, Hit& hit) {
    if (!object.ActiveSelf() || CanvasOff(object)) return false;
    // The flag is only ever turned off on the way down: a blocking group inside one that does not
    // block cannot turn it on again.
    if (auto* group = FindRole<CanvasGroup>(object); group && group->Enabled() && !group->BlocksRaycasts())
        blocks = false;
    auto& transform = object.Transform();
    glm::vec2 size = transform.RectIn(parentSize).Size();
    glm::mat3 matrix = parentMatrix * transform.LocalMatrix(parentSize);
    // The point is taken back into the object's own space, where its rectangle runs from 0, 0 to
    // its size, so turned and scaled objects need no special case.
    glm::mat3 inverse = glm::inverse(matrix);
    glm::vec2 local = glm::vec2(inverse * glm::vec3(point, 1));
    if (auto* mask = FindRole<RectMask>(object); mask && mask->Enabled()) {
        if (local.x < 0 || local.y < 0 || local.x > size.x || local.y > size.y) return false;
    }
    auto& children = object.Children();
    // Children are drawn over their parent's graphics, so they are asked first, the last one
    // foremost.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (HitTree(**child, point, matrix, size, blocks, hit)) return true;
    if (!blocks) return false;
    auto& components = object.Components();
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        auto* graphic = AsRole<Graphic>(**component);
        if (graphic && graphic->Enabled() && graphic->RaycastTarget() && graphic->Catches(local, size)) {
            hit.graphic = graphic;
            return true;
        }
    }
    return false;
}

// An object's own controllers run before its children's, so a child's layout already sees the size
// its parent gave it. Canvases turned off are laid out too; only inactive objects are left out.
void LayoutTree(Object& object) {
    if (!object.ActiveSelf()) return;
    // An index checked against the current size stays valid if ApplyLayout adds a component, where
    // an iterator might not.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        auto& component = object.Components()[i];
        if (auto* layout = AsRole<LayoutController>(*component); layout && component->Enabled()) {
            try {
                layout->ApplyLayout();
            } catch (...) {
                Log::Error("Laying out {} raised: {}", object.Path(), CurrentExceptionText());
            }
        }
    }
    for (auto& child : object.Children())
        LayoutTree(*child);
}

} // namespace

Interface::Interface(World& world) : world(world) { world.SetOutOfView(OutOfView); }

Interface::~Interface() { world.SetOutOfView({}); }

// A canvas with another one anywhere above it is reached by that one's walk; listing it here as
// well would draw it twice.
std::vector<Object*> Interface::RootCanvases() const {
    std::vector<Object*> roots;
    for (auto* canvas : world.FindAll<Canvas>()) {
        bool nested = false;
        for (Object* at = canvas->Owner().Parent(); at && !nested; at = at->Parent())
            nested = FindRole<Canvas>(*at) != nullptr;
        if (!nested) roots.push_back(&canvas->Owner());
    }
    // Equal sort orders keep hierarchy order.
    std::vector<std::pair<std::pair<int, std::size_t>, Object*>> keyed;
    for (std::size_t i = 0; i < roots.size(); ++i)
        keyed.push_back({{roots[i]->Get<Canvas>()->SortOrder(), i}, roots[i]});
    // The index in the key settles ties, which std::sort alone would not keep in order: sort
    // orders 1, 0, 1 become the keys (1,0), (0,1), (1,2) and come out as the second, first and
    // third canvas.
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        roots[i] = keyed[i].second;
    return roots;
}

void Interface::Layout() {
    for (auto& scene : world.Scenes())
        LayoutTree(scene->Root());
}

namespace {
// The matrix and size of an object's parent, from the canvas down.
std::pair<glm::mat3, glm::vec2> ParentFrame(const Object& object, glm::vec2 canvasSize) {
    const Object* parent = object.Parent();
    if (!parent) return {glm::mat3(1.0f), canvasSize};
    return {parent->Transform().LocalToCanvas(), parent->Transform().Size()};
}
} // namespace

void Interface::Draw(Renderer& renderer, glm::vec4 clearColor) {
    renderer.Begin(world.CanvasSize(), clearColor);
    for (Object* root : RootCanvases()) {
        auto [matrix, size] = ParentFrame(*root, world.CanvasSize());
        float alpha = 1;
        // DrawTree starts at the canvas and never visits the objects above it, so their groups'
        // fading is multiplied in here. HitTest does the same for groups that do not block.
        for (Object* at = root->Parent(); at; at = at->Parent())
            if (auto* group = FindRole<CanvasGroup>(*at); group && group->Enabled()) alpha *= group->Alpha();
        DrawTree(*root, renderer, matrix, size, alpha);
    }
}

Graphic* Interface::HitTest(glm::vec2 point) const {
    auto roots = RootCanvases();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        auto [matrix, size] = ParentFrame(**root, world.CanvasSize());
        bool blocks = true;
        for (Object* at = (*root)->Parent(); at; at = at->Parent())
            if (auto* group = FindRole<CanvasGroup>(*at);
                group && group->Enabled() && !group->BlocksRaycasts())
                blocks = false;
        Hit hit;
        if (HitTree(**root, point, matrix, size, blocks, hit)) return hit.graphic;
    }
    return nullptr;
}

bool Interface::Reaches(const Object& target, glm::vec2 point) const {
    Graphic* hit = HitTest(point);
    // Climbs from the graphic that was hit, so a hit on a child counts for its parents, while
    // something else lying on top makes the answer false.
    for (const Object* at = hit ? &hit->Owner() : nullptr; at; at = at->Parent())
        if (at == &target) return true;
    return false;
}

void Interface::Hover(Pointer& pointer, Object* hit) {
    Object* entered = HandlerObject<IPointerEnterHandler>(hit);
    // Moving between parts that lead to the same handler object sends neither exit nor enter.
    if (pointer.hovered.Get() == entered) return;
    if (auto* exit = FindHandler<IPointerExitHandler>(pointer.hovered.Get()))
        exit->OnPointerExit(pointer.event);
    pointer.hovered = entered;
    if (auto* enter = FindHandler<IPointerEnterHandler>(entered)) enter->OnPointerEnter(pointer.event);
}

void Interface::PointerDown(int pointerId, glm::vec2 point) {
    // Brings the rectangles up to date, so that the hit test sees what changed since the last
    // frame.
    Layout();
    auto& pointer = pointers[pointerId];
    pointer = Pointer{};
    pointer.event.pointerId = pointerId;
    pointer.event.position = pointer.event.pressPosition = point;
    Graphic* hit = HitTest(point);
    Object* hitObject = hit ? &hit->Owner() : nullptr;
    World::Guard("Pointer down", [&] {
        Hover(pointer, hitObject);
        Object* down = HandlerObject<IPointerDownHandler>(hitObject);
        pointer.clickable = HandlerObject<IPointerClickHandler>(hitObject);
        // An object that handles only clicks still counts as pressed, and so becomes the selected
        // one.
        pointer.pressed = down ? down : pointer.clickable.Get();
        pointer.dragged = HandlerObject<IDragHandler>(hitObject);
        if (pointer.pressed) selected = pointer.pressed;
        if (auto* handler = FindHandler<IPointerDownHandler>(hitObject))
            handler->OnPointerDown(pointer.event);
    });
}

void Interface::PointerMove(int pointerId, glm::vec2 point) {
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    auto& pointer = found->second;
    pointer.event.delta = point - pointer.event.position;
    pointer.event.position = point;
    World::Guard("Pointer move", [&] {
        // The distance is taken straight from the press, not along the path. Pressed at (100,
        // 100), a move to (110, 100) is 10 units and starts nothing; going on to (112, 112) makes
        // about 17 and starts the drag.
        if (!pointer.event.dragging && pointer.dragged &&
            glm::length(point - pointer.event.pressPosition) >= DragThreshold) {
            pointer.event.dragging = true;
            // A drag taken by another handler ends the press: no click follows.
            if (pointer.pressed.Get() != pointer.dragged.Get()) {
                if (auto* up = FindHandler<IPointerUpHandler>(pointer.pressed.Get()))
                    up->OnPointerUp(pointer.event);
                // With these cleared, PointerUp sends no second release and finds no click to
                // match. When one object takes both press and drag they stay, and a click may
                // still follow.
                pointer.pressed = nullptr;
                pointer.clickable = nullptr;
            }
            if (auto* begin = FindHandler<IBeginDragHandler>(pointer.dragged.Get()))
                begin->OnBeginDrag(pointer.event);
        }
        // The move that begins a drag also delivers its first OnDrag.
        if (pointer.event.dragging)
            if (auto* drag = FindHandler<IDragHandler>(pointer.dragged.Get())) drag->OnDrag(pointer.event);
    });
}

void Interface::PointerUp(int pointerId, glm::vec2 point) {
    auto found = pointers.find(pointerId);
    if (found == pointers.end()) return;
    // Copied and erased before any handler runs, so a handler that counts touches or cancels
    // pointers no longer finds this one.
    Pointer pointer = found->second;
    pointers.erase(found);
    pointer.event.delta = point - pointer.event.position;
    pointer.event.position = point;
    Layout();
    Graphic* hit = HitTest(point);
    Object* hitObject = hit ? &hit->Owner() : nullptr;
    World::Guard("Pointer up", [&] {
        if (auto* up = FindHandler<IPointerUpHandler>(pointer.pressed.Get())) up->OnPointerUp(pointer.event);
        Object* clickable = HandlerObject<IPointerClickHandler>(hitObject);
        // A click needs the press and the release to lead to the same object; the null check keeps
        // two misses from matching each other.
        if (clickable && clickable == pointer.clickable.Get())
            if (auto* click = FindHandler<IPointerClickHandler>(clickable))
                click->OnPointerClick(pointer.event);
        if (pointer.event.dragging)
            if (auto* end = FindHandler<IEndDragHandler>(pointer.dragged.Get()))
                end->OnEndDrag(pointer.event);
        if (auto* exit = FindHandler<IPointerExitHandler>(pointer.hovered.Get()))
            exit->OnPointerExit(pointer.event);
    });
}

void Interface::CancelPointers() {
    // The map is emptied first, so handlers see no touches. A moved-from map has no promised
    // content, hence the clear.
    auto held = std::move(pointers);
    pointers.clear();
    for (auto& [id, pointer] : held) {
        World::Guard("Pointer cancel", [&] {
            if (auto* up = FindHandler<IPointerUpHandler>(pointer.pressed.Get()))
                up->OnPointerUp(pointer.event);
            if (pointer.event.dragging)
                if (auto* end = FindHandler<IEndDragHandler>(pointer.dragged.Get()))
                    end->OnEndDrag(pointer.event);
        });
    }
}

} // namespace Engine
