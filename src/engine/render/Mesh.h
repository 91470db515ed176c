// Mesh: triangles on the CPU (positions, normals, uvs, indices) and the built-in primitive shapes.
//
// Sizes follow the usual editor primitives: box 1x1x1, sphere of diameter 1, capsule and cylinder
// of height 2 and radius 0.5 along y, plane 10x10 in xz facing +y. All centred on the origin.
// Triangles wind so that cross(b - a, c - a) points out of the surface. The renderer uploads a
// mesh on first draw, like a Texture.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};  // v = 0 at the bottom of the image
};

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    // The built-in shapes. Each is made once and shared (meshes never change after creation), so
    // every box in a level batches with every other.
    static std::shared_ptr<const Mesh> box();
    static std::shared_ptr<const Mesh> sphere();
    static std::shared_ptr<const Mesh> capsule();
    static std::shared_ptr<const Mesh> cylinder();
    static std::shared_ptr<const Mesh> plane();
    // A built-in shape by name ("box" or "cube", "sphere", "capsule", "cylinder", "plane", any
    // case of the first letter); null for any other name.
    static std::shared_ptr<const Mesh> primitive(const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }

    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    std::uint64_t id_ = 0;
};

}  // namespace eng
