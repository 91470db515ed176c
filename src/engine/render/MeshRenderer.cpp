// MeshRenderer: the private material copy and the kept world placement.
#include "engine/render/MeshRenderer.h"

#include <algorithm>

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
    const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                    glm::length(glm::vec3(model[2]))});
    placement_.sphere.radius = 0.5f * glm::length(mesh.boundsMax() - mesh.boundsMin()) * stretch;
    ++placement_.stamp;
    placementStamp_ = stamp;
    placementMesh_ = mesh_.get();
    return placement_;
}

}  // namespace eng
