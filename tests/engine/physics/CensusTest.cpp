// What PhysicsWorld::census reads back: enough of Bullet's world to rebuild it object for object.
#include <algorithm>

#include "PhysicsFixture.h"

namespace eng::testing {
namespace {

class CensusTest : public PhysicsTest {
protected:
    // Returns the first object that matches both kind and trigger, or null when there is none. The
    // first is enough because no scene here holds two objects of the same combination. The pointer
    // goes into the caller's vector, so that vector must outlive it unchanged.
    const CensusObject* find(const std::vector<CensusObject>& census, CensusObject::Kind kind, bool trigger) {
        auto it = std::find_if(census.begin(), census.end(),
                               [&](const CensusObject& o) { return o.kind == kind && o.trigger == trigger; });
        return it == census.end() ? nullptr : &*it;
    }
};

TEST_F(CensusTest, HoldsEveryObjectWithItsKindShapeAndPose) {
    ground();
    SceneObject* gem = object("Gem", {3, 0.5f, 0});
    box(gem, glm::vec3(0.5f), true);
    SceneObject* cube = object("Cube", {0, 2, 0});
    box(cube, glm::vec3(1.0f));
    SceneObject* side = object("Side", {0.5f, 0, 0}, cube);
    box(side, glm::vec3(0.25f));
    body(cube)->mass = 2.0f;
    steps(1);

    const std::vector<CensusObject> census = world->census();
    // Four colliders make three objects: the ground, the gem, and one body that carries both
    // remaining boxes.
    EXPECT_EQ(census.size(), world->stats().objects);
    EXPECT_EQ(world->stats().steps, 1u);

    const CensusObject* floor = find(census, CensusObject::Kind::Static, false);
    ASSERT_NE(floor, nullptr);
    EXPECT_FALSE(floor->body);
    ASSERT_EQ(floor->parts.size(), 1u);
    EXPECT_EQ(floor->parts[0].kind, CensusPart::Kind::Box);
    // The 20 is half the width of the fixture's ground along x, so this and the height below
    // change if ground() does.
    EXPECT_NEAR(floor->parts[0].halfExtents.x, 20.0f, 1e-4f);
    EXPECT_NEAR(floor->position.y, -0.5f, 1e-5f);

    const CensusObject* trigger = find(census, CensusObject::Kind::Static, true);
    ASSERT_NE(trigger, nullptr);
    EXPECT_NEAR(trigger->position.x, 3.0f, 1e-5f);

    // One body carrying both boxes: a compound, the child box where its object sits.
    const CensusObject* falling = find(census, CensusObject::Kind::Dynamic, false);
    ASSERT_NE(falling, nullptr);
    EXPECT_TRUE(falling->body);
    EXPECT_TRUE(falling->compound);
    ASSERT_EQ(falling->parts.size(), 2u);
    EXPECT_NEAR(falling->inverseMass, 0.5f, 1e-6f);
    EXPECT_LT(falling->velocity.y, 0.0f);
    // Parts are searched rather than indexed, so their order does not matter. The child box is
    // told from the cube's own by its offset of 0.5 along x and its half extent of 0.125, half of
    // 0.25; the cube's is 0.5.
    const bool childAtSide = std::any_of(falling->parts.begin(), falling->parts.end(), [](const CensusPart& p) {
        return std::abs(p.position.x - 0.5f) < 1e-4f && std::abs(p.halfExtents.x - 0.125f) < 1e-4f;
    });
    EXPECT_TRUE(childAtSide);
}

TEST_F(CensusTest, AnObjectDestroyedLeavesIt) {
    ground();
    SceneObject* gem = object("Gem", {3, 0.5f, 0});
    box(gem, glm::vec3(0.5f), true);
    steps(1);
    ASSERT_EQ(world->census().size(), 2u);
    scene().destroy(gem);
    // The census is read only after another step, so nothing here demands that the gem is gone
    // straight after destroy().
    steps(1);
    const std::vector<CensusObject> census = world->census();
    ASSERT_EQ(census.size(), 1u);
    // With a single entry left, the flag tells which one it is: the gem was the trigger, so this
    // must be the ground.
    EXPECT_FALSE(census[0].trigger);
    EXPECT_EQ(world->stats().objects, 1u);
}

}  // namespace
}  // namespace eng::testing
