// CanvasList: sign-in, and the drawing order.
#include "engine/ui/CanvasList.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

// The walk starts at the parent, so the object's own canvas does not count. A canvas higher up
// counts whether or not it is enabled.
bool hasCanvasAbove(const SceneObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->object().getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

// Signing in twice leaves one entry, so a canvas is never laid out twice.
void CanvasList::signIn(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
    // A lone entry is in order by itself; with more, the newcomer may be older than those before
    // it, so drawOrder must sort first.
    if (canvases_.size() > 1) inCreationOrder_ = false;
}

void CanvasList::signOut(Canvas& canvas) {
    // Empty refs are swept out in the same pass.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

void CanvasList::gather(const Scene& scene) {
    canvases_.clear();
    for (Canvas* canvas : scene.findComponents<Canvas>())
        if (canvas->isActiveAndEnabled()) canvases_.emplace_back(canvas);
    // No sort follows, so the order findComponents yields is taken as creation order.
    inCreationOrder_ = true;
}

void CanvasList::clear() {
    canvases_.clear();
    order_.clear();
    inCreationOrder_ = true;
}

// Only after a sign-in, so rarely.
void CanvasList::sortByCreation() {
    // Empty refs go first because the comparison dereferences both sides.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        return a->object().serial() < b->object().serial();
    });
    inCreationOrder_ = true;
}

const std::vector<Canvas*>& CanvasList::drawOrder() {
    if (!inCreationOrder_) sortByCreation();
    order_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* canvas = ref.get();
        if (!canvas || !canvas->isActiveAndEnabled() || canvas->object().destroyed()) continue;
        if (!hasCanvasAbove(canvas->object())) order_.push_back(canvas);
    }
    // Stable, so equal sortOrder keeps creation order: canvases A, B, C with orders 1, 0, 1 come
    // out as B, A, C.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return order_;
}

}  // namespace eng
