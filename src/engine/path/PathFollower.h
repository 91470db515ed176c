// PathFollower: moves its object along a Path at a set speed, facing the way it goes.
//
// - `follow` switches the motion on and off; while it is off the follower leaves the transform
//   alone, so other code may move the object (the reward ramp does).
// - Each frame it advances followSpeed x frame time along the path, puts the object on the curve
//   and turns it so +z runs along the tangent with y up. A negative speed runs backwards.
// - At either end it stops there: the distance is clamped, `follow` turns off and progress() reads
//   1 at the far end (0 at the start).
// - Assigning a path (setPath, or the editor field when the follower starts) puts the object at
//   `startDistance` at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

template <class T>
class FieldTable;
class Path;

class PathFollower : public Component {
public:
    bool follow = false;        // editor field "follow"
    float followSpeed = 1.0f;   // editor field "followSpeed": distance along the path per second
    float startDistance = 0.0f; // editor field "startDistance"
    bool faceTangent = true;    // editor field "faceTangent": off moves without turning

    static void declareFields(FieldTable<PathFollower>& fields);

    // Replaces the path and places the object at startDistance on it; null detaches.
    void setPath(Path* path);
    Path* path() const { return path_.get(); }

    float distance() const { return distance_; }
    // Moves to `distance` (clamped to the path) and places the object there at once.
    void setDistance(float distance);
    // Distance over length, 0..1; 0 without a path or on one of no length.
    float progress() const;
    void setProgress(float progress);
    bool atEnd() const;

    void start() override;
    void update() override;

private:
    void place();

    Ref<Path> path_;
    float distance_ = 0.0f;
    bool placed_ = false;  // setPath has run, so start() keeps the distance it set
};

}  // namespace eng
