// PathFollower: advance, clamp at the ends, place and turn the object.
#include "engine/path/PathFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/path/Path.h"

namespace eng {

// Keeps a distance along a path and turns it into a position and heading for the object. The
// setters and the per-frame update clamp that distance to the path's length, then call place(),
// the one spot that writes the transform. start() places a follower whose path was assigned
// without setPath(); placed_ stops it from resetting one that was already placed.
void PathFollower::setPath(Path* path) {
    path_ = path;
    placed_ = true;
    distance_ = 0.0f;
    if (path_) setDistance(startDistance);
}

void PathFollower::setDistance(float distance) {
    float length = path_ ? path_->length() : 0.0f;
    distance_ = std::clamp(distance, 0.0f, length);
    place();
}

float PathFollower::progress() const {
    if (!path_) return 0.0f;
    float length = path_->length();
    return length > 0.0f ? std::clamp(distance_ / length, 0.0f, 1.0f) : 0.0f;
}

void PathFollower::setProgress(float progress) {
    setDistance(path_ ? progress * path_->length() : 0.0f);
}

// The length test matters because 0 >= 0 would otherwise report the end on a path of no length.
bool PathFollower::atEnd() const { return path_ && path_->length() > 0.0f && distance_ >= path_->length(); }

void PathFollower::start() {
    if (path_ && !placed_) setPath(path_.get());
}

void PathFollower::update() {
    if (!follow || !path_) return;
    float length = path_->spline().length();
    float next = distance_ + followSpeed * engine().time().deltaTime;
    // Each end counts only when moving towards it, so a forward start at 0 is not taken for an
    // arrival. With length 10, distance 9.9 and a step of 0.2, next is 10.1: follow turns off and
    // the object lands on 10.
    if ((followSpeed > 0.0f && next >= length) || (followSpeed < 0.0f && next <= 0.0f)) follow = false;
    distance_ = std::clamp(next, 0.0f, length);
    place();
}

void PathFollower::place() {
    if (!path_) return;
    const SplinePath& spline = path_->spline();  // one check of the route for both queries
    transform().setPosition(spline.pointAt(distance_));
    if (!faceTangent) return;
    glm::vec3 tangent = spline.tangentAt(distance_);
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Straight up or down has no heading; keep the last one.
    if (glm::length(glm::cross(tangent, up)) < 1e-4f) return;
    transform().setRotation(glm::quatLookAtLH(tangent, up));
}

}  // namespace eng
