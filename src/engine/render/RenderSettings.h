// RenderSettings: scene-wide look (ambient light and fog), held by a component on any object of
// the scene. The renderer uses the first active one; with none, there is no fog and a dim ambient.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

template <class C>
class FieldTable;

class Scene;

class RenderSettings : public Component {
public:
    void onEnable() override { RenderRegistry::joined(*this); }
    void onDisable() override { RenderRegistry::left(*this); }
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<RenderSettings>& f);

    enum class FogMode { Linear, Exponential, ExponentialSquared };

    glm::vec3 ambientColor{0.2f, 0.2f, 0.2f};
    bool fog = false;
    glm::vec3 fogColor{0.5f, 0.5f, 0.5f};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 0.0f;  // linear: no fog nearer than this distance from the camera
    float fogEnd = 300.0f;  // linear: full fog from here on
    float fogDensity = 0.01f;

    // How much of the fog colour a surface at this distance takes, 0..1.
    float fogAmount(float distance) const;

    static RenderSettings* first(const Scene& scene);
};

}  // namespace eng
