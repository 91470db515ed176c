// MeshRenderer: the private material copy.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"

namespace eng {

Material& MeshRenderer::materialInstance() {
    if (!ownsInstance_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsInstance_ = true;
    }
    return *material_;
}

bool MeshRenderer::wasDrawnLastFrame() const { return drawnAt_ >= engine().time().frameCount - 1; }

}  // namespace eng
