/*
 * Gathers the mesh renderers of an object's subtree once, keeps references to them, and answers by
 * comparing the frame each was last drawn in with the previous frame.
 */
#include "engine/anim/DrawnCheck.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

void collectRenderers(const SceneObject& object, std::vector<Ref<MeshRenderer>>& found) {
    for (MeshRenderer* r : object.getComponents<MeshRenderer>()) found.emplace_back(r);
    for (const Transform* child : object.transform().children()) collectRenderers(child->object(), found);
}

}  // namespace

bool DrawnCheck::drawnLastFrame(const SceneObject& object) {
    const Engine& engine = object.engine();
    const long long lastFrame = engine.time().frameCount - 1;
    auto gone = [](const Ref<MeshRenderer>& r) { return !r; };
    // This comes before the search for gone references, so while nothing is drawn the tree is not
    // walked again.
    if (found_ && !renderers_.empty() && engine.lastRenderedFrame() < lastFrame) return false;
    if (!found_ || std::any_of(renderers_.begin(), renderers_.end(), gone)) {
        renderers_.clear();
        collectRenderers(object, renderers_);
        found_ = true;
    }
    // An empty result counts as found too: a renderer added later is noticed only after forget().
    if (renderers_.empty()) return true;
    return std::any_of(renderers_.begin(), renderers_.end(),
                       [lastFrame](const Ref<MeshRenderer>& r) { return r->drawnAt() >= lastFrame; });
}

}  // namespace eng
