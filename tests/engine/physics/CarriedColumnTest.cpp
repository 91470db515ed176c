// A column at rest stays at rest while it is only carried, and notices at once what it is carried
// onto or off: a lower piece, a gap, a piece like the one it left, its ground moved or gone.
#include <cmath>
#include <optional>
#include <ostream>

#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::PhysicsTest;

constexpr float kCube = 0.2f;
constexpr int kCubes = 3;
constexpr float kCarry = 0.05f;  // along z per step
constexpr int kSettleSteps = 10;
constexpr int kRunSteps = 60;     // carried from z = 0 to z = 3, well onto the next piece

enum class Change { None, Carry, LowerGround, DisableGround, LiftTopCube, LiftTopCubeWhileCarried };

struct Case {
    const char* name;
    Change change;
    std::optional<float> nextTop;  // the piece from z = 1 on, if any
    std::optional<float> bottomAt;  // the bottom cube's foot at the end; none: still falling
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CarriedColumnTest : public PhysicsTest, public ::testing::WithParamInterface<Case> {
protected:
    // The column on a piece reaching from z = -1 to z = 1, its top at 0.
    void build(const Case& c) {
        first = slab(0.0f, 0.0f, 2.0f);
        if (c.nextTop) slab(*c.nextTop, 3.0f, 4.0f);
        player = object("Player", {0, 0, 0});
        for (int k = 0; k < kCubes; ++k) {
            SceneObject* cube = object("Cube" + std::to_string(k), {0, kCube * (static_cast<float>(k) + 0.5f), 0}, player);
            box(cube, glm::vec3(kCube));
            body(cube)->settleInParent = true;
            cubes.push_back(cube);
        }
    }
    SceneObject* slab(float top, float z, float length) {
        SceneObject* s = object("Slab", {0, top - 0.5f, z});
        box(s, {4, 1, length});
        return s;
    }
    float foot() const { return cubes[0]->transform().position().y - 0.5f * kCube; }
    // Each cube flush on the one below.
    void expectStacked() const {
        for (int k = 1; k < kCubes; ++k) {
            float gap = cubes[k]->transform().position().y - cubes[k - 1]->transform().position().y;
            EXPECT_NEAR(gap, kCube, 1e-4f) << cubes[k]->name();
        }
    }

    SceneObject* first = nullptr;
    SceneObject* player = nullptr;
    std::vector<SceneObject*> cubes;
};

TEST_P(CarriedColumnTest, FollowsWhatItStandsOn) {
    const Case& c = GetParam();
    build(c);
    steps(kSettleSteps);
    ASSERT_NEAR(foot(), 0.0f, 1e-4f) << "settled on the first piece";
    if (c.change == Change::LowerGround) first->transform().setPosition(first->transform().position() - glm::vec3(0, 0.1f, 0));
    if (c.change == Change::DisableGround) first->getComponent<BoxCollider>()->setEnabled(false);
    if (c.change == Change::LiftTopCube) cubes.back()->transform().translate({0, 0.1f, 0});
    float highest = -INFINITY;
    float lowest = INFINITY;
    for (int i = 0; i < kRunSteps; ++i) {
        bool carried = c.change == Change::Carry || c.change == Change::LiftTopCubeWhileCarried;
        if (carried) player->transform().setPosition({0, 0, kCarry * static_cast<float>(i + 1)});
        // Moved in the same step as the column that carries it: it still falls back.
        if (c.change == Change::LiftTopCubeWhileCarried && i == kRunSteps / 2) cubes.back()->transform().translate({0, 0.1f, 0});
        steps(1);
        highest = std::max(highest, foot());
        lowest = std::min(lowest, foot());
    }
    if (c.bottomAt) {
        EXPECT_NEAR(foot(), *c.bottomAt, 1e-4f);
        expectStacked();
    } else {
        EXPECT_LT(foot(), -1.0f) << "falls freely";
    }
    EXPECT_LE(highest, 1e-4f) << "the bottom cube never lifted";
    if (c.bottomAt && *c.bottomAt == 0.0f) {
        EXPECT_GE(lowest, -1e-4f) << "no dip on the way";
    }
}

INSTANTIATE_TEST_SUITE_P(Columns, CarriedColumnTest,
                         ::testing::Values(Case{"StandingStill", Change::None, std::nullopt, 0.0f},
                                           Case{"OntoAPieceAsHigh", Change::Carry, 0.0f, 0.0f},
                                           Case{"DownOntoALowerPiece", Change::Carry, -0.2f, -0.2f},
                                           Case{"OffTheEdgeIntoNothing", Change::Carry, std::nullopt, std::nullopt},
                                           Case{"GroundLoweredBeneathIt", Change::LowerGround, std::nullopt, -0.1f},
                                           Case{"GroundSwitchedOff", Change::DisableGround, std::nullopt, std::nullopt},
                                           Case{"TopCubeLiftedOffIt", Change::LiftTopCube, std::nullopt, 0.0f},
                                           Case{"TopCubeLiftedWhileCarried", Change::LiftTopCubeWhileCarried, 0.0f, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

// On a piece turned about the up axis, the column is held up to the piece's true edge, not to
// the edge of its bounds, and then falls.
using TurnedPieceTest = PhysicsTest;

TEST_F(TurnedPieceTest, ColumnCarriedAcrossATurnedPieceFallsAtItsEdge) {
    SceneObject* piece = object("Piece", {0, -0.5f, 0});
    piece->transform().setRotation(quatFromEuler({0, 45, 0}));
    box(piece, {4, 1, 2});
    SceneObject* player = object("Player", {0, 0, 0});
    SceneObject* cube = object("Cube", {0, 0.5f * kCube, 0}, player);
    box(cube, glm::vec3(kCube));
    body(cube)->settleInParent = true;
    auto foot = [&] { return cube->transform().position().y - 0.5f * kCube; };
    steps(kSettleSteps);
    // Along the path the piece ends at z = sqrt(2), its bounds at 2.1.
    float z = 0.0f;
    for (; z < 1.2f; z += 0.02f) {
        player->transform().setPosition({0, 0, z});
        steps(1);
        ASSERT_NEAR(foot(), 0.0f, 1e-4f) << "at z " << z;
    }
    for (; z < 1.9f; z += 0.02f) {
        player->transform().setPosition({0, 0, z});
        steps(1);
    }
    EXPECT_LT(foot(), -0.2f) << "still held past the piece's edge";
}

}  // namespace
}  // namespace eng
