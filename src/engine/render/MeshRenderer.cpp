// MeshRenderer: the private material copy.
#include "engine/render/MeshRenderer.h"

namespace eng {

Material& MeshRenderer::materialInstance() {
    if (!ownsInstance_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsInstance_ = true;
    }
    return *material_;
}

}  // namespace eng
