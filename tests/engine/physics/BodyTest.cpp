// Body motion: gravity, forces, kinematic switches, constraints, transform sync and sleep.
#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::kStep;
using testing::PhysicsTest;

using BodyTest = PhysicsTest;

// Runs rigid bodies through a known number of physics steps and checks the velocity, position or
// sleep state they end with. A test builds its objects, advances time with steps() and reads the
// result, often changing something and stepping again. One step is 0.02 s, so steps(50) is one
// second, and the expected numbers follow from that. Mover plays the part of game code that shifts
// a transform in update(); it moves kinematic bodies and the parents of dynamic ones, while the
// simulation moves the rest.
class Mover : public Component {
public:
    glm::vec3 velocity{0.0f};
    // World space keeps the direction independent of the object's own rotation. At 2 m/s a step of
    // 0.02 s adds 0.04 m, so 50 steps add 2 m.
    void update() override { transform().translate(velocity * engine().time().deltaTime, Space::World); }
};

TEST_F(BodyTest, FreeFallFollowsGravityAndNoGravityStaysPut) {
    SceneObject* falling = object("Falling", {0, 10, 0});
    Rigidbody* a = body(falling);
    SceneObject* floating = object("Floating", {5, 10, 0});
    body(floating)->useGravity = false;
    steps(50);
    EXPECT_NEAR(a->velocity().y, -9.81f, 0.05f);
    // Bullet updates velocity before position, so the stepped fall is slightly longer than the
    // formula's: 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50) = 5.00 m against 4.905 m. The tolerance
    // has to cover that 0.1 m.
    EXPECT_NEAR(falling->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 10.0f);
}

// One row per force mode. Pushes must lie along x, since the test reads only that component, and
// the name becomes the suffix of the test's name.
struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 push;
    float mass;
    float expectedSpeed;  // after one step
    bool visibleAtOnce;   // velocity() shows it before the step
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Reads the velocity three times: right after the push, after one step and after three more. The
// first reading separates modes that change velocity at once from those that wait for the step to
// integrate them.
TEST_P(ForceModeTest, ChangesVelocityByItsRule) {
    const ForceCase& c = GetParam();
    SceneObject* o = object("Body", {0, 0, 0});
    Rigidbody* b = body(o);
    b->useGravity = false;
    b->mass = c.mass;
    steps(1);
    b->addForce(c.push, c.mode);
    EXPECT_NEAR(b->velocity().x, c.visibleAtOnce ? c.expectedSpeed : 0.0f, 1e-4f);
    steps(1);
    EXPECT_NEAR(b->velocity().x, c.expectedSpeed, 1e-4f);
    // A force lasts one step only.
    steps(3);
    // A force that was not cleared would keep adding: the Force row would read 4 m/s here instead
    // of 1.
    EXPECT_NEAR(b->velocity().x, c.expectedSpeed, 1e-4f);
}

// A mass of 2 tells apart the modes that divide by mass from those that do not. Force gives 100 /
// 2 * 0.02 = 1 m/s, Acceleration 100 * 0.02 = 2, Impulse 4 / 2 = 2 and VelocityChange 4.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {100, 0, 0}, 2.0f, 100 / 2.0f * kStep, false},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {100, 0, 0}, 2.0f, 100 * kStep, false},
                                           ForceCase{"Impulse", ForceMode::Impulse, {4, 0, 0}, 2.0f, 2.0f, true},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {4, 0, 0}, 2.0f, 4.0f, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndForcesUntilSwitchedOff) {
    SceneObject* limb = object("Limb", {0, 5, 0});
    box(limb, glm::vec3(0.2f));
    Rigidbody* b = body(limb, true);
    // This impulse must be dropped, not stored. If it were kept until the body turns dynamic, it
    // would show up in the y velocity checked at the end.
    b->addForce({0, 100, 0}, ForceMode::Impulse);
    steps(10);
    EXPECT_FLOAT_EQ(limb->transform().position().y, 5.0f);
    // Limp, then thrown up by a force of one step, as the ragdoll is.
    b->isKinematic = false;
    b->mass = 0.5f;
    b->addForce({0, 3000, 1000});
    steps(1);
    // 3000 / 0.5 * 0.02 is 120 m/s, less 0.196 for one step of gravity, so about 119.8. Gravity
    // has to act from the very first step after the switch.
    EXPECT_NEAR(b->velocity().y, 3000 / 0.5f * kStep - 9.81f * kStep, 0.01f);
    EXPECT_NEAR(b->velocity().z, 1000 / 0.5f * kStep, 0.01f);
    EXPECT_GT(limb->transform().position().y, 5.0f);
}

// At 60 m/s a 0.2 m cube moves 1.2 m a step, more than the slab is thick.
TEST_F(BodyTest, FastSmallBodyDoesNotPassThroughTheGround) {
    ground();
    SceneObject* cube = object("Cube", {0, 3, 0});
    box(cube, glm::vec3(0.2f));
    // The centre goes from 3 to about 1.8, then 0.6, and the next full step would put it near
    // -0.6, below the ground's top. The body has to be stopped within that step to end at 0.1,
    // half its height.
    body(cube)->setVelocity({0, -60, 0});
    steps(10);
    EXPECT_NEAR(cube->transform().position().y, 0.1f, 0.05f);
}

// The pusher has a kinematic body, but only its transform is written, by Mover. The test checks
// that the body follows the transform, gets a velocity from that motion and passes it on to the
// crate.
TEST_F(BodyTest, KinematicBodyMovedByCodePushesADynamicOne) {
    ground();
    SceneObject* pusher = object("Pusher", {0, 0.5f, 0});
    box(pusher);
    body(pusher, true);
    pusher->addComponent<Mover>()->velocity = {0, 0, 2};
    SceneObject* crate = object("Crate", {0, 0.25f, 1.0f});
    box(crate, glm::vec3(0.5f));
    body(crate);
    steps(50);
    EXPECT_NEAR(pusher->transform().position().z, 2.0f, 1e-3f);
    // At its target within the step, moving at the speed that took it there.
    EXPECT_NEAR(pusher->getComponent<Rigidbody>()->velocity().z, 2.0f, 1e-3f);
    // Above the crate: the ray meets the pusher's front face where its transform puts it.
    auto hit = world->raycast({{0, 0.8f, 10}, {0, 0, -1}}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), pusher);
    EXPECT_NEAR(hit->point.z, pusher->transform().position().z + 0.5f, 1e-3f);
    // Pushed ahead of the pusher's front face.
    EXPECT_GT(crate->transform().position().z, 2.5f);
}

TEST_F(BodyTest, KinematicBodyGivenAColliderAfterMovingWithoutOneStartsWhereItIsAtRest) {
    ground();
    SceneObject* pusher = object("Pusher", {0, 0.5f, 0});
    BoxCollider* collider = box(pusher);
    collider->setEnabled(false);
    Rigidbody* b = body(pusher, true);
    auto* mover = pusher->addComponent<Mover>();
    mover->velocity = {0, 0, 2};
    steps(50);
    // Motion stops before the collider comes back, so the speed expected afterwards is zero. By
    // now the pusher stands at z = 2, with its front face at 2.5.
    mover->velocity = glm::vec3(0.0f);
    collider->setEnabled(true);
    steps(1);
    auto hit = world->raycast({{0, 0.5f, 10}, {0, 0, -1}}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), pusher);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
    // Not the speed of a jump from wherever Bullet last had it.
    EXPECT_LT(glm::length(b->velocity()), 1e-3f);
}

TEST_F(BodyTest, FrozenAxesDoNotMove) {
    SceneObject* o = object("Cube", {0, 5, 0});
    Rigidbody* b = body(o);
    // Position y is left free, so the body must still fall while x, z and all rotation are held.
    b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                     RigidbodyConstraints::FreezeRotation;
    // Unfrozen, 5 m/s over 20 steps (0.4 s) would carry the cube 2 m along both x and z.
    b->addForce({5, 0, 5}, ForceMode::VelocityChange);
    b->addTorque({3, 3, 3}, ForceMode::VelocityChange);
    steps(20);
    glm::vec3 p = o->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    EXPECT_NEAR(p.y, 5.0f - 0.5f * 9.81f * 0.16f, 0.05f);
    // The identity quaternion is written w first. A quaternion and its negative are the same
    // rotation, hence the absolute value of the dot product.
    EXPECT_NEAR(std::abs(glm::dot(o->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

// A dynamic cube under a moving parent is carried along and still falls; released, it stays.
TEST_F(BodyTest, DynamicChildIsCarriedByItsParentAndStaysBehindWhenReleased) {
    SceneObject* carrier = object("Carrier", {0, 2, 0});
    carrier->addComponent<Mover>()->velocity = {0, 0, 3};
    SceneObject* cube = object("Cube", {0, 2, 0}, carrier);
    box(cube, glm::vec3(0.2f));
    Rigidbody* b = body(cube);
    // Freezing x and z stops the simulation from moving the cube along them, yet the parent's
    // motion must still carry it.
    b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                     RigidbodyConstraints::FreezeRotation;
    steps(20);
    // The carrier covers 0.06 m a step, so 0.07 lets the cube lag by one step at most.
    EXPECT_NEAR(cube->transform().position().z, carrier->transform().position().z, 0.07f);
    EXPECT_LT(cube->transform().position().y, 1.9f);
    EXPECT_LT(b->velocity().y, -3.0f);
    cube->transform().setParent(nullptr);
    float releasedAt = cube->transform().position().z;
    steps(20);
    EXPECT_FLOAT_EQ(cube->transform().position().z, releasedAt);
    // Another 20 steps take the carrier 1.2 m further, which shows that it kept moving while the
    // released cube stayed.
    EXPECT_GT(carrier->transform().position().z, releasedAt + 1.0f);
}

// Unlike the carrier above, this parent has a body of its own, and its motion comes from the
// simulation. The child's body then keeps its own world pose instead of following.
TEST_F(BodyTest, ChildBodyKeepsItsOwnPoseWhenBothFall) {
    SceneObject* parent = object("Parent", {0, 10, 0});
    body(parent)->useGravity = false;
    SceneObject* child = object("Child", {0, 10, 0}, parent);
    body(child);
    parent->getComponent<Rigidbody>()->addForce({1, 0, 0}, ForceMode::VelocityChange);
    steps(50);
    // The child fell under gravity alone; the parent's drift did not drag it sideways.
    EXPECT_NEAR(child->transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(child->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(parent->transform().position().x, 1.0f, 1e-3f);
}

TEST_F(BodyTest, RestingBodySleepsAndWakesWhenMovedOrWoken) {
    ground();
    SceneObject* cube = object("Cube", {0, 0.1f, 0});
    box(cube, glm::vec3(0.2f));
    Rigidbody* b = body(cube);
    // Four seconds at rest, long enough for the body to be put to sleep.
    steps(200);
    EXPECT_TRUE(b->isSleeping());
    b->wakeUp();
    EXPECT_FALSE(b->isSleeping());
    // Waking must outlast a step: a body that is still at rest may not drop straight back to
    // sleep.
    steps(1);
    EXPECT_FALSE(b->isSleeping());
    b->sleep();
    steps(1);
    EXPECT_TRUE(b->isSleeping());
    // Writing the transform has to wake the body, otherwise the cube would hang at height 2.
    cube->transform().setPosition({0, 2, 0});
    steps(5);
    EXPECT_FALSE(b->isSleeping());
    EXPECT_LT(cube->transform().position().y, 2.0f);
}

// Bullet leaves a sleeping body hanging where its support was; whatever takes the support away
// must wake it.
enum class TakeAway { DestroyPedestal, SwitchPedestalOff, DestroyLowerCube, RemoveLowerBody };

// Turns the parameter into a test name, which GoogleTest limits to letters, digits and
// underscores. The return after the switch covers a value outside the enumerators.
std::string takeAwayName(const ::testing::TestParamInfo<TakeAway>& info) {
    switch (info.param) {
        case TakeAway::DestroyPedestal: return "DestroyPedestal";
        case TakeAway::SwitchPedestalOff: return "SwitchPedestalOff";
        case TakeAway::DestroyLowerCube: return "DestroyLowerCube";
        case TakeAway::RemoveLowerBody: return "RemoveLowerBody";
    }
    return "Unknown";
}

class SupportGoneTest : public PhysicsTest, public ::testing::WithParamInterface<TakeAway> {};

// Builds a tower: the pedestal's top is at 1.0, the lower cube's centre at 1.1 and the upper one's
// at 1.3. Once both cubes sleep, one support goes and the upper cube must come to rest on what is
// left.
TEST_P(SupportGoneTest, SleepingCubeFallsWhenWhatHeldItUpGoes) {
    ground();
    SceneObject* pedestal = object("Pedestal", {0, 0.5f, 0});
    BoxCollider* pedestalCollider = box(pedestal, glm::vec3(1.0f));
    SceneObject* lower = object("Lower", {0, 1.1f, 0});
    box(lower, glm::vec3(0.2f));
    Rigidbody* lowerBody = body(lower);
    SceneObject* upper = object("Upper", {0, 1.3f, 0});
    box(upper, glm::vec3(0.2f));
    Rigidbody* upperBody = body(upper);
    steps(200);
    // Both must be asleep first, since a cube that is awake would fall anyway and prove nothing
    // about waking.
    ASSERT_TRUE(upperBody->isSleeping());
    ASSERT_TRUE(lowerBody->isSleeping());
    // The lower cube fills 0 to 0.2, so the upper one's centre ends at 0.2 + 0.1. Without the
    // lower cube it lands on the pedestal instead, at 1.0 + 0.1 = 1.1.
    float expected = 0.3f;  // on the ground, on the lower cube
    switch (GetParam()) {
        case TakeAway::DestroyPedestal: scene().destroy(pedestal); break;
        case TakeAway::SwitchPedestalOff: pedestalCollider->setEnabled(false); break;
        case TakeAway::DestroyLowerCube: scene().destroy(lower); expected = 1.1f; break;
        // Removing the body alone leaves a static collider that would still hold the upper cube,
        // so the object is destroyed as well. The upper cube must wake although the lower one no
        // longer has a body when it goes.
        case TakeAway::RemoveLowerBody: lower->removeComponent(lowerBody); expected = 1.1f; scene().destroy(lower); break;
    }
    steps(60);
    EXPECT_NEAR(upper->transform().position().y, expected, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SupportGoneTest,
                         ::testing::Values(TakeAway::DestroyPedestal, TakeAway::SwitchPedestalOff,
                                           TakeAway::DestroyLowerCube, TakeAway::RemoveLowerBody),
                         takeAwayName);

TEST_F(BodyTest, RemovedBodyLeavesItsCollidersStatic) {
    SceneObject* man = object("Man", {0, 5, 0});
    box(man, glm::vec3(0.2f));
    Rigidbody* b = body(man);
    steps(5);
    // Taken in mid-fall, just before the removal, so that any further falling would show.
    float y = man->transform().position().y;
    man->removeComponent(b);
    steps(20);
    EXPECT_FLOAT_EQ(man->transform().position().y, y);
    EXPECT_EQ(world->stats().bodies, 0u);
    EXPECT_EQ(world->stats().colliders, 1u);
}

// The column of the game: five cubes riding a moving container, three wall pieces on top of
// each other. Each piece takes the cube that hits it and lets the rest pass; the two left over
// settle to the ground and ride on.
class TakeCube : public Component {
public:
    // The parent check limits a cube to one piece: once released it has no parent and ignores
    // later hits. Switching the piece's collider off lets the cubes behind and above pass, and
    // drops events of the same step that still name it.
    void onCollisionEnter(const Collision& c) override {
        if (!c.other->compareTag("Barrier") || !object().parent()) return;
        transform().setParent(nullptr);
        c.collider->setEnabled(false);
    }
};

TEST_F(BodyTest, WallOfThreePiecesTakesThreeCubesOfFive) {
    ground();
    SceneObject* cubes = object("Cubes", {0, 0, 0});
    cubes->addComponent<Mover>()->velocity = {0, 0, 3};
    for (int k = 0; k < 5; ++k) {
        SceneObject* cube = object("Cube" + std::to_string(k), {0, 0.1f + 0.2f * k, 0}, cubes);
        box(cube, glm::vec3(0.2f));
        Rigidbody* b = body(cube);
        b->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                         RigidbodyConstraints::FreezeRotation;
        cube->addComponent<TakeCube>();
    }
    for (int k = 0; k < 3; ++k) {
        SceneObject* piece = object("Piece" + std::to_string(k), {0, 0.1f + 0.2f * k, 2.0f});
        piece->setTag("Barrier");
        // Each piece is level with one cube but 0.01 lower in height, so it does not reach the
        // cubes above and below its own.
        box(piece, {1.0f, 0.19f, 0.2f});
    }
    // Three seconds carry the container 9 m. The cubes reach the wall at z = 2 after about 30
    // steps, which leaves time for the last two to fall and settle.
    steps(150);
    // Must hold before the loop, which indexes two children.
    ASSERT_EQ(cubes->transform().childCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        Transform* t = cubes->transform().child(i);
        // Cubes 0 to 2 are level with the pieces and get taken, so children 0 and 1 are Cube3 and
        // Cube4, now resting at heights 0.1 and 0.3.
        EXPECT_EQ(t->object().name(), "Cube" + std::to_string(i + 3));
        EXPECT_NEAR(t->position().y, 0.1f + 0.2f * static_cast<float>(i), 0.02f);
        EXPECT_GT(t->position().z, 4.0f);
    }
}

}  // namespace
}  // namespace eng
