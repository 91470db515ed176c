// DrawList: what one frame of the 3D scene draws, gathered on the CPU with no GL involved.
//
// Mesh renderers are grouped by (mesh, material) into instanced batches; trails, particles and 3D
// text become camera-facing triangles in one shared vertex array. The GL side only submits this.
//
// A mesh instance whose bounding sphere lies outside the camera's view, or (linear fog that the
// clear colour matches) wholly beyond the fog's end, is left out: it would show nothing but the
// colour already there. The batches keep the places and depth order they would have with it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

class Scene;
class Camera;
class Font;
class MeshRenderer;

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
    int culled = 0;  // mesh instances left out as unseen

    // Fills the list from the registered components as seen by `camera`, reusing storage.
    void build(const RenderRegistry& drawn, const Camera& camera, const Font* defaultFont);
    // The same from one scan of `scene`'s active components.
    void build(const Scene& scene, const Camera& camera, const Font* defaultFont);
    void clear();

private:
    // One (mesh, material) pair's instances of this frame, kept from frame to frame for its storage.
    struct Group {
        std::shared_ptr<const Mesh> mesh;
        const Material* material = nullptr;
        std::vector<glm::mat4> models;
        float depth = 0.0f;
        bool fogHides = false;  // this build's fog leaves an instance wholly in it unseen
        long long seenAt = -1;  // the build that last used it
    };
    struct GroupKey {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& k) const;
    };
    void gatherMeshes(const RenderRegistry& drawn, const Camera& camera);
    // The group of `r`'s mesh and `material`, made when new.
    std::size_t groupOf(const MeshRenderer& r, const Material* material);
    void gatherEffects(const RenderRegistry& drawn, const Camera& camera, const Font* defaultFont);
    void forgetUnusedGroups();
    std::vector<Group> groups_;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupIndex_;
    std::vector<std::size_t> groupOrder_;  // this build's groups, first seen first
    long long builds_ = 0;
    RenderRegistry scanned_;  // for build(scene, ...)
};

}  // namespace eng
