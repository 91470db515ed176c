// DrawList: what one frame of the 3D scene draws, gathered on the CPU with no GL involved.
//
// Mesh renderers are grouped by (mesh, material) into instanced batches; trails, particles and 3D
// text become camera-facing triangles in one shared vertex array. The GL side only submits this.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class Scene;
class Camera;
class Font;

struct DynamicVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};  // v = 0 at the bottom of the image, as for meshes
    glm::vec4 color{1.0f};
};

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    std::size_t firstInstance = 0;  // into DrawList::instances
    std::size_t instanceCount = 0;
    float depth = 0.0f;  // for sorting transparent batches, far first
};

struct DynamicDraw {
    const Material* material = nullptr;  // null: unlit white, alpha blended
    std::shared_ptr<const Texture> texture;  // overrides the material's (font atlases)
    bool distanceField = false;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;  // triangles, three vertices each
};

struct SceneLighting {
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.2f};
    int fogMode = 0;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
    glm::vec3 fogColor{0.5f};
    float fogStart = 0.0f, fogEnd = 300.0f, fogDensity = 0.01f;
};

struct DrawList {
    bool hasCamera = false;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    SceneLighting lighting;

    std::vector<glm::mat4> instances;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;  // far to near
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<DynamicDraw> dynamicDraws;

    // Fills the list from the active objects of `scene` as seen by `camera`, reusing storage.
    void build(const Scene& scene, const Camera& camera, const Font* defaultFont);
    void clear();
};

}  // namespace eng
