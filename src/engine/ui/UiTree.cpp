// UiTree: the layout pass and the hit test.
#include "engine/ui/UiTree.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasList.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace eng {

namespace {

// Flattens the canvases' object trees into one list of nodes with screen rectangles, and answers
// lookups and hit tests from it. build empties the list and visits each canvas in the order given;
// visit places an object from its parent's rectangle and scale, records it, then goes on to its
// children. Parents therefore come before children, which serves as drawing order, and hitTest
// reads the list backwards to meet the topmost element first. Nodes hold plain pointers to objects
// and components, so they must not be used after those are destroyed.
template <class T>
T* activeComponent(const SceneObject& object) {
    T* c = object.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// The first of each UI part on an object, found in one pass over its components.
struct Parts {
    // Set for a disabled canvas too; only its presence matters here.
    bool canvas = false;
    RectLayout* layout = nullptr;
    UiImage* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
};

// True only when this component fills the slot. A filled slot refuses, so the first component of a
// type wins and a later one is ignored.
template <class T>
bool take(Component* component, T*& slot) {
    if (slot) return false;
    slot = dynamic_cast<T*>(component);
    return slot != nullptr;
}

Parts partsOf(const SceneObject& object) {
    Parts parts;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        if (take(c, parts.layout) || take(c, parts.image) || take(c, parts.text) || take(c, parts.button))
            continue;
        if (!parts.canvas && dynamic_cast<Canvas*>(c)) parts.canvas = true;
    }
    return parts;
}

// Applied to the first component found: if that one is disabled the result is null, even when a
// second, enabled one follows.
template <class T>
T* ifEnabled(T* component) {
    return component && component->enabled() ? component : nullptr;
}

// The child's rectangle. Layout runs with y up; screen rectangles are y down.
// A button's rect widened, about its centre, to its smallest touch area.
ScreenRect touchRect(const ScreenRect& rect, const Button* button, float pixelScale) {
    if (!button || button->minTouchDp <= 0.0f) return rect;
    const float side = button->minTouchDp * Button::kUnitsPerDp * pixelScale;
    // Each axis grows on its own: with a side of 96, a 200 by 40 button gets a touch area of 200
    // by 96.
    const glm::vec2 half = glm::max(rect.size(), glm::vec2(side)) * 0.5f;
    return {rect.center() - half, rect.center() + half};
}

ScreenRect placeRect(const RectLayout& layout, const ScreenRect& parent, float scale,
                     glm::vec2 localScale) {
    const glm::vec2 parentSize = parent.size();
    // Anchor corners in y-up pixels measured from the parent's bottom-left.
    glm::vec2 a0 = layout.anchorMin * parentSize;
    glm::vec2 a1 = layout.anchorMax * parentSize;
    // Anchors that lie apart stretch the size with the parent, and sizeDelta is added to that.
    // Anchors at 0 and 1 in a parent 400 wide, with a sizeDelta of -20 at scale 2, give 360.
    glm::vec2 size = a1 - a0 + layout.sizeDelta * scale;
    glm::vec2 pivotAt = a0 + (a1 - a0) * layout.pivot + layout.anchoredPosition() * scale;
    glm::vec2 lo = pivotAt - layout.pivot * size;
    glm::vec2 hi = lo + size;
    // Scaling about the pivot leaves that point in place while the corners move.
    lo = pivotAt + (lo - pivotAt) * localScale;
    hi = pivotAt + (hi - pivotAt) * localScale;
    // A negative scale swaps the corners, so they are sorted again before the flip to y down.
    glm::vec2 upMin = glm::min(lo, hi), upMax = glm::max(lo, hi);
    return {{parent.min.x + upMin.x, parent.max.y - upMax.y},
            {parent.min.x + upMax.x, parent.max.y - upMin.y}};
}

}  // namespace

void UiTree::build(const Scene& scene, glm::vec2 screen) {
    CanvasList canvases;
    canvases.gather(scene);
    build(canvases.drawOrder(), screen);
}

void UiTree::build(const std::vector<Canvas*>& canvases, glm::vec2 screen, const ScreenInsets& insets) {
    nodes_.clear();
    anyBehindScene_ = false;
    const ScreenRect whole{{0.0f, 0.0f}, screen};
    // Set before the visits, which read it for layouts that ask for the safe area.
    safeArea_ = insets.safeArea(screen);
    for (Canvas* canvas : canvases) {
        anyBehindScene_ = anyBehindScene_ || canvas->behindScene();
        visit(canvas->object(), whole, canvas->scaleFor(screen), canvas->behindScene());
    }
}

void UiTree::visit(SceneObject& object, const ScreenRect& parentRect, float parentScale, bool behindScene) {
    // Returning here leaves out the whole subtree, not just this object.
    if (object.destroyed() || !object.activeInHierarchy()) return;
    UiNode node;
    node.object = &object;
    // An object without a RectLayout keeps these values and hands them on to its children.
    node.rect = parentRect;
    node.pixelScale = parentScale;
    node.behindScene = behindScene;
    const Parts parts = partsOf(object);
    RectLayout* layout = parts.layout;
    // A canvas covers the screen whatever its own layout says.
    if (layout && !parts.canvas) {
        glm::vec3 s = object.transform().localScale();
        const ScreenRect& within = layout->safeArea ? parentRect.within(safeArea_) : parentRect;
        node.rect = placeRect(*layout, within, parentScale, {s.x, s.y});
        // placeRect gets the parent's scale because it applies the local scale itself. Only x
        // counts for the scale handed down, and abs keeps a mirrored element's positive: 2 with a
        // local x of -0.5 gives 1.
        node.pixelScale = parentScale * std::abs(s.x);
    }
    if (layout) {
        layout->rect_ = node.rect;
        layout->pixelScale_ = node.pixelScale;
    }
    node.image = ifEnabled(parts.image);
    node.text = ifEnabled(parts.text);
    node.button = ifEnabled(parts.button);
    node.touchRect = touchRect(node.rect, node.button, node.pixelScale);
    // Stored before the children, so they draw over it. The recursion below uses the local node,
    // since growing the vector can move the stored copy.
    nodes_.push_back(node);
    // By index: layout does not change child lists, and this stays safe if something did.
    const Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i)
        visit(transform.child(i)->object(), node.rect, node.pixelScale, behindScene);
}

const UiNode* UiTree::find(const SceneObject& object) const {
    for (const UiNode& node : nodes_)
        if (node.object == &object) return &node;
    return nullptr;
}

UiTree::Hit UiTree::hitTest(glm::vec2 point) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const UiNode& node = *it;
        bool target = (node.image && node.image->raycastTarget) ||
                      (node.text && node.text->raycastTarget) || node.button;
        // An element scaled to nothing (a closed panel) is not hit even at its one point.
        const glm::vec2 size = node.touchRect.size();
        // The touch area is tested, not the drawn rectangle, so a small button can be hit just
        // outside its image.
        if (!target || size.x <= 0.0f || size.y <= 0.0f || !node.touchRect.contains(point)) continue;
        Hit hit{&node, nullptr};
        // Climbs from the element to the nearest enabled button, so a touch on a label inside a
        // button finds that button. The canvas object's own button still counts, but nothing above
        // it does. Without a button the hit is still returned, so the element blocks whatever lies
        // beneath it.
        for (const Transform* t = &node.object->transform(); t; t = t->parent()) {
            if (Button* b = activeComponent<Button>(t->object())) {
                hit.button = b;
                break;
            }
            if (t->object().getComponent<Canvas>()) break;
        }
        return hit;
    }
    return {};
}

}  // namespace eng
