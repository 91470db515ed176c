// Path: the world-space curve, cached against the points and the transform it was built from.
#include "engine/path/Path.h"

#include "engine/core/Transform.h"

namespace eng {

const SplinePath& Path::spline() const {
    // The stamp first: it spares building the matrix on every query of an unmoved route.
    std::uint64_t stamp = transform().changeStamp();
    if (built_ && builtLocal_ == localSpace && (!localSpace || builtStamp_ == stamp) && builtFrom_ == points)
        return spline_;
    glm::mat4 toWorld = localSpace ? transform().localToWorld() : glm::mat4(1.0f);
    builtStamp_ = stamp;
    if (built_ && builtLocal_ == localSpace && builtWith_ == toWorld && builtFrom_ == points) return spline_;
    std::vector<glm::vec3> world;
    world.reserve(points.size());
    for (const glm::vec3& p : points) world.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    spline_ = SplinePath(std::move(world));
    builtFrom_ = points;
    builtWith_ = toWorld;
    builtLocal_ = localSpace;
    built_ = true;
    return spline_;
}

}  // namespace eng
