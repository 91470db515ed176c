// Riding bodies that fall onto something: settling lands them flush and still, and the landing
// still begins a collision, as a falling body's would.
#include <ostream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"

namespace eng {
namespace {

using testing::PhysicsTest;

constexpr float kCube = 0.2f;
constexpr float kPathY = 0.1f;  // the bottom cube's centre rides the path, half a cube over the ground
constexpr float kPitLength = 1.2f;
constexpr float kFrame = 1.0f / 60.0f;

struct PitCase {
    float edge;   // where the pit begins along the path
    float depth;  // of its floor under the ground's top
    int cubes;
};

void PrintTo(const PitCase& c, std::ostream* os) {
    *os << "edge " << c.edge << ", depth " << c.depth << ", " << c.cubes << " cubes";
}

class PitLanding : public PhysicsTest, public ::testing::WithParamInterface<PitCase> {
protected:
    // A slab from `from` to `to` along +z, its top at `top`: a unit box scaled, as level tiles are.
    void slab(const std::string& name, float from, float to, float top) {
        SceneObject* o = object(name, {0.0f, top - 0.3f, 0.5f * (from + to)});
        o->transform().setLocalScale({1.3f, 0.6f, to - from});
        box(o);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
    }

    // A column of cubes riding a follower along +z at 3 units a second, each with a probe.
    void buildColumn(int count) {
        SceneObject* spline = object("Spline", {0, 0, 0});
        auto* path = spline->addComponent<Path>();
        path->setPoints({{0, kPathY, 0}, {0, kPathY, 10}, {0, kPathY, 20}});
        SceneObject* player = object("Player", {0, 0, 0});
        follower = player->addComponent<PathFollower>();
        follower->followSpeed = 3.0f;
        SceneObject* cubes = object("Cubes", {0, 0, 0}, player);
        for (int k = 0; k < count; ++k) {
            SceneObject* cube = scene().spawn("Cube" + std::to_string(k), cubes);
            cube->transform().setLocalPosition({0, kCube * static_cast<float>(k), 0});
            cube->transform().setLocalEulerAngles({-90, 0, 0});
            cube->transform().setLocalScale(glm::vec3(kCube));
            box(cube);
            Rigidbody* b = body(cube);
            b->settleInParent = true;
            b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                             RigidbodyConstraints::FreezeRotation;
            probe(cube);
        }
        follower->setPath(path);  // carries the column onto the path's start
    }

    PathFollower* follower = nullptr;
};

// The bottom cube leaves the ground's edge, drops onto the pit's floor and rides along it: one
// collision with the floor, at any phase of the step and frame against the edge and any depth;
// gliding flush along the ground begins none, and the cubes above meet only their own column.
TEST_P(PitLanding, DropOntoThePitFloorBeginsOneCollision) {
    const PitCase& c = GetParam();
    // The ground reaches a little over the pit's end, as level tiles do.
    slab("Ground", -2.0f, c.edge + 0.01f, 0.0f);
    slab("Floor", c.edge, c.edge + kPitLength, -c.depth);
    buildColumn(c.cubes);
    follower->follow = true;
    while (follower->distance() < c.edge + kPitLength - 0.2f) frames(1);

    EXPECT_EQ(count("Cube0 hit Floor"), 1);
    EXPECT_EQ(count("Cube0 hit Ground"), 0);
    EXPECT_NEAR(scene().find("Cube0")->transform().position().y, kCube / 2 - c.depth, 1e-4f) << "rides the floor";
    for (int k = 1; k < c.cubes; ++k) EXPECT_EQ(count("Cube" + std::to_string(k) + " hit Floor"), 0) << k;
}

INSTANTIATE_TEST_SUITE_P(Edges, PitLanding,
                         ::testing::Values(PitCase{2.0f, 0.05f, 1}, PitCase{2.013f, 0.05f, 1}, PitCase{2.026f, 0.05f, 1},
                                           PitCase{2.039f, 0.05f, 1}, PitCase{2.052f, 0.05f, 1},
                                           PitCase{2.0f, 0.05f, 3}, PitCase{2.026f, 0.05f, 3},
                                           PitCase{2.0f, 0.2f, 1}, PitCase{2.039f, 0.2f, 3}),
                         [](const auto& test) {
                             const PitCase& c = test.param;
                             return "Edge" + std::to_string(static_cast<int>(c.edge * 1000.0f + 0.5f)) + "Depth" +
                                    std::to_string(static_cast<int>(c.depth * 100.0f + 0.5f)) + "Cubes" +
                                    std::to_string(c.cubes);
                         });

}  // namespace
}  // namespace eng
