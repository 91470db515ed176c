// Mesh: storage and the built-in primitive shapes.
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

// Builds meshes and the shared primitive shapes. Each shape function fills a Builder with vertices
// and triangles, and finish() moves them into a Mesh, whose constructor computes the bounds and
// draws an id from this counter. Sphere, capsule and cylinder sides come from one
// surface-of-revolution routine, while box and plane are laid out directly. The public accessors
// build their shape on first use and hand out that same instance afterwards.
std::atomic<std::uint64_t> nextMeshId{1};

struct Builder {
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> i;

    // Returns the new vertex's index, which quad() and tri() take as corners.
    std::uint32_t add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Two triangles a-b-c, a-c-d, flipped where needed so they face along `outward`.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
              glm::vec3 outward) {
        tri(a, b, c, outward);
        tri(a, c, d, outward);
    }
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
        glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The cross product points towards the side from which a-b-c runs counter-clockwise. If
        // that is away from `outward`, swapping two corners turns the triangle round, so callers
        // need not track winding.
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    // Moves both buffers out, so a Builder makes one mesh.
    std::shared_ptr<Mesh> finish(std::string name) {
        return std::make_shared<Mesh>(std::move(name), std::move(v), std::move(i));
    }
};

// A surface of revolution around y: `profile` gives (radius, y, normal in the rz plane) for
// rows 0..rows; each row is a ring of segments + 1 vertices (the seam repeats for uvs).
template <class Profile>
void revolve(Builder& b, int segments, int rows, Profile profile) {
    // Indices are offset by what the builder already holds, so shapes can be combined.
    auto base = static_cast<std::uint32_t>(b.v.size());
    for (int r = 0; r <= rows; ++r) {
        auto [radius, y, n] = profile(r);
        for (int s = 0; s <= segments; ++s) {
            // The angle starts at +z and turns towards +x. The last vertex of a ring repeats the
            // first position but has u = 1 instead of 0.
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            // n.x scales the outward direction and n.y the vertical one, which turns the 2D
            // profile normal into 3D.
            glm::vec3 normal = glm::normalize(dir * n.x + glm::vec3(0.0f, n.y, 0.0f));
            b.add(dir * radius + glm::vec3(0.0f, y, 0.0f), normal,
                  {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(rows)});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // The cell's corners are a and a + 1 on this row, c and c + 1 on the next.
            std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            std::uint32_t c = a + stride;
            // Adding the normals of opposite corners gives a direction pointing out of the cell,
            // enough for tri() to choose the winding.
            glm::vec3 out = b.v[a].normal + b.v[c + 1].normal;
            // Degenerate triangles at the poles are harmless; skip them to keep counts honest.
            if (glm::length(b.v[a].position - b.v[a + 1].position) > 1e-6f)
                b.tri(a, a + 1, c + 1, out);
            // The same test for the next row's edge, which shrinks to a point at the top pole. A
            // 24 by 16 sphere loses 24 triangles at each pole: 768 - 48 = 720.
            if (glm::length(b.v[c].position - b.v[c + 1].position) > 1e-6f)
                b.tri(a, c + 1, c, out);
        }
}

// Closes one end with a fan around a centre vertex. `facing` is 1 for up and -1 for down. The rim
// gets its own vertices because the side's normals point outwards, and sharing them would smooth
// the edge.
void cap(Builder& b, int segments, float y, float radius, float facing) {
    glm::vec3 n(0.0f, facing, 0.0f);
    std::uint32_t centre = b.add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    auto first = static_cast<std::uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        b.add({std::sin(a) * radius, y, std::cos(a) * radius}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // tri() orients each slice along n, so the same loop serves top and bottom.
    for (int s = 0; s < segments; ++s)
        b.tri(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1, n);
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      id_(nextMeshId++) {
    // The bounds start from a real vertex, since starting at the origin would wrongly include it.
    // A mesh without vertices keeps its default bounds.
    if (!vertices_.empty()) {
        boundsMin_ = boundsMax_ = vertices_.front().position;
        for (const auto& v : vertices_) {
            boundsMin_ = glm::min(boundsMin_, v.position);
            boundsMax_ = glm::max(boundsMax_, v.position);
        }
    }
}

namespace {

std::shared_ptr<Mesh> buildBox() {
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // Each face has four vertices of its own, for flat normals and full 0..1 uvs: 24
            // vertices and 12 triangles in all.
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), w(0.0f);
            // The face is spanned by the other two axes; for axis 0 (x), u is y and w is z. On
            // negative faces this order winds inwards, and quad() flips it.
            u[(axis + 1) % 3] = 1.0f;
            w[(axis + 2) % 3] = 1.0f;
            glm::vec3 c = n * 0.5f;
            std::uint32_t a = b.add(c - u * 0.5f - w * 0.5f, n, {0, 0});
            std::uint32_t bb = b.add(c + u * 0.5f - w * 0.5f, n, {1, 0});
            std::uint32_t cc = b.add(c + u * 0.5f + w * 0.5f, n, {1, 1});
            std::uint32_t d = b.add(c - u * 0.5f + w * 0.5f, n, {0, 1});
            b.quad(a, bb, cc, d, n);
        }
    return b.finish("box");
}

std::shared_ptr<Mesh> buildSphere(int segments, int rings) {
    Builder b;
    revolve(b, segments, rings, [rings](int r) {
        // phi runs from 0 at the bottom pole to pi at the top, giving a sphere of diameter 1
        // centred on the origin.
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        float y = -std::cos(phi) * 0.5f;
        float radius = std::sin(phi) * 0.5f;
        return std::tuple{radius, y, glm::vec2(std::sin(phi), -std::cos(phi))};
    });
    return b.finish("sphere");
}

std::shared_ptr<Mesh> buildCapsule(int segments, int rings) {
    Builder b;
    // Bottom hemisphere rows 0..rings, then the top one; the straight part joins their equators.
    int rows = rings * 2 + 1;
    revolve(b, segments, rows, [rings](int r) {
        bool top = r > rings;
        // The equator is used twice, which makes the straight part. With rings = 8, rows 8 and 9
        // both have k = 8 and radius 0.5, but lie at y = -0.5 and y = 0.5. The whole capsule spans
        // y from -1 to 1.
        int k = top ? r - 1 : r;
        float phi = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(rings * 2);
        float y = -std::cos(phi) * 0.5f + (top ? 0.5f : -0.5f);
        return std::tuple{std::sin(phi) * 0.5f, y, glm::vec2(std::sin(phi), -std::cos(phi))};
    });
    return b.finish("capsule");
}

std::shared_ptr<Mesh> buildCylinder(int segments) {
    Builder b;
    revolve(b, segments, 1, [](int r) {
        // Two rings with purely horizontal normals form the open side; the caps below close it.
        return std::tuple{0.5f, r == 0 ? -1.0f : 1.0f, glm::vec2(1.0f, 0.0f)};
    });
    cap(b, segments, 1.0f, 0.5f, 1.0f);
    cap(b, segments, -1.0f, 0.5f, -1.0f);
    return b.finish("cylinder");
}

std::shared_ptr<Mesh> buildPlane(int cells) {
    Builder b;
    // At least one cell, since the count is a divisor below.
    cells = std::max(cells, 1);
    glm::vec3 n(0.0f, 1.0f, 0.0f);
    auto stride = static_cast<std::uint32_t>(cells + 1);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(cells);
            float fz = static_cast<float>(z) / static_cast<float>(cells);
            // Always 10 units wide and centred on the origin; the cell count changes only the
            // subdivision, so 10 cells are 1 unit each.
            b.add({(fx - 0.5f) * 10.0f, 0.0f, (fz - 0.5f) * 10.0f}, n, {fx, fz});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>(z) * stride + static_cast<std::uint32_t>(x);
            // Going along x and then z winds the cell face down, so quad() flips it to match n.
            b.quad(a, a + 1, a + stride + 1, a + stride, n);
        }
    return b.finish("plane");
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::box() {
    // A function-local static is initialised once, even with several threads calling, so all
    // callers share one mesh and one id. The same holds for the shapes below.
    static const std::shared_ptr<const Mesh> shared = buildBox();
    return shared;
}
std::shared_ptr<const Mesh> Mesh::sphere() {
    static const std::shared_ptr<const Mesh> shared = buildSphere(24, 16);
    return shared;
}
std::shared_ptr<const Mesh> Mesh::capsule() {
    static const std::shared_ptr<const Mesh> shared = buildCapsule(24, 8);
    return shared;
}
std::shared_ptr<const Mesh> Mesh::cylinder() {
    static const std::shared_ptr<const Mesh> shared = buildCylinder(24);
    return shared;
}
std::shared_ptr<const Mesh> Mesh::plane() {
    static const std::shared_ptr<const Mesh> shared = buildPlane(10);
    return shared;
}

// Matches exact spellings only: "cube" and "Cube" both give the box, while "CUBE" or any other
// name gives null, which callers must handle.
std::shared_ptr<const Mesh> Mesh::primitive(const std::string& name) {
    if (name == "box" || name == "cube" || name == "Cube") return box();
    if (name == "sphere" || name == "Sphere") return sphere();
    if (name == "capsule" || name == "Capsule") return capsule();
    if (name == "cylinder" || name == "Cylinder") return cylinder();
    if (name == "plane" || name == "Plane") return plane();
    return nullptr;
}

}  // namespace eng
