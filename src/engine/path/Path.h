// Path: the component that carries a level's route, a list of control points on its object.
//
// The points are local to the object's transform by default, so moving or turning the object moves
// the whole route; followers read the curve in world space. The world curve is rebuilt when the
// points or the transform change, and only then.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/path/SplinePath.h"

namespace eng {

template <class T>
class FieldTable;

class Path : public Component {
public:
    bool localSpace = true;  // editor field "localSpace": false takes the points as world

    // Editor field "points". The route is rebuilt at the next query after a change.
    const std::vector<glm::vec3>& points() const { return points_; }
    void setPoints(std::vector<glm::vec3> points);

    static void declareFields(FieldTable<Path>& fields);

    // The route in world space.
    const SplinePath& spline() const;
    float length() const { return spline().length(); }
    glm::vec3 pointAt(float distance) const { return spline().pointAt(distance); }
    glm::vec3 tangentAt(float distance) const { return spline().tangentAt(distance); }
    float closestDistance(const glm::vec3& worldPoint) const { return spline().closestDistance(worldPoint); }

private:
    std::vector<glm::vec3> points_;
    mutable SplinePath spline_;
    mutable glm::mat4 builtWith_{0.0f};
    mutable std::uint64_t builtStamp_ = 0;  // the transform's, when builtWith_ was last checked
    mutable bool builtLocal_ = true;
    mutable bool built_ = false;
};

}  // namespace eng
