// Built-in shapes (size, closed outward winding) and the mesh file readers with their errors.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/MeshLoader.h"

namespace eng {
namespace {

TEST(MeshTest, PrimitivesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    } cases[] = {
        {"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    };
    for (const auto& c : cases) {
        auto mesh = Mesh::primitive(c.name);
        ASSERT_TRUE(mesh) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mesh->boundsMin()[i], c.min[i], 1e-4f) << c.name;
            EXPECT_NEAR(mesh->boundsMax()[i], c.max[i], 1e-4f) << c.name;
        }
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        ASSERT_EQ(idx.size() % 3, 0u);
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, d = v[idx[t + 2]].position;
            // With counter-clockwise corners the cross product points towards the viewer: (0,0,0),
            // (1,0,0), (0,1,0) gives (0,0,1).
            glm::vec3 n = glm::cross(b - a, d - a);
            glm::vec3 centre = (a + b + d) / 3.0f;
            // The solid shapes are convex and centred on the origin, so a triangle's own centre
            // serves as its outward direction. The plane lies at y = 0, where that dot product
            // would be zero, so straight up is used instead.
            glm::vec3 outward = std::string(c.name) == "plane" ? glm::vec3(0, 1, 0) : centre;
            ASSERT_GT(glm::dot(n, outward), 0.0f) << c.name << " triangle " << t / 3;
        }
    }
    EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
    // Compares pointers, not contents: both calls must return the very same mesh object.
    EXPECT_EQ(Mesh::box(), Mesh::primitive("Cube")) << "shared, so boxes batch together";
}

TEST(MeshTest, ReadsObjFacesFannedWithNormalsComputedWhenAbsent) {
    std::istringstream obj(R"(# a unit quad
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 1
f 1/1 2/1 3/2 4/2
)");
    auto mesh = loadObjMesh(obj, "quad.obj");
    // Fanning turns the four-cornered face into two triangles, hence six indices. The corners are
    // four different position/uv pairs, so four vertices are enough.
    EXPECT_EQ(mesh->indices().size(), 6u);
    EXPECT_EQ(mesh->vertices().size(), 4u);
    // The file has no vn lines, so the normal comes from the winding: (1,0,0) x (1,1,0) = (0,0,1).
    for (const auto& v : mesh->vertices()) EXPECT_EQ(v.normal, glm::vec3(0, 0, 1));
    // OBJ indices count from 1, so the third corner, 3/2, takes the second vt line.
    EXPECT_EQ(mesh->vertices()[2].uv, glm::vec2(1, 1));
}

// Each row breaks one rule, and the message must name both the file and the fault. Position index
// 3 is refused with only two positions read, index 5 with only three vertices, and five position
// numbers do not make whole triples.
TEST(MeshTest, BadMeshFilesNameTheFileAndTheLineOrField) {
    struct Case {
        bool obj;
        const char* text;
        const char* mentions;
    } cases[] = {
        {true, "v 0 0 0\nv 1 0\n", "line 2"},
        {true, "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: position index 3"},
        {true, "v 0 0 0\nf 1 1\n", "at least three"},
        {true, "v 0 0 0\n", "no faces"},
        {false, "{", "not valid JSON"},
        {false, "[]", "not a JSON object"},
        {false, R"({"primitive": "teapot"})", "field 'primitive'"},
        {false, R"({"indices": [0, 1, 2]})", "missing field 'positions'"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 5]})", "field 'indices'"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 2], "uvs": [0]})", "field 'uvs'"},
        {false, R"({"positions": [0,0,0, 1,0], "indices": [0, 1, 2]})", "field 'positions'"},
    };
    for (const auto& c : cases) {
        try {
            if (c.obj) {
                std::istringstream in(c.text);
                loadObjMesh(in, "bad.obj");
            } else {
                loadJsonMesh(c.text, "bad.json");
            }
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.obj ? "bad.obj" : "bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

TEST(MeshTest, JsonMeshesGiveTheirTriangles) {
    auto mesh = loadJsonMesh(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 2]})", "tri.json");
    EXPECT_EQ(mesh->vertices().size(), 3u);
    EXPECT_EQ(mesh->vertices()[0].normal, glm::vec3(0, 0, 1));
    // A primitive named in a JSON file yields the shared built-in mesh rather than a copy of it.
    EXPECT_EQ(loadJsonMesh(R"({"primitive": "sphere"})", "s.json"), Mesh::sphere());
}

}  // namespace
}  // namespace eng
