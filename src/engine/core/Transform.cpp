// Transform: local placement, world composition and the ordered child list.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {

// Stores placement relative to the parent and derives world values by walking up the parent chain.
// World setters convert into the parent's space and go through the local setters, which skip equal
// values and call touched() for real changes. World position, rotation and scale are worked out on
// each call, while the matrix is cached under a stamp that also covers the ancestors. Reparenting
// finishes the links and the placement before the owner takes on its new activity.
float wrapDegrees(float d) {
    // fmod keeps the sign: -450 becomes -90 here and 270 after the next step.
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Values a hair under 360 come from rounding; show them as 0.
    return d > 359.9995f ? 0.0f : d;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    // Most turns are about one axis: the others are no turn, and cost no sine.
    auto about = [](float angle, const glm::vec3& axis) {
        return angle == 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : glm::angleAxis(angle, axis);
    };
    // Applied right to left: about z, then x, then y. eulerFromQuat() takes the matrix apart by
    // this same order, so the two must change together.
    return about(r.y, {0, 1, 0}) * about(r.x, {1, 0, 0}) * about(r.z, {0, 0, 1});
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // glm matrices are column-major: m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the element just past 1, where asin gives NaN.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about a quarter degree of vertical, yaw and roll turn about the same line and only
    // their combination can be read. Pitch 90, yaw 30, roll 10 comes back as pitch 90, yaw 20,
    // roll 0.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

// Writing the value already there is no change: readers that skip unchanged transforms (the
// physics, the moved list) are spared a component that sets the same place every frame.
void Transform::setLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    touched();
}
void Transform::setLocalRotation(const glm::quat& q) {
    // Normalized before the comparison, so a scaled copy of the stored rotation is normally no
    // change and the stored one keeps unit length.
    glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    touched();
}
void Transform::setLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    touched();
}
glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    glm::quat q = quatFromEuler(degrees);
    if (q == localRotation_) return;
    localRotation_ = q;
    touched();
}

void Transform::listAsMoved() {
    // noteMoved() appends without looking for duplicates, so this flag is what tells that the
    // transform is already listed.
    listedAsMoved_ = true;
    owner_.scene().noteMoved(*this);
}

std::uint64_t Transform::changeStamp() const {
    // Walks up, never down: a change above shows as a new parent stamp on the next look.
    std::uint64_t parentStamp = parent_ ? parent_->changeStamp() : 0;
    // The parent pointer is compared as well, since a different parent may happen to carry the
    // same stamp number. When a grandparent moves, its stamp goes from 4 to 5, the parent sees
    // that and raises its own, and so this one rises too.
    if (version_ != seenVersion_ || parent_ != seenParent_ || parentStamp != seenParentStamp_) {
        ++stamp_;
        seenVersion_ = version_;
        seenParent_ = parent_;
        seenParentStamp_ = parentStamp;
    }
    return stamp_;
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

// Each level's scale, rotation and offset in turn: exactly what the matrices do, without them.
glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    glm::vec3 p = local;
    // With scale 2, a 90 degree yaw and offset (0,0,5), the point (1,0,0) becomes (2,0,0), then
    // (0,0,-2), then (0,0,3).
    for (const Transform* t = this; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = this; t && n < 64; t = t->parent_) chain[n++] = t;
    // Deeper than that is no scene of ours; the matrices still give the answer.
    if (n == 64) return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
    glm::vec3 p = world;
    // Starts at the root and undoes each level in reverse: offset, rotation, scale. The parent's
    // space must be reached before a child's placement means anything.
    for (int i = n - 1; i >= 0; --i) {
        const Transform& t = *chain[i];
        p = (glm::inverse(t.localRotation_) * (p - t.localPosition_)) / t.localScale_;
    }
    return p;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
    // Multiplied axis by axis without regard to rotation, so under a turned parent with uneven
    // scale this is an approximation.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::translate(const glm::vec3& delta, Space space) {
    // A Self delta is turned but not scaled: one unit forward is one world unit, whatever the
    // object's scale.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = quatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // A near-zero axis has no direction to normalize, so nothing turns.
    if (glm::length(axis) < 1e-8f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Position and rotation take the same turn, so the object keeps the same side towards the
    // point. From (1,0,0), 90 degrees about y at the origin leads to (0,0,-1).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-8f) return;
    // The left-handed form points +Z at the target, which is the axis forward() reports.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

const glm::mat4& Transform::localToWorld() const {
    const std::uint64_t stamp = changeStamp();
    // The reference returned is to the cache itself, so a later call after a move overwrites what
    // the caller sees.
    if (stamp == worldStamp_) return worldMatrix_;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorld() * local : local;
    worldStamp_ = stamp;
    return worldMatrix_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }


glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this) return;
    // A parent inside our own subtree would make a cycle.
    if (newParent && newParent->isChildOf(*this)) return;
    // World values are read while the old parent is still linked, as they are derived through it.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = newParent;
    // Needed even when the local values end up the same, because the setters below would then
    // report nothing. It also covers the scale, which is written directly.
    touched();
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        // World scale 6 under a parent of scale 2 gives local scale 3. An axis the parent flattens
        // to almost zero cannot be divided out, so it takes the world scale as it is.
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            localScale_[i] = std::abs(parentScale[i]) > 1e-8f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    // Comes last because activation hooks may run inside it, and they should find the new parent
    // and placement in force.
    owner_.hierarchyChanged();
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

void Transform::setSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts the list without this transform: moving A to 1 in A, B, C gives B, A, C.
    // Larger values are cut to the end, which setAsLastSibling() uses by passing the largest
    // size_t.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::setAsFirstSibling() { setSiblingIndex(0); }
void Transform::setAsLastSibling() { setSiblingIndex(static_cast<std::size_t>(-1)); }

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

const Transform* Transform::root() const { return const_cast<Transform*>(this)->root(); }

Transform* Transform::find(std::string_view path) const {
    std::string_view head = path.substr(0, path.find('/'));
    // "A/B/C" splits into "A" and "B/C". A plain name, or one with a trailing slash, leaves the
    // rest empty and ends the search at this level.
    std::string_view rest = head.size() < path.size() ? path.substr(head.size() + 1) : std::string_view();
    for (Transform* c : children_) {
        if (c->owner_.destroyed() || c->owner_.name() != head) continue;
        if (rest.empty()) return c;
        // A failed branch does not end the search: a later sibling of the same name may hold the
        // rest of the path.
        if (Transform* found = c->find(rest)) return found;
    }
    return nullptr;
}

}  // namespace eng
