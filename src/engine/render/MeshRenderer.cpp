// MeshRenderer: the private material copy and the kept world placement.
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

Material& MeshRenderer::materialInstance() {
    if (!ownsInstance_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsInstance_ = true;
    }
    return *material_;
}

const MeshRenderer::WorldPlacement& MeshRenderer::placement() const {
    return placementAt(transform().changeStamp());
}

const MeshRenderer::WorldPlacement& MeshRenderer::placementAt(std::uint64_t stamp) const {
    if (stamp == placementStamp_ && mesh_.get() == placementMesh_) return placement_;
    const glm::mat4& model = transform().localToWorld();
    const Mesh& mesh = *mesh_;
    placement_.model = model;
    placement_.sphere.centre = glm::vec3(model * glm::vec4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    // The longest axis: one root of the largest square is the largest root, to the bit.
    const auto square = [&](int axis) { return glm::dot(glm::vec3(model[axis]), glm::vec3(model[axis])); };
    const float stretch = std::sqrt(std::max({square(0), square(1), square(2)}));
    placement_.sphere.radius = 0.5f * glm::length(mesh.boundsMax() - mesh.boundsMin()) * stretch;
    ++placement_.stamp;
    placementStamp_ = stamp;
    placementMesh_ = mesh_.get();
    return placement_;
}

}  // namespace eng
