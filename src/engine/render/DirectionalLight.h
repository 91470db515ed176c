// DirectionalLight: light from far away along its object's forward (+z). The renderer uses the
// first active one in the scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

template <class C>
class FieldTable;

class Scene;

class DirectionalLight : public Component {
public:
    void onEnable() override { RenderRegistry::joined(*this); }
    void onDisable() override { RenderRegistry::left(*this); }
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<DirectionalLight>& f);

    glm::vec3 color{1.0f, 0.96f, 0.84f};
    float intensity = 1.0f;

    // The direction the light travels, in world space.
    glm::vec3 direction() const;
    static DirectionalLight* first(const Scene& scene);
};

}  // namespace eng
