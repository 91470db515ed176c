// DrawList: what one frame of the 3D scene draws, gathered on the CPU with no GL involved.
//
// Mesh renderers are grouped by (mesh, material) into instanced batches; trails, particles and 3D
// text become camera-facing triangles in one shared vertex array. The GL side only submits this.
//
// A mesh instance whose bounding sphere lies outside the camera's view, or (linear fog that the
// clear colour matches) wholly beyond the fog's end, is left out: it would show nothing but the
// colour already there. The batches keep the places and depth order they would have with it.
//
// Each (mesh, material) pair keeps a region of `instances` from build to build, with room to
// spare, so its batch starts at the same place frame after frame; a build rewrites only the
// matrices that differ from the last build's and says whether there were any, so a GPU copy of
// an unchanged list need not be made again. Regions move only when a pair outgrows its room or
// a new pair comes in (a new `layout()`).
//
// The list keeps, for each renderer, its last world sphere by its transform's change stamp and
// where it last wrote its matrix, so a renderer that has not moved costs a stamp check, the view
// and fog tests and no copy.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

class Scene;
class Camera;
class Font;
class Transform;

struct DynamicVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};  // v = 0 at the bottom of the image, as for meshes
    glm::vec4 color{1.0f};
};

struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;
    std::size_t firstInstance = 0;  // into DrawList::instances, the start of the pair's region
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

    // The batches' regions; between and after a region's drawn instances lie unused matrices.
    std::vector<glm::mat4> instances;
    // Whether this build wrote any of `instances`, rather than finding them as the last build
    // left them; meaningless when the layout is not the last build's.
    bool instancesChanged = false;
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;  // far to near
    std::vector<DynamicVertex> dynamicVertices;
    std::vector<DynamicDraw> dynamicDraws;
    int culled = 0;  // mesh instances left out as unseen

    // Fills the list from the registered components as seen by `camera`, reusing storage.
    void build(const RenderRegistry& drawn, const Camera& camera, const Font* defaultFont);
    // The same from one scan of `scene`'s active components.
    void build(const Scene& scene, const Camera& camera, const Font* defaultFont);
    // Nothing to draw; `instances` stays as it was, for the next build to compare with.
    void clear();

    // Which list this is (a copy is another), the number of its latest build and the layout of
    // its regions: a GPU copy of `instances` made from build n of this list and layout can
    // stay as it is for build n + 1 when that build's instances did not change.
    std::uint64_t id() const { return id_.value; }
    long long buildNumber() const { return builds_; }
    std::uint64_t layout() const { return layout_; }

private:
    // One (mesh, material) pair: its region of `instances` and what this build put there.
    struct Group {
        std::shared_ptr<const Mesh> mesh;
        const Material* material = nullptr;
        std::size_t first = 0, room = 0;  // the region
        std::size_t members = 0;  // renderers of the pair this build, drawn or not
        std::size_t drawn = 0;    // of them, those drawn: the region's first ones
        float depth = 0.0f;
        bool transparent = false;
        bool fogHides = false;  // this build's fog leaves an instance wholly in it unseen
        long long seenAt = -1;  // the pass that last used it
    };
    struct ListId {
        ListId() : value(next++) {}
        ListId(const ListId&) : ListId() {}
        ListId& operator=(const ListId&) {
            value = next++;
            return *this;
        }
        std::uint64_t value;
        static std::atomic<std::uint64_t> next;
    };
    struct GroupKey {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        std::size_t operator()(const GroupKey& k) const;
    };
    // What the list keeps of one renderer between builds; what tells whether it changed comes
    // first. `mesh` is its group's (which holds it), or null: looked at afresh.
    struct Slot {
        const MeshRenderer* renderer = nullptr;
        const Transform* transform = nullptr;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;  // null: its group is to be looked up again
        std::uint64_t transformStamp = 0;  // the transform's change stamp `sphere` is of
        std::uint64_t placed = 0;   // the renderer's placement stamp, the same
        std::uint64_t written = 0;  // the placement stamp of the matrix it last wrote
        std::size_t group = 0;
        MeshRenderer::WorldSphere sphere;
        glm::vec3 origin{0.0f};  // the world matrix's translation
        const glm::mat4* model = nullptr;  // the renderer's own, kept with its placement
    };
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    void gatherMeshes(const RenderRegistry& drawn, const Camera& camera);
    // One walk over the renderers into the regions; false when a group had no room for them.
    bool placeMeshes(const RenderRegistry& drawn, const Camera& camera);
    // Regions for every group, with room to grow; a new layout.
    void layOut();
    // The slot of `r`, made when new.
    std::size_t slotOf(const MeshRenderer& r);
    // The group of `mesh` and `material`, made when new.
    std::size_t groupOf(const std::shared_ptr<const Mesh>& mesh, const Material* material);
    void gatherEffects(const RenderRegistry& drawn, const Camera& camera, const Font* defaultFont);
    void forgetUnusedGroups();
    std::vector<Group> groups_;
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> groupIndex_;
    std::vector<std::size_t> groupOrder_;  // this build's groups, first seen first
    long long builds_ = 0;
    long long passes_ = 0;
    std::uint64_t layout_ = 0;
    ListId id_;
    std::vector<Slot> slots_;
    std::size_t renderersSeen_ = 0;  // this pass
    ListId hintKey_;  // in the hints of the renderers slots_ has; a new one forgets them all
    std::vector<std::uint32_t> writers_;  // the slot that last wrote each of `instances`, or kNoSlot
    RenderRegistry scanned_;  // for build(scene, ...)
};

}  // namespace eng
