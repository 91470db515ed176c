// DirectionalLight: direction and lookup.
#include "engine/render/DirectionalLight.h"

#include "engine/core/Scene.h"

namespace eng {

glm::vec3 DirectionalLight::direction() const { return transform().forward(); }

// Takes the first enabled light in the order findComponents returns them; null when there is none.
DirectionalLight* DirectionalLight::first(const Scene& scene) {
    for (DirectionalLight* light : scene.findComponents<DirectionalLight>())
        if (light->enabled()) return light;
    return nullptr;
}

}  // namespace eng
