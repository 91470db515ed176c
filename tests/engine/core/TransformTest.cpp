/*
 * Checks how transforms combine through their parents, and how the engine keeps track of changes
 * to them. The first tests set placements on small hierarchies and compare the results with values
 * worked out by hand. The later ones cover the bookkeeping: a stamp that differs after any change
 * to a transform or its ancestors, a kept world matrix that must never be stale, and the scene's
 * list of moved transforms, which collects entries until it is cleared. Every test spawns its
 * objects into a scene loaded afresh by the fixture.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/core/Engine.h"

namespace eng {
namespace {

// Compares by the length of the difference, so eps bounds the distance between the two points and
// not each coordinate by itself.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_LT(glm::length(a - b), eps) << glm::to_string(a) << " vs " << glm::to_string(b);
}

class TransformTest : public ::testing::Test {
protected:
    // The scene is loaded at once, without running a frame, so the tests can spawn into it
    // straight away.
    void SetUp() override {
        engine.loadSceneNow("T");
        scene = engine.activeScene();
    }
    // root > mid > leaf, and another root.
    struct Chain {
        SceneObject *root, *mid, *leaf, *other;
    };
    // The order of spawning matters: each parent must exist before its child is spawned under it.
    Chain chain() {
        SceneObject* root = scene->spawn("R");
        SceneObject* mid = scene->spawn("M", root);
        return {root, mid, scene->spawn("L", mid), scene->spawn("O")};
    }
    Engine engine;
    // Borrowed from engine, which has to outlive every use of it. It is null until SetUp has run.
    Scene* scene = nullptr;
};

TEST_F(TransformTest, EulerRoundTripsWithYUp) {
    struct Case { glm::vec3 euler; };
    for (glm::vec3 e : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 10), glm::vec3(10, 270, 350), glm::vec3(0, 0, 0)}) {
        glm::vec3 back = eulerFromQuat(quatFromEuler(e));
        glm::quat a = quatFromEuler(e), b = quatFromEuler(back);
        // The rotations are compared, not the angles, since different angles can describe the same
        // turn. A quaternion and its negative are the same rotation too, hence the absolute value
        // of the dot product, which is 1 for equal rotations.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << glm::to_string(e) << " -> " << glm::to_string(back);
    }
    // A quarter turn about y takes forward (+z) to +x.
    expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Here the angles themselves must come back, which the comparison of rotations above does not
    // demand.
    expectNear(eulerFromQuat(quatFromEuler({0, 90, 0})), {0, 90, 0});
}

TEST_F(TransformTest, WorldAndLocalComposeThroughParents) {
    SceneObject* parent = scene->spawn("P");
    SceneObject* child = scene->spawn("C", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // Scale applies first, then rotation, then position: (0,0,1) doubles to (0,0,2), the quarter
    // turn about y makes it (2,0,0), and the parent's position adds up to (12,0,0).
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    child->transform().setPosition({10, 4, 0});
    // The way back: (10,4,0) less the parent's position is (0,4,0), the turn about y leaves it
    // alone, and halving for the scale gives (0,2,0).
    expectNear(child->transform().localPosition(), {0, 2, 0});
    // The child has no rotation of its own, so its forward is the parent's. It stays of length 1
    // despite the scale of 2.
    expectNear(child->transform().forward(), {1, 0, 0});
}

TEST_F(TransformTest, DetachKeepsWorldPlacement) {
    SceneObject* parent = scene->spawn("P");
    SceneObject* child = scene->spawn("C", parent);
    parent->transform().setPosition({1, 2, 3});
    parent->transform().setEulerAngles({0, 45, 0});
    child->transform().setLocalPosition({0, 1, 1});
    glm::vec3 before = child->transform().position();
    glm::quat rotBefore = child->transform().rotation();
    // Called with the parent alone, setParent keeps the world placement, so the local position and
    // rotation have to be rewritten.
    child->transform().setParent(nullptr);
    expectNear(child->transform().position(), before);
    EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), rotBefore)), 1.0f, 1e-5f);
    EXPECT_EQ(parent->transform().childCount(), 0u);
}

TEST_F(TransformTest, ChildOrderAndSiblingMoves) {
    SceneObject* parent = scene->spawn("P");
    SceneObject* a = scene->spawn("A", parent);
    SceneObject* b = scene->spawn("B", parent);
    SceneObject* c = scene->spawn("C", parent);
    EXPECT_EQ(parent->transform().child(1), &b->transform());
    // Moves C from last to first and shifts the others back without reordering them: A, B, C
    // becomes C, A, B.
    c->transform().setAsFirstSibling();
    EXPECT_EQ(parent->transform().child(0), &c->transform());
    EXPECT_EQ(parent->transform().child(1), &a->transform());
    // An index past the end gives null, so callers may probe for a child without checking the
    // count first.
    EXPECT_EQ(parent->transform().child(5), nullptr);
    // A parent inside one's own subtree is refused.
    parent->transform().setParent(&a->transform());
    // A is a child of P, so the call would have closed a loop in the hierarchy. It changes
    // nothing, and P remains a root.
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST_F(TransformTest, TranslateAndRotateAround) {
    SceneObject* o = scene->spawn("O");
    o->transform().setEulerAngles({0, 90, 0});
    o->transform().translate({0, 0, 2});
    // By default translate moves along the object's own axes: after the quarter turn its z points
    // to world +x.
    expectNear(o->transform().position(), {2, 0, 0});
    o->transform().translate({0, 0, 2}, Space::World);
    expectNear(o->transform().position(), {2, 0, 2});
    o->transform().setPosition({1, 0, 0});
    o->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A quarter turn about y takes +x to -z, so the object swings from (1,0,0) to (0,0,-1). It
    // turns along with the swing: its own 90 degrees become 180.
    expectNear(o->transform().position(), {0, 0, -1});
    expectNear(o->transform().eulerAngles(), {0, 180, 0}, 1e-3f);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    SceneObject* hidden = scene->spawn("H");
    hidden->setActive(false);
    SceneObject* o = scene->spawn("O");
    o->transform().setParent(&hidden->transform());
    // Only the effective state follows the parent. The object's own switch was never touched, so
    // it becomes active again as soon as it is detached.
    EXPECT_FALSE(o->activeInHierarchy());
    o->transform().setParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
}

TEST_F(TransformTest, ChangeStampMovesWithItselfAndAncestorsOnly) {
    // Plain names, not a structured binding: clang before 16 cannot capture one in a lambda.
    const Chain c = chain();
    SceneObject *root = c.root, *mid = c.mid, *leaf = c.leaf, *other = c.other;
    Transform& t = leaf->transform();

    // A stamp's value means nothing by itself. Readers keep the last one and compare for equality,
    // so that is all the test relies on.
    std::uint64_t s = t.changeStamp();
    EXPECT_EQ(t.changeStamp(), s);  // looking changes nothing
    other->transform().setPosition({1, 2, 3});
    EXPECT_EQ(t.changeStamp(), s);  // neither an unrelated object
    leaf->transform().find("nothing");
    EXPECT_EQ(t.changeStamp(), s);

    // Runs one change and expects a different stamp, which must then hold still when asked again.
    // The changes build on each other, and each has to alter a value, since writing the same one
    // leaves the stamp alone.
    auto changes = [&](auto&& change) {
        std::uint64_t before = t.changeStamp();
        change();
        std::uint64_t after = t.changeStamp();
        EXPECT_NE(after, before);
        EXPECT_EQ(t.changeStamp(), after);
    };
    changes([&] { t.setLocalPosition({0, 1, 0}); });
    changes([&] { t.setLocalRotation(quatFromEuler({0, 30, 0})); });
    changes([&] { t.setLocalScale({2, 2, 2}); });
    changes([&] { t.setLocalEulerAngles({10, 0, 0}); });
    changes([&] { t.setPosition({5, 0, 0}); });
    changes([&] { t.setRotation(quatFromEuler({0, 0, 45})); });
    changes([&] { t.translate({0, 0, 1}); });
    changes([&] { t.rotate({0, 15, 0}); });
    // From here on the change is made above the leaf, at the root and then at the middle, and must
    // still reach the leaf's stamp.
    changes([&] { root->transform().setPosition({0, 3, 0}); });
    changes([&] { mid->transform().setLocalScale({1, 3, 1}); });
    changes([&] { root->transform().rotate({0, 90, 0}, Space::World); });
    changes([&] { t.setParent(&other->transform()); });
    std::uint64_t moved = t.changeStamp();
    mid->transform().setPosition({9, 9, 9});  // the old parent is no longer above
    EXPECT_EQ(t.changeStamp(), moved);
    changes([&] { other->transform().setLocalPosition({0, 0, 7}); });
    changes([&] { t.setParent(nullptr); });

    // A change above that is looked at only later still shows, even after several.
    std::uint64_t before = mid->transform().changeStamp();
    // Nothing reads the stamp between the two moves, so the change has to show even if stamps are
    // worked out only on request.
    root->transform().setPosition({1, 1, 1});
    root->transform().setPosition({2, 1, 1});
    EXPECT_NE(mid->transform().changeStamp(), before);
    // Writing what is already there is no change either, and lists nothing.
    scene->clearMovedTransforms();
    before = t.changeStamp();
    t.setLocalPosition(t.localPosition());
    t.setLocalRotation(t.localRotation());
    t.setLocalScale(t.localScale());
    // By now t has no parent, so its world position is its local one and is written back exactly,
    // without rounding on the way through a parent.
    t.setPosition(t.position());
    EXPECT_EQ(t.changeStamp(), before);
    EXPECT_TRUE(scene->movedTransforms().empty());
    // Sibling order is no placement.
    SceneObject* sibling = scene->spawn("S", root);
    before = sibling->transform().changeStamp();
    // The root already has M as a child, so this really does change the order.
    sibling->transform().setAsFirstSibling();
    EXPECT_EQ(sibling->transform().changeStamp(), before);
}

// The world matrix composed from scratch, every level's local matrix in turn.
glm::mat4 composed(const Transform& t) {
    // Read from right to left: a point is scaled first, then rotated, then moved. Another order
    // would give a different matrix.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? composed(*t.parent()) * local : local;
}

TEST_F(TransformTest, KeptWorldMatrixIsTheComposedOneAfterAnyChangeAbove) {
    const Chain c = chain();
    SceneObject *root = c.root, *mid = c.mid, *leaf = c.leaf, *other = c.other;
    Transform& t = leaf->transform();
    t.setLocalPosition({0.3f, 1, 0});
    // The steps run in this order on the same objects, and each depends on the ones before it: M's
    // move, for example, is above t or not according to the last setParent.
    const std::vector<std::function<void()>> changes = {
        [&] { t.setLocalPosition({0, 1, 2}); },
        [&] { root->transform().setPosition({0, 3, 0}); },
        [&] { mid->transform().setLocalScale({1, 3, 1}); },
        [&] { root->transform().rotate({0, 90, 0}, Space::World); },
        [&] { t.setParent(&other->transform()); },
        [&] { other->transform().setLocalEulerAngles({10, 20, 30}); },
        [&] { mid->transform().setPosition({9, 9, 9}); },  // no longer above
        [&] { t.setParent(&mid->transform(), false); },
        [&] { t.setParent(nullptr); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        (void)t.localToWorld();  // kept from before the change
        changes[i]();
        // Compared exactly, without a tolerance, so composed must multiply in the same order as
        // the engine. The same product grouped differently could differ in the last bits.
        EXPECT_EQ(t.localToWorld(), composed(t)) << "after change " << i;
        EXPECT_EQ(t.localToWorld(), composed(t)) << "asked again after change " << i;
    }
}

TEST_F(TransformTest, MovedListHoldsEachChangedTransformOnceUntilCleared) {
    SceneObject* root = scene->spawn("R");
    SceneObject* leaf = scene->spawn("L", root);
    SceneObject* other = scene->spawn("O");
    // Clears whatever the spawning may have listed, so that the checks below see only their own
    // changes.
    scene->clearMovedTransforms();
    using List = std::vector<Transform*>;
    EXPECT_EQ(scene->movedTransforms(), List{});

    root->transform().setPosition({1, 0, 0});
    root->transform().rotate({0, 10, 0});
    other->transform().setLocalScale({2, 2, 2});
    // Children ride along in the world but are not listed: readers walk down from the root.
    EXPECT_EQ(scene->movedTransforms(), (List{&root->transform(), &other->transform()}));

    scene->clearMovedTransforms();
    // The leaf is listed although it stays where it was in the world, because its local placement
    // changed. Neither the old nor the new parent is listed.
    leaf->transform().setParent(&other->transform());
    EXPECT_EQ(scene->movedTransforms(), List{&leaf->transform()});

    // A destroyed transform leaves the list when its memory goes, at the end of the frame.
    scene->destroy(other);
    // The frame has to run for the destruction to be carried out. The leaf hangs under other since
    // the step above, so it goes too and its entry disappears; leaf must not be used after this.
    engine.runFrame(0.01f);
    EXPECT_EQ(scene->movedTransforms(), List{});
    root->transform().setPosition({2, 0, 0});
    EXPECT_EQ(scene->movedTransforms(), List{&root->transform()});
}

TEST_F(TransformTest, PointsMapLikeTheMatricesThroughTurnedAndStretchedParents) {
    SceneObject* root = scene->spawn("R");
    SceneObject* mid = scene->spawn("M", root);
    SceneObject* leaf = scene->spawn("L", mid);
    root->transform().setLocalPosition({3, -1, 2});
    root->transform().setLocalEulerAngles({10, 40, 0});
    // Uneven scales above turned children produce a skew that no single position, rotation and
    // scale can express. Mapping points through such a combined triple would fail here, while
    // going level by level or by matrix agrees.
    root->transform().setLocalScale({2, 1, 0.5f});
    mid->transform().setLocalPosition({0, 4, 1});
    mid->transform().setLocalEulerAngles({0, -70, 25});
    mid->transform().setLocalScale({1, 3, 1});
    leaf->transform().setLocalPosition({0.5f, 0, -2});
    leaf->transform().setLocalEulerAngles({5, 5, 5});
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(-4, 0.5f, 7)}) {
        const Transform& t = leaf->transform();
        // The fourth component is 1 so that the matrix's translation applies to the point.
        glm::vec3 viaMatrix(t.localToWorld() * glm::vec4(p, 1.0f));
        expectNear(t.transformPoint(p), viaMatrix);
        expectNear(t.inverseTransformPoint(viaMatrix), p);
    }
    // The last column of the matrix is where it takes the origin, so it must equal the world
    // position.
    expectNear(leaf->transform().position(), glm::vec3(leaf->transform().localToWorld()[3]));
}

}  // namespace
}  // namespace eng
