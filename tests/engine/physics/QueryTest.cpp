// Ray queries, joints, and the editor fields of the physics components.
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"

namespace eng {
namespace {

using testing::kStep;
using testing::PhysicsTest;

using QueryTest = PhysicsTest;

// No step runs in this test, so raycast() itself has to take in colliders that were just made or
// moved. Along z stand a trigger at 2 and solid boxes at 5 and 9.
TEST_F(QueryTest, RayFindsTheNearestColliderMadeThisFrame) {
    SceneObject* near = object("Near", {0, 0, 5});
    box(near);
    SceneObject* far = object("Far", {0, 0, 9});
    box(far);
    SceneObject* pickup = object("Pickup", {0, 0, 2});
    box(pickup, glm::vec3(1.0f), true);
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    // Called without a trigger argument, the query counts triggers too, so the pickup hides both
    // boxes behind it.
    auto hit = world->raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), pickup);
    hit = world->raycast(ray, 100.0f, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), near);
    // The near box is one unit wide and centred at 5, so its front face lies at 5 - 0.5 = 4.5. The
    // normal points back towards the ray's origin, hence -1.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // A reach of 4 ends half a unit short of that face.
    EXPECT_FALSE(world->raycast(ray, 4.0f, QueryTriggers::Ignore));
    // Moved by code since the last step: the ray sees where it is now.
    near->transform().setPosition({10, 0, 5});
    hit = world->raycast(ray, 100.0f, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), far);
}

// A box built and stepped, then changed in one way; the ray along z must see the change.
struct LiveChange {
    const char* name;
    // Gets the parent as well as the collider, so a case can change either the tree above the box
    // or the box itself.
    std::function<void(SceneObject& holder, BoxCollider& box)> change;
    float distance;  // to the face the ray meets; negative: no hit
    bool bodied;     // the hit names a rigidbody
};

class LiveChangeTest : public PhysicsTest, public ::testing::WithParamInterface<LiveChange> {};

// The target's box starts centred at z 5 with its face at 4.5. Two steps run before the change so
// that it reaches a collider the world has already built, and a single step after it must be
// enough to show the result.
TEST_P(LiveChangeTest, BuiltColliderFollowsItsSettersAndItsTree) {
    SceneObject* holder = object("Holder", {0, 0, 0});
    SceneObject* target = object("Target", {0, 0, 5}, holder);
    BoxCollider* b = box(target);
    steps(2);
    GetParam().change(*holder, *b);
    steps(1);
    // Triggers are ignored so that the case which turns the box into one shows up as no hit at
    // all.
    auto hit = world->raycast({{0, 0, 0}, {0, 0, 1}}, 100.0f, QueryTriggers::Ignore);
    // Leaves before the hit is read, as there is none to read in such a case.
    if (GetParam().distance < 0.0f) {
        EXPECT_FALSE(hit);
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, GetParam().distance, 1e-3f);
    EXPECT_EQ(hit->rigidbody != nullptr, GetParam().bodied);
}

// Each distance is the box's centre less its half depth. Moving the parent by 2 gives 7 - 0.5 =
// 6.5; scaling it by 2 doubles both offset and size, 10 - 1 = 9; a depth of 3 gives 5 - 1.5 = 3.5;
// a centre shifted by -1 gives 4 - 0.5 = 3.5. A body on the parent leaves the distance alone and
// changes only what the hit names.
INSTANTIATE_TEST_SUITE_P(
    Changes, LiveChangeTest,
    ::testing::Values(
        LiveChange{"Unchanged", [](SceneObject&, BoxCollider&) {}, 4.5f, false},
        LiveChange{"ParentMoves", [](SceneObject& h, BoxCollider&) { h.transform().setPosition({0, 0, 2}); }, 6.5f, false},
        LiveChange{"ParentScales", [](SceneObject& h, BoxCollider&) { h.transform().setLocalScale(glm::vec3(2.0f)); }, 9.0f, false},
        LiveChange{"Size", [](SceneObject&, BoxCollider& b) { b.setSize({1, 1, 3}); }, 3.5f, false},
        LiveChange{"Center", [](SceneObject&, BoxCollider& b) { b.setCenter({0, 0, -1}); }, 3.5f, false},
        LiveChange{"Trigger", [](SceneObject&, BoxCollider& b) { b.setTrigger(true); }, -1.0f, false},
        LiveChange{"BodyAbove",
                   [](SceneObject& h, BoxCollider&) {
                       auto* rb = h.addComponent<Rigidbody>();
                       // Kinematic, so gravity does not pull the box off the ray's line in the
                       // step that follows.
                       rb->isKinematic = true;
                   },
                   4.5f, true}),
    [](const ::testing::TestParamInfo<LiveChange>& change) { return std::string(change.param.name); });

// A carrier with nothing to collide below it is not followed by the world, until a collider
// comes under it, one way or another; colliders that leave beside or before it change nothing.
enum class Arrival {
    Reparented,          // made elsewhere, then put under the arm
    MadeThere,           // made under the arm
    UnderArmJustMoved,   // made under an arm that carries a collider and was put under the carrier in that frame
    AfterASiblingLeft,   // made under the arm with a sibling, whose collider then goes
    AfterTheLastLeft,    // the arm's only collider went a frame before
    ArmJustMovedThenLeft,  // as UnderArmJustMoved, then the target's collider goes: the arm's own follows
};
struct ComesUnder {
    const char* name;
    Arrival arrival;
};
void PrintTo(const ComesUnder& c, std::ostream* os) { *os << c.name; }
class ComesUnderTest : public PhysicsTest, public ::testing::WithParamInterface<ComesUnder> {};

// Each case builds a starting tree, lets the world see it, brings the target's collider under the
// arm in its own way, then moves only the carrier. The ray afterwards tells whether the collider
// was carried along.
TEST_P(ComesUnderTest, ColliderThatComesUnderAMovingCarrierMovesWithIt) {
    const Arrival arrival = GetParam().arrival;
    // Far off the ray's line, so it is never hit; it gives the world a collider even in the case
    // where nothing else has one before the arrival.
    box(object("Elsewhere", {50, 0, 0}));
    SceneObject* carrier = object("Carrier", {0, 0, 0});
    // In these two cases the arm starts outside the carrier and is put under it only in the switch
    // below.
    bool armApart = arrival == Arrival::UnderArmJustMoved || arrival == Arrival::ArmJustMovedThenLeft;
    SceneObject* arm = object("Arm", {0, 1, 0}, armApart ? nullptr : carrier);
    // On the ray's line behind the target: hit only once the target's collider is gone.
    SceneObject* armPart = armApart ? object("ArmPart", {0, 0, 10}, arm) : nullptr;
    if (armPart) box(armPart);
    bool madeFirst = arrival == Arrival::Reparented;
    SceneObject* target = object("Target", {0, 0, 5}, madeFirst ? nullptr : arm);
    if (madeFirst) box(target);
    // Twenty units to the side, so that its collider can never be what the ray finds.
    SceneObject* sibling = object("Sibling", {-20, 0, 5}, arm);
    if (arrival == Arrival::AfterASiblingLeft) box(sibling);
    if (arrival == Arrival::AfterTheLastLeft) box(target);
    // The world must have seen the starting tree first; otherwise the arrival would be part of the
    // first build rather than a change to it.
    steps(2);
    switch (arrival) {
        // Keeping the world pose matters: the arm is at y 1, and the target has to stay at y 0 to
        // remain on the ray's line.
        case Arrival::Reparented: target->transform().setParent(&arm->transform(), true); break;
        case Arrival::MadeThere: box(target); break;
        case Arrival::UnderArmJustMoved:
        case Arrival::ArmJustMovedThenLeft:
            // No step separates this from the new box, so the world meets the moved arm and the
            // arrival together.
            arm->transform().setParent(&carrier->transform(), true);
            box(target);
            // The shared part ends here. The other case goes on for a step, so that the target's
            // collider has been taken in before it is switched off.
            if (arrival == Arrival::UnderArmJustMoved) break;
            steps(1);
            target->getComponent<BoxCollider>()->setEnabled(false);
            break;
        case Arrival::AfterASiblingLeft:
            box(target);
            // Switched off only after the target's box is made, so the arm is at no moment without
            // a collider.
            sibling->getComponent<BoxCollider>()->setEnabled(false);
            break;
        case Arrival::AfterTheLastLeft:
            target->getComponent<BoxCollider>()->setEnabled(false);
            // This step lets the world notice that nothing is left to collide under the carrier
            // before the next collider comes.
            steps(1);
            box(target);
            break;
    }
    steps(1);
    // Three separate moves, each with its own step, so being carried once is not enough: the
    // collider has to keep following.
    for (int i = 1; i <= 3; ++i) {
        carrier->transform().setPosition({0, 0, static_cast<float>(i)});
        steps(1);
    }
    auto hit = world->raycast({{0, 0, 0}, {0, 0, 1}}, 100.0f);
    ASSERT_TRUE(hit);
    bool targetGone = arrival == Arrival::ArmJustMovedThenLeft;
    EXPECT_EQ(&hit->collider->object(), targetGone ? armPart : target);
    // The carrier ends 3 further along z, so the target's face is at 5 + 3 - 0.5 = 7.5 and the arm
    // part's at 10 + 3 - 0.5 = 12.5. A target left behind would still read 4.5.
    EXPECT_NEAR(hit->distance, targetGone ? 12.5f : 7.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ways, ComesUnderTest,
                         ::testing::Values(ComesUnder{"Reparented", Arrival::Reparented},
                                           ComesUnder{"MadeThere", Arrival::MadeThere},
                                           ComesUnder{"UnderArmJustMoved", Arrival::UnderArmJustMoved},
                                           ComesUnder{"AfterASiblingLeft", Arrival::AfterASiblingLeft},
                                           ComesUnder{"AfterTheLastLeft", Arrival::AfterTheLastLeft},
                                           ComesUnder{"ArmJustMovedThenLeft", Arrival::ArmJustMovedThenLeft}),
                         [](const auto& test) { return std::string(test.param.name); });

// The body sits on the parent, which has no collider of its own. A hit must name the child whose
// sphere was met, yet report the parent's body. The spheres reach from 0.5 to 1.5 on either side,
// so each ray can meet only one.
TEST_F(QueryTest, RayNamesTheChildColliderOfABody) {
    SceneObject* balloon = object("Balloon", {0, 0, 0});
    body(balloon, true);
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* part = object(x < 0 ? "Left" : "Right", {x, 0, 0}, balloon);
        auto* s = part->addComponent<SphereCollider>();
        s->setRadius(0.5f);
    }
    auto hit = world->raycast({{1, 0, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Right");
    EXPECT_EQ(hit->rigidbody, balloon->getComponent<Rigidbody>());
    hit = world->raycast({{-1, 0, -5}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Left");
}

// The super cube's pile: child colliders of one body shrink to nothing, go, and new ones come in
// the same frame. The body's shape must follow every change.
TEST_F(QueryTest, BodyShapeFollowsChildCollidersThatShrinkLeaveAndArrive) {
    SceneObject* column = object("Column", {0, 0, 0});
    body(column, true);
    std::vector<SceneObject*> cubes;
    for (int k = 0; k < 3; ++k) {
        cubes.push_back(object("Cube" + std::to_string(k), {0, 0.2f * static_cast<float>(k), 0}, column));
        box(cubes.back(), glm::vec3(0.2f));
    }
    // Coming straight down, the ray meets the topmost collider, so each hit tells what the pile's
    // top is at that moment.
    Ray down{{0, 5, 0}, {0, -1, 0}};
    for (int i = 0; i < 5; ++i) {
        // The scale runs 1, 0.8, 0.6, 0.4, 0.2, with a step after each, so the shape has to follow
        // a series of changes and not just the last.
        cubes[2]->transform().setLocalScale(glm::vec3(1.0f - 0.2f * static_cast<float>(i)));
        steps(1);
    }
    auto hit = world->raycast(down);
    ASSERT_TRUE(hit);
    // The cube's centre stays at 0.4 and its half height of 0.1 has shrunk to a fifth, which puts
    // the top at 0.42.
    EXPECT_NEAR(hit->point.y, 0.4f + 0.1f * 0.2f, 1e-3f);
    scene().destroy(cubes[2]);
    steps(1);
    hit = world->raycast(down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Cube1");
    // One cube goes and another comes with no step between, so the body has two colliders before
    // and after; a change noticed by count alone would be missed here.
    scene().destroy(cubes[1]);
    SceneObject* fresh = object("Fresh", {0, 0.6f, 0}, column);
    box(fresh, glm::vec3(0.2f));
    steps(1);
    hit = world->raycast(down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "Fresh");
    // Centre at 0.6 plus half of 0.2.
    EXPECT_NEAR(hit->point.y, 0.7f, 1e-3f);
}

TEST_F(QueryTest, SceneSwitchEmptiesTheWorld) {
    ground();
    SceneObject* cube = object("Cube", {0, 1, 0});
    box(cube, glm::vec3(0.2f));
    body(cube);
    // Long enough for the cube to fall the 0.9 between its underside and the ground; the one
    // touching pair is the cube resting there.
    steps(60);
    EXPECT_EQ(world->stats().touchingPairs, 1u);
    engine.loadScene("Next");
    steps(1);
    PhysicsWorld::Stats s = world->stats();
    // Counts cannot be negative, so a sum of zero means that each of the three is zero.
    EXPECT_EQ(s.colliders + s.bodies + s.touchingPairs, 0u);
    EXPECT_FALSE(world->raycast({{0, 5, 0}, {0, -1, 0}}));
}

// The anchor is given in the door's own space: the door's centre is at x 1, so -1 puts the hinge
// exactly on the post. The centre must then stay 1 unit from the post while gravity swings it
// about z.
TEST_F(QueryTest, HingedBodySwingsAboutItsAnchorAtAFixedDistance) {
    SceneObject* post = object("Post", {0, 5, 0});
    body(post, true);
    SceneObject* door = object("Door", {1, 5, 0});
    box(door, {1.0f, 0.1f, 0.1f});
    body(door);
    auto* hinge = door->addComponent<HingeJoint>();
    hinge->connectedBody = post->getComponent<Rigidbody>();
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    steps(40);
    glm::vec3 p = door->transform().position();
    EXPECT_NEAR(glm::length(p - glm::vec3(0, 5, 0)), 1.0f, 0.02f);
    EXPECT_LT(p.y, 4.5f);          // it swung down
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);  // in the hinge's plane only
    EXPECT_EQ(world->stats().joints, 1u);
    // Let go: it flies off.
    hinge->setEnabled(false);
    steps(20);
    EXPECT_EQ(world->stats().joints, 0u);
    // A hinge still holding would keep the distance at 1, so more than 1.5 shows that the door is
    // really free.
    EXPECT_GT(glm::length(door->transform().position() - glm::vec3(0, 5, 0)), 1.5f);
}

TEST_F(QueryTest, CharacterJointHoldsALimbToItsParentBone) {
    SceneObject* hips = object("Hips", {0, 5, 0});
    box(hips, glm::vec3(0.3f));
    body(hips, true);
    SceneObject* leg = object("Leg", {0, 4.5f, 0}, hips);
    auto* capsule = leg->addComponent<CapsuleCollider>();
    capsule->setRadius(0.1f);
    capsule->setHeight(0.6f);
    body(leg);
    auto* joint = leg->addComponent<CharacterJoint>();
    joint->connectedBody = hips->getComponent<Rigidbody>();
    // The leg's centre is at y 4.5, so the joint sits at 4.9, the point the check below compares
    // with.
    joint->anchor = {0, 0.4f, 0};
    joint->axis = {0, 1, 0};
    joint->swingAxis = {1, 0, 0};
    // The sideways push makes the limb swing; one that merely hung straight down would hardly test
    // the joint.
    leg->getComponent<Rigidbody>()->addForce({2, 0, 0}, ForceMode::VelocityChange);
    steps(60);
    // Worked out from the leg's present pose, so it drifts away from 4.9 if the joint lets the
    // limb slip.
    glm::vec3 top = leg->transform().transformPoint(joint->anchor);
    EXPECT_NEAR(glm::length(top - glm::vec3(0, 4.9f, 0)), 0.0f, 0.03f);
    // The swing cone keeps the limb within about 40 degrees of hanging straight down.
    glm::vec3 down = glm::normalize(leg->transform().position() - top);
    // Both vectors are of unit length, so -down.y is the cosine of the angle from straight down. A
    // cosine falls as its angle grows, so exceeding cos 50, about 0.64, means less than 50
    // degrees, which leaves 10 for the cone to give.
    EXPECT_GT(-down.y, std::cos(glm::radians(50.0f)));
}

TEST(PhysicsContent, RegistersEveryComponentWithItsFields) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "HingeJoint", "CharacterJoint"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    EXPECT_NE(registry.find("BoxCollider")->field("isTrigger"), nullptr);
    EXPECT_NE(registry.find("CharacterJoint")->field("connectedBody"), nullptr);
}

TEST(PhysicsContent, ConstraintsReadAsBitsNameOrNames) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    const FieldInfo* field = registry.find("Rigidbody")->field("constraints");
    ASSERT_NE(field, nullptr);
    // Reading this field loads no asset, so the folder need not exist; the context merely requires
    // an Assets.
    Assets assets("/nonexistent");
    LoadContext context(assets, registry, "test.json");
    using C = RigidbodyConstraints;
    struct Case {
        const char* json;
        int bits;  // -1: refused
    };
    // The field takes a number, one name or a list of names, whose bits are joined; an empty list
    // gives none. 126 is 2 + 4 + 8 + 16 + 32 + 64, without the lowest bit, and a plain 1 is
    // refused, as are an unknown name and a boolean.
    for (const Case& c : {Case{"126", C::FreezeAll}, Case{"\"FreezeRotation\"", C::FreezeRotation},
                          Case{R"(["FreezePositionX", "FreezePositionZ", "FreezeRotation"])",
                               C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation},
                          Case{"[]", C::None}, Case{"\"FreezeSideways\"", -1}, Case{"1", -1}, Case{"true", -1}}) {
        // A new body for each case, so bits read by one cannot make the next one pass.
        Rigidbody body;
        if (c.bits < 0) {
            EXPECT_THROW(field->read(nlohmann::json::parse(c.json), body, context), FieldError) << c.json;
        } else {
            field->read(nlohmann::json::parse(c.json), body, context);
            EXPECT_EQ(body.constraints, c.bits) << c.json;
        }
    }
}

TEST(ColliderShapes, ScaleSizesEachKind) {
    BoxCollider box;
    box.setSize({1, 2, 3});
    // Half of size times scale on each axis with the sign dropped: 1 * 2, 2 * -1 and 3 * 1 give 1,
    // 1 and 1.5. A mirrored object still gets positive extents.
    EXPECT_EQ(box.shape({2, -1, 1}).halfExtents, glm::vec3(1, 1, 1.5f));
    SphereCollider sphere;
    sphere.setRadius(0.5f);
    // A sphere cannot stretch, so the largest of the three scales counts: 0.5 * 3.
    EXPECT_FLOAT_EQ(sphere.shape({1, 3, 2}).radius, 1.5f);
    CapsuleCollider capsule;
    capsule.setRadius(0.25f);
    capsule.setHeight(2.0f);
    capsule.setDirection(2);
    ColliderShape s = capsule.shape({2, 1, 1});
    // The capsule lies along z, so its length takes the z scale of 1 while its radius takes the
    // larger scale across, 0.25 * 2.
    EXPECT_FLOAT_EQ(s.radius, 0.5f);
    EXPECT_FLOAT_EQ(s.height, 1.0f);  // 2 long, minus two caps of 0.5
    EXPECT_EQ(s.axis, 2);
    capsule.setHeight(0.2f);
    // Two caps of 0.25 are already longer than the 0.2 asked for, so the straight part stops at
    // zero instead of becoming -0.3.
    EXPECT_FLOAT_EQ(capsule.shape({1, 1, 1}).height, 0.0f);
}

}  // namespace
}  // namespace eng
