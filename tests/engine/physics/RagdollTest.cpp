// The character's ragdoll: at rest it is carried as one piece; limp and thrown, its limbs hold.
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"

namespace eng {
namespace {

using testing::PhysicsTest;

// Builds a jointed figure of kinematic bones, carries it by moving its root, then lets it go limp
// and measures how well its joints hold. Mover shifts a transform every frame, so the world has to
// pick up motion that did not come from a body. build() must run first, and goLimp() then turns
// the bones over to the simulation. holds() records the joint positions while the pose is intact,
// and worstGap() compares later poses with that record. The last test checks a single jointed pair
// in the same way.
class Mover : public Component {
public:
    glm::vec3 velocity{0.0f};
    void update() override { transform().translate(velocity * engine().time().deltaTime, Space::World); }
};

class RagdollTest : public PhysicsTest {
protected:
    struct BoneSpec {
        const char* name;
        // The parent must be an earlier row, because build() looks it up among the bones already
        // made.
        int parent;  // index into bones, -1 for the hips
        // Added to the origin given to build(), so it is a world position as it stands only when
        // that origin is zero.
        glm::vec3 at;  // world position at rest
        int kind;      // 0 box, 1 sphere, 2 capsule along y, 3 capsule along x
        glm::vec3 size;  // box: size; sphere: x radius; capsule: x radius, y height
        float mass;
        glm::vec3 anchor;  // in the bone's space, towards its parent
    };

    void build(const glm::vec3& origin) {
        root = object("Ragdoll", origin);
        // Anchors sit in the gap between neighbours. ForearmL at x -0.7 with anchor 0.17 gives
        // -0.53, between its own end at -0.55 and ArmL's end at -0.5.
        const BoneSpec specs[] = {
            {"Hips", -1, {0, 1.0f, 0}, 0, {0.3f, 0.2f, 0.2f}, 3.0f, {0, 0, 0}},
            {"Chest", 0, {0, 1.3f, 0}, 0, {0.3f, 0.3f, 0.2f}, 2.0f, {0, -0.2f, 0}},
            {"Head", 1, {0, 1.6f, 0}, 1, {0.1f, 0, 0}, 1.0f, {0, -0.1f, 0}},
            {"ArmL", 1, {-0.35f, 1.35f, 0}, 3, {0.05f, 0.3f, 0}, 0.5f, {0.17f, 0, 0}},
            {"ForearmL", 3, {-0.7f, 1.35f, 0}, 3, {0.05f, 0.3f, 0}, 0.5f, {0.17f, 0, 0}},
            {"ArmR", 1, {0.35f, 1.35f, 0}, 3, {0.05f, 0.3f, 0}, 0.5f, {-0.17f, 0, 0}},
            {"ForearmR", 5, {0.7f, 1.35f, 0}, 3, {0.05f, 0.3f, 0}, 0.5f, {-0.17f, 0, 0}},
            {"LegL", 0, {-0.1f, 0.7f, 0}, 2, {0.06f, 0.35f, 0}, 0.8f, {0, 0.2f, 0}},
            {"ShinL", 7, {-0.1f, 0.3f, 0}, 2, {0.06f, 0.35f, 0}, 0.8f, {0, 0.2f, 0}},
            {"LegR", 0, {0.1f, 0.7f, 0}, 2, {0.06f, 0.35f, 0}, 0.8f, {0, 0.2f, 0}},
            {"ShinR", 9, {0.1f, 0.3f, 0}, 2, {0.06f, 0.35f, 0}, 0.8f, {0, 0.2f, 0}},
        };
        for (const BoneSpec& s : specs) {
            SceneObject* parent = s.parent < 0 ? root : bones[static_cast<std::size_t>(s.parent)];
            SceneObject* bone = scene().spawn(s.name, parent);
            bone->transform().setPosition(origin + s.at);
            Collider* collider = nullptr;
            if (s.kind == 0) {
                collider = box(bone, s.size);
            } else if (s.kind == 1) {
                auto* sphere = bone->addComponent<SphereCollider>();
                sphere->setRadius(s.size.x);
                collider = sphere;
            } else {
                auto* capsule = bone->addComponent<CapsuleCollider>();
                capsule->setRadius(s.size.x);
                capsule->setHeight(s.size.y);
                // Direction 1 is y and 0 is x, matching kinds 2 and 3.
                capsule->setDirection(s.kind == 2 ? 1 : 0);
                collider = capsule;
            }
            Rigidbody* b = body(bone, true);
            b->mass = s.mass;
            // Off until goLimp(), so a carried figure can touch nothing.
            collider->setEnabled(false);
            colliders.push_back(collider);
            // The hips have no joint, which also keeps their zero anchor away from the normalize
            // below. Eleven bones make ten joints.
            if (s.parent >= 0) {
                auto* joint = bone->addComponent<CharacterJoint>();
                joint->connectedBody = parent->getComponent<Rigidbody>();
                joint->anchor = s.anchor;
                // Points from the joint into the bone: the leg's anchor (0, 0.2, 0) gives (0, -1,
                // 0).
                joint->axis = glm::normalize(-s.anchor);
                // Must be across the axis: arms lie along x and swing about z, the other bones lie
                // along y and swing about x.
                joint->swingAxis = s.kind == 3 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
                joints.push_back(joint);
            }
            bones.push_back(bone);
        }
    }

    // Both loops run between two steps, so the next step sees dynamic bones that already have
    // their colliders.
    void goLimp() {
        for (Collider* c : colliders) c->setEnabled(true);
        for (SceneObject* bone : bones) bone->getComponent<Rigidbody>()->isKinematic = false;
    }

    // How far each joint has come apart since it went limp, at worst.
    struct Hold {
        Joint* joint;
        glm::vec3 onParent;  // the anchor in the connected bone's space
    };
    // Call this while the figure is still in its rest pose: whatever offset exists at that moment
    // is counted as no gap.
    std::vector<Hold> holds() const {
        std::vector<Hold> found;
        for (Joint* j : joints) {
            glm::vec3 at = j->transform().transformPoint(j->anchor);
            found.push_back({j, j->connectedBody->transform().inverseTransformPoint(at)});
        }
        return found;
    }
    // The anchor as the bone carries it and as the parent remembers it are both taken to world
    // space; they coincide while the joint holds. An empty list gives 0.
    static float worstGap(const std::vector<Hold>& hs) {
        float worst = 0.0f;
        for (const Hold& h : hs) {
            glm::vec3 a = h.joint->transform().transformPoint(h.joint->anchor);
            glm::vec3 b = h.joint->connectedBody->transform().transformPoint(h.onParent);
            worst = std::max(worst, glm::length(a - b));
        }
        return worst;
    }

    SceneObject* root = nullptr;
    std::vector<SceneObject*> bones;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
};

TEST_F(RagdollTest, AtRestItIsCarriedWholeAndTouchesNothing) {
    ground();
    build({0, 0, 0});
    probe(bones[0]);
    std::vector<glm::vec3> offsets;
    for (SceneObject* bone : bones) offsets.push_back(bone->transform().position() - root->transform().position());
    root->addComponent<Mover>()->velocity = {0, 0, 3};
    // 50 steps of 0.02 s at speed 3 carry the root 3 units.
    steps(50);
    EXPECT_NEAR(root->transform().position().z, 3.0f, 1e-3f);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        glm::vec3 offset = bones[i]->transform().position() - root->transform().position();
        // Offsets from the root are compared, so a bone that lags or drifts shows up even though
        // the whole figure has moved.
        EXPECT_LT(glm::length(offset - offsets[i]), 1e-4f) << bones[i]->name();
    }
    EXPECT_TRUE(journal.empty());
    // The joints are in the world even while all the bones are kinematic and their colliders are
    // off.
    EXPECT_EQ(world->stats().joints, joints.size());
}

TEST_F(RagdollTest, LimpRagdollThrownForOneStepRisesMovesForwardAndHoldsTogether) {
    ground();
    build({0, 0, 0});
    root->addComponent<Mover>()->velocity = {0, 0, 3};
    steps(20);
    // The bones are children of the root, so it has to stop before they are simulated. The step
    // after this runs with the root standing still.
    root->getComponent<Mover>()->velocity = glm::vec3(0.0f);
    steps(1);
    goLimp();
    // Taken before any step runs with limp bones, so the pose is still the one that was built.
    std::vector<Hold> hs = holds();
    glm::vec3 start = bones[0]->transform().position();
    // Added once, to the hips only, so the joints have to pull the other bones along. The hips
    // weigh 3 of the figure's 11.2.
    bones[0]->getComponent<Rigidbody>()->addForce({0, 3000, 1000});
    float highest = start.y;
    float worst = 0.0f;
    for (int i = 0; i < 150; ++i) {
        // Height and gap are sampled after every step, since their peaks come during the flight
        // and the landing and would be gone by the end.
        steps(1);
        highest = std::max(highest, bones[0]->transform().position().y);
        worst = std::max(worst, worstGap(hs));
    }
    EXPECT_GT(highest, start.y + 0.5f);
    EXPECT_GT(bones[0]->transform().position().z, start.z + 0.5f);
    // Stretched a little by the throw and the landing, never torn off, and back in place at rest.
    EXPECT_LT(worst, 0.1f) << "a limb came loose";
    EXPECT_LT(worstGap(hs), 0.01f);
    // Landed on the ground, not through it.
    for (SceneObject* bone : bones) EXPECT_GT(bone->transform().position().y, -0.05f) << bone->name();
}

TEST_F(RagdollTest, BoxHangingFromAHookWithoutCollidersFollowsTheHook) {
    // The hook is kinematic and touches nothing; the box is not its child, only jointed to it.
    SceneObject* hook = object("Hook", {0, 5, 0});
    body(hook, true);
    auto* mover = hook->addComponent<Mover>();
    SceneObject* weight = object("Weight", {0, 4.5f, 0});
    box(weight, glm::vec3(0.2f));
    body(weight);
    auto* joint = weight->addComponent<CharacterJoint>();
    joint->connectedBody = hook->getComponent<Rigidbody>();
    // 0.5 above the weight's centre at 4.5 is height 5, exactly where the hook is.
    joint->anchor = {0, 0.5f, 0};
    joint->axis = {0, 1, 0};
    steps(5);
    mover->velocity = {0, 0, 3};
    steps(50);
    glm::vec3 held = weight->transform().transformPoint(joint->anchor);
    EXPECT_NEAR(hook->transform().position().z, 3.0f, 1e-3f);
    // The weight can only have come along through the joint, so the world must follow the hook
    // although it has no collider.
    EXPECT_LT(glm::length(held - hook->transform().position()), 0.1f) << "the weight stayed behind";
    // The hook is moved through its transform, so this velocity has to be derived from that
    // motion.
    EXPECT_NEAR(hook->getComponent<Rigidbody>()->velocity().z, 3.0f, 1e-3f);

    // Let go, the hook holds nothing and touches nothing: it is left out of the world again.
    joint->setEnabled(false);
    steps(2);
    // The hook is still being moved, so a zero velocity shows that the world no longer follows it.
    EXPECT_EQ(hook->getComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
    // Two more steps add 2 * 0.06 to the 3 already covered, about 3.12.
    EXPECT_GT(hook->transform().position().z, 3.05f) << "it still moves";
}

}  // namespace
}  // namespace eng
