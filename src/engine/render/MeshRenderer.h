// MeshRenderer: draws a mesh with a material at its object's placement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

template <class C>
class FieldTable;

class MeshRenderer : public Component {
public:
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<MeshRenderer>& f);

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh) {
        mesh_ = std::move(mesh);
        placementStamp_ = 0;  // another mesh may sit where the last one was
    }

    // The material as shared with other renderers: changing it changes all of them.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsInstance_ = false;
    }
    // This renderer's own copy, made on first call (later calls return the same copy); other
    // renderers keep the shared one. A renderer with no material gets a fresh white one.
    Material& materialInstance();

    // The mesh's bounding sphere in the world, kept until the mesh or the placement changes.
    struct WorldSphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    // Only with a mesh.
    const WorldSphere& worldSphere() const { return placement().sphere; }

    // The world matrix and bounding sphere together, for one look at the transform's change
    // stamp a frame; `stamp` moves on whenever either changes. Only with a mesh. The reference
    // is to the renderer's own copy: it stays valid, and is brought up to date by the next call.
    struct WorldPlacement {
        glm::mat4 model{1.0f};
        WorldSphere sphere;
        std::uint64_t stamp = 0;
    };
    const WorldPlacement& placement() const;
    // The same, told the transform's change stamp of now (Transform::changeStamp).
    const WorldPlacement& placementAt(std::uint64_t stamp) const;

    // Where a draw list keeps what it knows of this renderer from frame to frame: `list` is the
    // key the list gives its hints (a renderer made later never carries one), so a list trusts
    // only its own.
    struct DrawHint {
        std::uint64_t list = 0;
        std::size_t slot = 0;
    };
    mutable DrawHint drawHint;
    void onEnable() override { RenderRegistry::joined(*this); }
    void onDisable() override { RenderRegistry::left(*this); }

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    bool ownsInstance_ = false;
    mutable WorldPlacement placement_;
    mutable std::uint64_t placementStamp_ = 0;  // the transform's change stamp placement_ was made at
    mutable const Mesh* placementMesh_ = nullptr;
};

}  // namespace eng
