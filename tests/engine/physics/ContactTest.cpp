// Contact events: which pairs report, in what order, to whom, and across handler side effects.
#include <algorithm>

#include "PhysicsFixture.h"

namespace eng {
namespace {

using testing::ContactProbe;
using testing::kStep;
using testing::PhysicsTest;

// Brings colliders into contact and checks which events come out, through a journal of lines such
// as "Cube hit Ground" written by the probes on the objects. Collisions are logged as "hit",
// triggers as "enter", "stay" and "exit". Contacts are found during steps(), and the handlers run
// then too, so several tests let a handler switch off, destroy or reload things and check which
// later events of the same step still arrive. Mover carries kinematic bodies through triggers by
// changing their transform in update().
class Mover : public Component {
public:
    glm::vec3 velocity{0.0f};
    // At 3 m/s this shifts the object 0.06 m in a step of 0.02 s, whichever way the object is
    // turned.
    void update() override { transform().translate(velocity * engine().time().deltaTime, Space::World); }
};

using ContactTest = PhysicsTest;

TEST_F(ContactTest, FallingBoxHitsGroundOnceWithNormalTowardsItself) {
    ground();
    SceneObject* cube = object("Cube", {0, 1, 0});
    box(cube, glm::vec3(0.2f));
    body(cube);
    ContactProbe* p = probe(cube);
    steps(100);
    // The cube lands after about 0.43 s and then lies on the ground for the rest of the two
    // seconds. That resting contact must not count as a new hit.
    EXPECT_EQ(count("Cube hit Ground"), 1);
    EXPECT_NEAR(cube->transform().position().y, 0.1f, 0.01f);
    // Guards the access to the first contact below.
    ASSERT_FALSE(p->last.contacts.empty());
    EXPECT_NEAR(p->last.contacts[0].normal.y, 1.0f, 1e-3f);
    // It was falling at about 4 m/s when it landed.
    EXPECT_LT(p->last.relativeVelocity.y, -3.5f);
    // The ground has no body, so this is null, while the object is still named through other.
    EXPECT_EQ(p->last.rigidbody, nullptr);
    EXPECT_EQ(p->last.other->name(), "Ground");
}

// Which kinds of pair report at all. Static pairs never do; a kinematic body is enough.
struct PairCase {
    const char* name;
    int bodyA;  // 0 none, 1 kinematic, 2 dynamic
    int bodyB;
    // Only A can be a trigger. It also decides whether the journal is searched for "enter" or
    // "hit".
    bool triggerA;
    bool reports;
};

class PairRuleTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The boxes are 1 m wide with centres 0.5 m apart, so they overlap from the start and only the
// kinds of body decide whether anything is reported. Both sides must agree, hence the two counts.
TEST_P(PairRuleTest, OverlappingPairReportsOnlyWithABody) {
    const PairCase& c = GetParam();
    auto make = [&](const char* name, float x, int kind, bool trigger) {
        SceneObject* o = object(name, {x, 5, 0});
        box(o, glm::vec3(1.0f), trigger);
        if (kind) {
            Rigidbody* b = body(o, kind == 1);
            // There is no floor here, and a dynamic box would otherwise start to fall out of the
            // overlap.
            b->useGravity = false;
        }
        probe(o);
    };
    make("A", 0.0f, c.bodyA, c.triggerA);
    make("B", 0.5f, c.bodyB, false);
    steps(3);
    std::string hook = c.triggerA ? "enter" : "hit";
    EXPECT_EQ(count("A " + hook + " B"), c.reports ? 1 : 0);
    EXPECT_EQ(count("B " + hook + " A"), c.reports ? 1 : 0);
}

// A trigger between two static objects stays silent, but a static trigger reports once the other
// side has a body, so it does not matter which side owns it.
INSTANTIATE_TEST_SUITE_P(Kinds, PairRuleTest,
                         ::testing::Values(PairCase{"StaticStatic", 0, 0, false, false},
                                           PairCase{"StaticTriggerStatic", 0, 0, true, false},
                                           PairCase{"KinematicStatic", 1, 0, false, true},
                                           PairCase{"KinematicKinematic", 1, 1, false, true},
                                           PairCase{"KinematicTriggerStatic", 1, 0, true, true},
                                           PairCase{"StaticTriggerDynamic", 0, 2, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ContactTest, TriggerEntersStaysWhileInsideAndExitsOnce) {
    SceneObject* gate = object("Gate", {0, 0, 2});
    box(gate, {1, 1, 0.5f}, true);
    SceneObject* runner = object("Runner", {0, 0, 0});
    box(runner, glm::vec3(0.2f));
    body(runner, true);
    runner->addComponent<Mover>()->velocity = {0, 0, 3};
    probe(runner);
    // 60 steps take the runner 3.6 m. The overlap ends when its centre passes 2.25 + 0.1 = 2.35,
    // so it is well clear by then.
    steps(60);
    EXPECT_EQ(count("Runner enter Gate"), 1);
    EXPECT_EQ(count("Runner exit Gate"), 1);
    // 0.7 m of overlap at 3 m/s is about 12 steps; the step of entering is not a stay.
    int stays = count("Runner stay Gate");
    EXPECT_GE(stays, 9);
    EXPECT_LE(stays, 13);
    // Gives the index of the first matching line, or the journal's size if there is none.
    auto at = [&](const std::string& l) { return std::find(journal.begin(), journal.end(), l) - journal.begin(); };
    EXPECT_LT(at("Runner enter Gate"), at("Runner stay Gate"));
    EXPECT_LT(at("Runner stay Gate"), at("Runner exit Gate"));
}

TEST_F(ContactTest, SwitchedOffColliderEndsContactSilentlyAndBeginsAgainWhenBackOn) {
    SceneObject* pad = object("Pad", {0, 0, 0});
    BoxCollider* padCollider = box(pad, glm::vec3(1.0f), true);
    SceneObject* runner = object("Runner", {0, 0, 0});
    box(runner, glm::vec3(0.2f));
    body(runner, true);
    probe(runner);
    steps(2);
    padCollider->setEnabled(false);
    // Steps run while the pad is off, so the contact is really dropped before the pad returns. The
    // next overlap then counts as a new one.
    steps(2);
    EXPECT_EQ(count("Runner exit Pad"), 0);
    EXPECT_EQ(world->stats().touchingPairs, 0u);
    padCollider->setEnabled(true);
    steps(1);
    // The counts add up over the whole test: one enter at the start, a second after the collider
    // returns and a third after the object is reactivated.
    EXPECT_EQ(count("Runner enter Pad"), 2);
    // Deactivating the whole object does the same.
    pad->setActive(false);
    steps(1);
    pad->setActive(true);
    steps(1);
    EXPECT_EQ(count("Runner enter Pad"), 3);
    EXPECT_EQ(count("Runner exit Pad"), 0);
}

// A wall piece takes one cube: the handler switches the piece's collider off, and a second cube
// that hit the same piece in the same step hears nothing.
TEST_F(ContactTest, EventIsDroppedWhenAnEarlierHandlerSwitchedItsColliderOff) {
    SceneObject* wall = object("Wall", {0, 0, 0});
    BoxCollider* wallCollider = box(wall, {2, 1, 1});
    for (const char* name : {"CubeA", "CubeB"}) {
        // The fifth letter of the name picks the side. The cubes are 0.8 m clear of each other, so
        // they touch the wall, which is 2 m wide, but not one another.
        SceneObject* cube = object(name, {name[4] == 'A' ? -0.5f : 0.5f, 0, 0});
        box(cube, glm::vec3(0.2f));
        body(cube, true);
        probe(cube)->onCollision = [wallCollider](const Collision& c) {
            if (c.collider == wallCollider) wallCollider->setEnabled(false);
        };
    }
    steps(2);
    // The sum is checked because either cube may be served first. A count of 2 would mean the
    // second event was delivered although its collider was already off.
    EXPECT_EQ(count("CubeA hit Wall") + count("CubeB hit Wall"), 1);
}

// The colliders sit on children and the kinematic body on their parent. When High touches the gem,
// both the object with the collider and the object with the body hear of it.
TEST_F(ContactTest, EventsReachTheBodyObjectAndNameTheChildColliderThatTouched) {
    SceneObject* column = object("Column", {0, 0, 0});
    body(column, true);
    probe(column);
    SceneObject* low = object("Low", {0, 0, 0}, column);
    box(low, glm::vec3(0.2f));
    SceneObject* high = object("High", {0, 1, 0}, column);
    box(high, glm::vec3(0.2f));
    probe(high);
    SceneObject* gem = object("Gem", {0, 1, 0.1f});
    box(gem, glm::vec3(0.2f), true);
    steps(2);
    EXPECT_EQ(count("High enter Gem"), 1);
    EXPECT_EQ(count("Column enter Gem"), 1);
    EXPECT_EQ(count("Low enter Gem"), 0);
}

TEST_F(ContactTest, HandlerMayDestroyTheOtherSideAndLaterEventsOfItAreDropped) {
    SceneObject* player = object("Player", {0, 0, 0});
    box(player, glm::vec3(1.0f));
    body(player, true);
    // Destroys the gem from inside its own event, while other events of the step are still waiting
    // to go out.
    probe(player)->onEnter = [this](Collider& other) { scene().destroy(&other.object()); };
    SceneObject* gem = object("Gem", {0.2f, 0, 0});
    box(gem, glm::vec3(0.2f), true);
    probe(gem);
    // Overlaps the player in the same step as the first gem, so its event must still arrive after
    // that one was destroyed.
    SceneObject* second = object("Gem2", {-0.2f, 0, 0});
    box(second, glm::vec3(0.2f), true);
    steps(3);
    EXPECT_EQ(count("Player enter Gem"), 1);
    EXPECT_EQ(count("Player enter Gem2"), 1);
    // The gem's own probe was destroyed before its turn in the same event.
    EXPECT_EQ(count("Gem enter Player"), 0);
    // Only the player's own collider is left, so both gems are gone from the physics world.
    EXPECT_EQ(world->stats().colliders, 1u);
}

// Everything the step's remaining events name went with the scene.
TEST_F(ContactTest, HandlerThatLoadsASceneEndsTheStepsEvents) {
    SceneObject* player = object("Player", {0, 0, 0});
    box(player, glm::vec3(1.0f));
    body(player, true);
    // Loading at once, inside the handler, removes the player and both gems while the step's
    // events are still being sent.
    probe(player)->onEnter = [this](Collider&) { engine.loadSceneNow("Physics"); };
    for (float x : {0.2f, -0.2f}) {
        SceneObject* gem = object("Gem", {x, 0, 0});
        box(gem, glm::vec3(0.2f), true);
        probe(gem);
    }
    steps(2);
    // Both gems share a name, so a second delivered event would add the same line again, and a
    // gem's own probe would add "Gem enter Player".
    EXPECT_EQ(journal, std::vector<std::string>{"Player enter Gem"});
    EXPECT_EQ(world->stats().colliders, 0u);
}

TEST_F(ContactTest, EventsOfAStepGoOutTriggersFirstThenCollisionsInSignInOrder) {
    SceneObject* runner = object("Runner", {0, 0, 0});
    box(runner, glm::vec3(1.0f));
    body(runner, true);
    probe(runner);
    // The wall is created first and all three share one position, so neither creation order nor
    // distance can explain the wall being reported last.
    for (const char* name : {"Wall", "Gem1", "Gem2"}) {
        SceneObject* o = object(name, {0.3f, 0, 0});
        box(o, glm::vec3(0.5f), name[0] == 'G');
    }
    steps(1);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], "Runner enter Gem1");
    EXPECT_EQ(journal[1], "Runner enter Gem2");
    EXPECT_EQ(journal[2], "Runner hit Wall");
}

// At scale 1 the field reaches x = 0.5 and the cube starts at 1.4. Tripled, it reaches 1.5 and
// overlaps by 0.1, so the new scale must take effect on the next step without the collider being
// rebuilt by hand.
TEST_F(ContactTest, ScaledColliderReachesFarther) {
    SceneObject* field = object("Field", {0, 0, 0});
    box(field, glm::vec3(1.0f), true);
    body(field, true);
    probe(field);
    SceneObject* cube = object("Cube", {1.5f, 0, 0});
    box(cube, glm::vec3(0.2f));
    steps(2);
    EXPECT_EQ(count("Field enter Cube"), 0);
    field->transform().setLocalScale(glm::vec3(3.0f));
    steps(1);
    EXPECT_EQ(count("Field enter Cube"), 1);
}

}  // namespace
}  // namespace eng
