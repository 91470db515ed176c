// ClipBinding: targets kept between frames, then one write per animated property.
#include "engine/anim/ClipBinding.h"

#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {

// Whether `object` is what `path` names below `root`: the path's names, read upwards from it.
bool sitsAt(const SceneObject& object, const SceneObject& root, std::string_view path) {
    if (path.empty()) return &object == &root;
    const Transform* t = &object.transform();
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->object().name() != name) return false;
        t = t->parent();
        if (slash == std::string_view::npos) return t == &root.transform();
        path = path.substr(0, slash);
    }
}

}  // namespace

bool ClipBinding::Target::any(int first, int count) const {
    for (int i = first; i < first + count; ++i)
        if (set[static_cast<std::size_t>(i)]) return true;
    return false;
}

template <class V>
bool ClipBinding::Target::overwrite(V& v, int first, int count) const {
    bool changed = false;
    for (int i = 0; i < count; ++i) {
        auto k = static_cast<std::size_t>(first + i);
        if (!set[k] || v[i] == value[k]) continue;
        v[i] = value[k];
        changed = true;
    }
    return changed;
}

void ClipBinding::forget() {
    clip_.reset();
    targets_.clear();
    targetOfCurve_.clear();
}

// Curves of one path share a target, in the order their paths first appear.
void ClipBinding::bind(const std::shared_ptr<const AnimationClip>& clip) {
    forget();
    clip_ = clip;
    for (const AnimationCurve& curve : clip->curves) {
        std::size_t index = 0;
        while (index < targets_.size() && targets_[index].path != curve.path) ++index;
        if (index == targets_.size()) targets_.emplace_back().path = curve.path;
        targetOfCurve_.push_back(index);
    }
}

SceneObject* ClipBinding::resolve(Target& target, SceneObject& root) {
    SceneObject* object = target.object.get();
    if (object && sitsAt(*object, root, target.path)) return object;
    if (target.path.empty()) {
        object = &root;
    } else {
        Transform* found = root.transform().find(target.path);
        object = found ? &found->object() : nullptr;
    }
    target.object = object;
    target.graphic = nullptr;
    target.rotated = false;
    return object;
}

void ClipBinding::apply(const std::shared_ptr<const AnimationClip>& clip, SceneObject& root, float clipTime) {
    if (!clip) return;
    if (clip != clip_ || targetOfCurve_.size() != clip->curves.size()) bind(clip);
    for (Target& target : targets_) target.set.fill(false);
    for (std::size_t i = 0; i < clip->curves.size(); ++i) {
        const AnimationCurve& curve = clip->curves[i];
        Target& target = targets_[targetOfCurve_[i]];
        auto channel = static_cast<std::size_t>(curve.property);
        target.value[channel] = curve.evaluate(clipTime);
        target.set[channel] = true;
    }
    for (Target& target : targets_)
        if (resolve(target, root)) write(target);
}

// Only what changed is written: an unchanged transform stays unchanged for its readers.
void ClipBinding::write(Target& target) {
    Transform& t = target.object->transform();
    if (target.any(0, 3)) {
        glm::vec3 p = t.localPosition();
        if (target.overwrite(p, 0, 3)) t.setLocalPosition(p);
    }
    if (target.any(3, 3)) rotate(target, t);
    if (target.any(6, 3)) {
        glm::vec3 s = t.localScale();
        if (target.overwrite(s, 6, 3)) t.setLocalScale(s);
    }
    if (target.any(9, 4)) {
        if (!target.graphic) target.graphic = target.object->getComponent<Graphic>();
        if (Graphic* g = target.graphic.get()) target.overwrite(g->color, 9, 4);
    }
}

// Euler angles the clip does not drive keep the object's own. While the rotation is still the
// one last written, those are the angles read before (not read back through a conversion each
// frame), and an unchanged rotation is not written again.
void ClipBinding::rotate(Target& target, Transform& t) {
    const bool all = target.set[3] && target.set[4] && target.set[5];
    const bool ours = target.rotated && t.localRotation() == target.rotatedTo;
    glm::vec3 e = ours ? target.rotatedEuler : all ? glm::vec3(0.0f) : t.localEulerAngles();
    if (!target.overwrite(e, 3, 3) && ours) return;
    // The turn about x and z is kept while those angles stay: a spin about y costs one sine.
    if (e.x != target.tiltAngles.x || e.z != target.tiltAngles.y) {
        target.tiltAngles = {e.x, e.z};
        target.tilt = quatFromEuler({e.x, 0.0f, e.z});
    }
    t.setLocalRotation(quatFromEuler({0.0f, e.y, 0.0f}) * target.tilt);
    target.rotated = true;
    target.rotatedEuler = e;
    target.rotatedTo = t.localRotation();
}

}  // namespace eng
