// Path: the world-space curve, cached against the transform it was built from until the points change.
#include "engine/path/Path.h"

#include <utility>

#include "engine/core/Transform.h"

namespace eng {

void Path::setPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    built_ = false;
}

const SplinePath& Path::spline() const {
    // The stamp first: it spares building the matrix on every query of an unmoved route.
    std::uint64_t stamp = transform().changeStamp();
    if (built_ && builtLocal_ == localSpace && (!localSpace || builtStamp_ == stamp)) return spline_;
    glm::mat4 toWorld = localSpace ? transform().localToWorld() : glm::mat4(1.0f);
    builtStamp_ = stamp;
    if (built_ && builtLocal_ == localSpace && builtWith_ == toWorld) return spline_;
    std::vector<glm::vec3> world;
    world.reserve(points_.size());
    for (const glm::vec3& p : points_) world.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    spline_ = SplinePath(std::move(world));
    builtWith_ = toWorld;
    builtLocal_ = localSpace;
    built_ = true;
    return spline_;
}

}  // namespace eng
