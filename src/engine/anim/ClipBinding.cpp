// ClipBinding: gathering each target's animated channels, then one write per property.
#include "engine/anim/ClipBinding.h"

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {

// Channels set on one target: 3 position, 3 rotation, 3 scale, 4 colour.
struct Channels {
    float value[13] = {};
    bool set[13] = {};
    bool any(int first, int count) const {
        for (int i = first; i < first + count; ++i)
            if (set[i]) return true;
        return false;
    }
    template <class V>
    void overwrite(V& v, int first, int count) const {
        for (int i = 0; i < count; ++i)
            if (set[first + i]) v[i] = value[first + i];
    }
};

}  // namespace

SceneObject* ClipBinding::target(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root;
    auto it = targets_.find(path);
    if (it != targets_.end() && it->second) return it->second.get();
    Transform* found = root.transform().find(path);
    SceneObject* object = found ? &found->object() : nullptr;
    targets_[path] = object;
    return object;
}

void ClipBinding::apply(const AnimationClip& clip, SceneObject& root, float clipTime) {
    std::vector<std::pair<SceneObject*, Channels>> writes;
    for (const AnimationCurve& curve : clip.curves) {
        SceneObject* object = target(root, curve.path);
        if (!object) continue;
        Channels* channels = nullptr;
        for (auto& [o, c] : writes)
            if (o == object) channels = &c;
        if (!channels) channels = &writes.emplace_back(object, Channels{}).second;
        int index = static_cast<int>(curve.property);
        channels->value[index] = curve.evaluate(clipTime);
        channels->set[index] = true;
    }
    for (const auto& [object, c] : writes) {
        Transform& t = object->transform();
        if (c.any(0, 3)) {
            glm::vec3 p = t.localPosition();
            c.overwrite(p, 0, 3);
            t.setLocalPosition(p);
        }
        if (c.any(3, 3)) {
            glm::vec3 e = t.localEulerAngles();
            c.overwrite(e, 3, 3);
            t.setLocalEulerAngles(e);
        }
        if (c.any(6, 3)) {
            glm::vec3 s = t.localScale();
            c.overwrite(s, 6, 3);
            t.setLocalScale(s);
        }
        if (c.any(9, 4))
            if (Graphic* g = object->getComponent<Graphic>()) c.overwrite(g->color, 9, 4);
    }
}

}  // namespace eng
