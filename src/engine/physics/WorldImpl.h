// PhysicsWorld::Impl: the Bullet objects behind the world and the records that tie them to the
// components. Private to this folder: nothing outside physics/ may include it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TransformRecords.h"

namespace eng {

inline btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(toBt(q), toBt(p)); }
inline glm::vec3 toGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}

// A transform's world position, rotation and scale (no shear), composed in one walk.
struct Placement {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Equal within what a round trip through the transform tree loses.
    bool near(const Pose& other) const;
};

struct BodyRecord;

struct ColliderRecord;

struct CompoundChild {
    ColliderRecord* record = nullptr;
    ColliderShape shape{};
    Pose offset;  // relative to the body
    bool operator==(const CompoundChild& other) const {
        return record == other.record && shape == other.shape && offset.near(other.offset);
    }
};

struct ColliderRecord {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's object's, fixed for its life
    BodyRecord* body = nullptr;  // the body it belongs to as built; null when static
    // The body found for it, valid while Impl::bodiesVersion equals bodiesSeen and the body is
    // on the collider's own object (nothing can come between).
    BodyRecord* cachedBody = nullptr;
    unsigned bodiesSeen = 0;
    bool trigger = false;
    bool dirty = true;   // its own object must be rebuilt at the next sync
    bool queued = false;  // in Impl::queued: synced at the next step
    bool settingsChanged = true;  // a setter ran since the last sync
    ColliderShape built{};
    glm::vec3 scaleSeen{NAN};  // absolute world scale as built
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers of a body have an object of their own; solid colliders of a
    // body are children of the body's compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    ContactTracker::Id id = 0;
    int childIndex = -1;
    Pose pushed;  // pose last given to `object`
    CompoundChild part{};  // what it gives its body's compound
    ColliderRecord* nextOnTransform = nullptr;  // another collider of the same object
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    ContactTracker::Id id = 0;
    std::unique_ptr<btCompoundShape> compound;  // null when a single collider is the body's shape
    std::unique_ptr<btRigidBody> body;
    std::vector<CompoundChild> children;  // as built; the index is the compound child index
    std::vector<CompoundChild> gathered;  // scratch of a rebuild
    bool inWorld = false;
    bool compoundDirty = true;   // one of its parts changed: gathered anew at the next sync
    bool membersPending = true;  // the colliders below it have not been told of it yet
    bool massDirty = true;
    // Settings as applied to Bullet.
    bool kinematic = false;
    float mass = 0.0f;
    int constraints = -1;
    bool useGravity = false;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    glm::vec3 gravity{0.0f};
    Pose written;  // pose last written to (or read from) the transform
    std::uint64_t writtenStamp = 0;  // the transform's stamp when `written` was its pose
    std::uint64_t depthStamp = 0;
    glm::vec3 velocityBefore{0.0f};  // going into the last step: the speed at which contacts began
    int depth = 0;
    // Riding its parent (Rigidbody::settleInParent): driven as a kinematic body.
    bool rider = false;
    const SceneObject* group = nullptr;  // the root it rides under; riders of one root never pair
    float fallSpeed = 0.0f;              // along the column's down axis
    glm::vec3 fallAxis{0.0f, -1.0f, 0.0f};
    // The column it left, not touched until the two are apart.
    const SceneObject* leftGroup = nullptr;
    Ref<SceneObject> leftGroupAlive;
    bool reinsert = false;   // cached pairs must go: its pairing rules changed
    bool released = false;   // left its column at this sync: the velocity is set anew
};

struct JointRecord {
    Joint* joint = nullptr;
    ContactTracker::Id id = 0;
    BodyRecord* a = nullptr;  // as built
    BodyRecord* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

// A riding body as settleRiders sees it: its solid shapes' bounds in its column's frame.
struct RiderSpan {
    BodyRecord* body = nullptr;
    std::size_t order = 0;  // among the riders as gathered, for ties
    glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};  // the column's rotation; its y is up
    glm::vec3 low{0.0f};                       // bounds along the frame's axes, world units
    glm::vec3 high{0.0f};
    float highestBelow = 0.0f;  // the highest top of its column's shaped riders up to it
    bool shaped = false;
};

// Tags in btCollisionObject::userIndex, saying what userPointer holds.
enum : int { kBodyTag = 1, kColliderTag = 2 };

const BodyRecord* ownerOf(const btCollisionObject* object);
// The pairing rules: one side has a body, and not both sides the same body.
bool mayPair(const btCollisionObject* a, const btCollisionObject* b);

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    btDefaultCollisionConfiguration config;
    PhysicsDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    ContactTracker contacts;
    ContactTracker::Id nextId = 1;
    unsigned bodiesVersion = 1;  // changes whenever a body comes or goes
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // sign-in order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex;
    // To find the records from a moved transform down.
    TransformRecords collidersByTransform;
    // Records to sync at the next step; the rest are as built.
    std::vector<ColliderRecord*> queued;
    std::unordered_map<ContactTracker::Id, ColliderRecord*> colliderById;
    std::unordered_map<const Rigidbody*, BodyRecord*> bodyIndex;
    std::unordered_map<const SceneObject*, BodyRecord*> bodyByObject;
    // Shapes of colliders that left, kept until no compound refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    // Scratch of settleRiders, writeBack and reportContacts, kept to spare the allocations.
    std::vector<RiderSpan> riders;
    std::vector<BodyRecord*> writeOrder;
    // One contact point after a step, and what the points of one collider pair add up to.
    struct Touch {
        ContactTracker::Pair key;
        std::size_t seq = 0;  // manifold order: a pair's points keep it
        ColliderRecord* a = nullptr;  // the collider with the smaller id
        ColliderRecord* b = nullptr;
        const btCollisionObject* objectA = nullptr;
        const btCollisionObject* objectB = nullptr;
        ContactPoint point;  // normal towards a
    };
    struct PairSample {
        ContactTracker::Pair key;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        float separation = 0.0f;
        float closing = 0.0f;
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        std::size_t begin = 0;  // its points in `touches`
        std::size_t end = 0;
    };
    std::vector<Touch> touches;
    std::vector<PairSample> pairSamples;
    // One event, held by references so that handlers may destroy anything meanwhile.
    struct Delivery {
        ContactTracker::Change change;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        std::vector<ContactPoint> points;  // collision enters only
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
    };
    std::vector<Delivery> deliveryScratch;
    std::vector<Ref<Component>> receiverScratch;
    // The placement of the parent last asked for, valid within one sync.
    struct {
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0;
        Placement placement{};
    } parentMemo;
    Placement placementFast(const Transform& transform);
    // The body object's pose now: `written` when its transform has not changed since.
    Pose currentPose(const BodyRecord& body) const;

    // WorldSync.cpp: bring Bullet up to date with the components and their transforms.
    void sync();
    void queue(ColliderRecord& record);
    void applyForces();
    void writeBack();
    void dropCollider(ColliderRecord& record);
    void dropBody(BodyRecord& body);
    void releaseJoint(JointRecord& joint);

    // PhysicsWorld.cpp: contacts after a step.
    void reportContacts();

    // StackSettle.cpp: bodies riding their parents.
    void updateRiding(BodyRecord& body);
    void forgetLeftColumns();
    void settleRiders(float dt);
    // Wakes the dynamic bodies near `object`, which is about to leave or change.
    void wakeNear(const btCollisionObject& object);

private:
    BodyRecord* nearestBody(const SceneObject& object) const;
    BodyRecord* bodyFor(ColliderRecord& record);
    void queueBelow(const Transform& transform);
    void takeMovedTransforms();
    void syncQueued();
    void gatherCompounds();
    void syncCollider(ColliderRecord& record);
    void rebuildOwnObject(ColliderRecord& record, const Pose& pose);
    void syncCompound(BodyRecord& body);
    void applySettings(BodyRecord& body);
    void pushPose(BodyRecord& body);
    void syncJoint(JointRecord& joint);
    void addBodyToWorld(BodyRecord& body);
    void removeBodyFromWorld(BodyRecord& body);
};

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape);
Placement placementOf(const Transform& transform);
// The world pose of a collider's shape: its object's pose moved to the collider's centre.
Pose colliderPose(const Collider& collider);
Pose objectPose(const SceneObject& object);

}  // namespace eng
