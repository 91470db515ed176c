// Transform: placement of a scene object (position, rotation, scale) and its place in the tree.
//
// Local values are stored; world values are composed from the parents on demand. Rotations are
// quaternions; Euler angles are in degrees, y up, applied in the order z, x, y. Depends on: glm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    // Local placement, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World placement.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;  // +z
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Composed from the parent's down; kept until the change stamp moves on, so asking again
    // for an unchanged transform costs a stamp check and gives the very same matrix.
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;

    // Hierarchy. Children keep their order; index 0 is the first child.
    Transform* parent() const { return parent_; }
    // With keepWorld the object stays where it is in the world (detach keeping placement).
    void setParent(Transform* newParent, bool keepWorld = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    void setAsFirstSibling();
    void setAsLastSibling();
    void setSiblingIndex(std::size_t index);
    std::size_t siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;
    Transform* root();
    const Transform* root() const;
    // A child found by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;

    // A value that stays the same for as long as neither this transform's local placement nor
    // its parent, nor those of any ancestor, change; lets callers skip unchanged world poses.
    // Comparable only with earlier stamps of the same transform.
    std::uint64_t changeStamp() const;
    // In its scene's list of moved transforms (Scene::movedTransforms) until the list is cleared.
    bool listedAsMoved() const { return listedAsMoved_; }

private:
    void detachFromParent();
    void touched() {
        ++version_;
        if (!listedAsMoved_) listAsMoved();
    }
    void listAsMoved();
    friend class Scene;  // clears listedAsMoved_ when it clears its list
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    // Bumped by every local change and reparent; the stamp caches what it last saw above.
    // Next to parent_: a stamp check of a root reads one cache line.
    std::uint64_t version_ = 0;
    mutable std::uint64_t stamp_ = 1;
    mutable std::uint64_t seenVersion_ = 0;
    mutable std::uint64_t seenParentStamp_ = 0;
    mutable const Transform* seenParent_ = nullptr;
    bool listedAsMoved_ = false;  // in the scene's list of moved transforms
    mutable std::uint64_t worldStamp_ = 0;  // the change stamp worldMatrix_ was composed at
    mutable glm::mat4 worldMatrix_{1.0f};
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Euler angles in degrees (z, then x, then y) to a rotation, and back.
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

}  // namespace eng
