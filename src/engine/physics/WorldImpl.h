// PhysicsWorld::Impl: the Bullet objects behind the world and the records that tie them to the
// components. Private to this folder: nothing outside physics/ may include it.
#pragma once

#include <array>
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
    bool cachedOnOwnObject = false;  // cachedBody is on the collider's own object
    unsigned bodiesSeen = 0;
    // `body` is on the collider's own object: neither object changes for the pair's life, so it
    // is worked out when `body` is set, and the moved walk reads no component to know it.
    bool bodyOnOwnObject = false;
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
    // Its transform's placement as composed by the moved walk of sync number `walkedAt`.
    Placement walked{};
    unsigned walkedAt = 0;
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
    bool useGravity = false;  // as this sync read it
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
    // The fall speed its settling took away in this step, landing it on something: the speed at
    // which that contact began, as a dynamic body's solver takes it away after velocityBefore.
    float stoppedFall = 0.0f;
    // The column it left, not touched until the two are apart.
    const SceneObject* leftGroup = nullptr;
    Ref<SceneObject> leftGroupAlive;
    // Kinematic with no colliders, and no simulated body jointed to it: nothing in Bullet can
    // tell where it is, so it is out of Bullet's world (inWorld is false) with its joints, and
    // its pose is not followed.
    bool parked = false;
    // Built and signed in with Bullet's world, or parked out of it for now.
    bool placed() const { return inWorld || parked; }
    bool anchors = false;  // a joint ties a simulated body to it
    bool reinsert = false;   // cached pairs must go: its pairing rules changed
    bool released = false;   // left its column at this sync: the velocity is set anew
    // Its transform's placement as composed by the moved walk of sync number `walkedAt`.
    Placement walked{};
    unsigned walkedAt = 0;
    // `written` is its transform's pose as of sync number `freshAt` (kinematic bodies only).
    unsigned freshAt = 0;
    const Transform* walkRoot = nullptr;  // the lowest moved transform that walk came from
    int walkRootDepth = 0;
    const SceneObject* walkTop = nullptr;  // the root of its tree, as that walk found it
};

struct JointRecord {
    Joint* joint = nullptr;
    ContactTracker::Id id = 0;
    BodyRecord* a = nullptr;  // as built
    BodyRecord* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool inWorld = false;  // the constraint is in Bullet's world: neither end is parked
    bool disableCollisions = true;  // between the two ends, as built
    unsigned bodiesSeen = 0;  // Impl::bodiesVersion when last checked
    const Rigidbody* connectedSeen = nullptr;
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

// What alone holds a riding body up in a lift test: the first few found.
struct Holders {
    std::array<const btCollisionObject*, 4> objects{};
    int count = 0;
    void add(const btCollisionObject* object) {
        if (count < static_cast<int>(objects.size())) objects[static_cast<std::size_t>(count++)] = object;
    }
};

// What held a riding body up from below in a lift test, the first few contacts.
struct Supports {
    struct Contact {
        const btCollisionObject* self;
        int selfPart;  // the compound child, as Bullet numbers it
        const btCollisionObject* other;
        int otherPart;
        glm::vec3 point;   // on the other object
        glm::vec3 normal;  // from the other object towards the riding body
        float depth;       // how far the probe sank into it, along the column's up
    };
    std::array<Contact, 8> contacts{};
    int count = 0;
    void add(const Contact& contact) {
        if (count < static_cast<int>(contacts.size())) contacts[static_cast<std::size_t>(count++)] = contact;
    }
};

// How a column of riders ended its last settling: while it stays at rest and is only carried,
// the next settling tests again only the riders that stood on something other than a rider.
struct ColumnMemo {
    const SceneObject* group = nullptr;
    unsigned seenAt = 0;   // the sync it was last settled at
    bool steady = false;   // every rider ended at rest, not falling
    unsigned bodiesVersion = 0;
    unsigned settleVersion = 0;
    glm::vec3 gravity{0.0f};
    struct Rider {
        BodyRecord* body;
        bool useGravity;
    };
    std::vector<Rider> riders;  // in sign-in order
    // The riders' lowest common ancestor and the transforms above it: a move from one of these
    // carries the whole column.
    std::vector<const Transform*> above;
    float widestRest = 0.0f;  // the widest gap under a rider resting on another
    struct Probe {
        BodyRecord* body;
        float gap;  // to the rider below it, infinite when none
        // The static box that alone held it up at the last test, how high its bottom stood
        // over the box's top then, and the drop tested; null when the test must run again.
        const ColliderRecord* ground = nullptr;
        float height = 0.0f;
        float drop = 0.0f;
    };
    std::vector<Probe> probes;  // lowest first
};

// The transforms with records at and below a moved transform that carries many (a column), as a
// walk from it reaches them: while the records table is unchanged and nothing below moved on its
// own, the next walk from it goes down this list instead of looking each transform up.
struct WalkPlan {
    const Transform* root = nullptr;
    unsigned tableVersion = 0;
    unsigned usedAt = 0;  // the sync that last walked it
    struct Node {
        const Transform* transform;
        ColliderRecord* first;  // null on a transform that only has records below it
        int below;              // levels under the root
    };
    std::vector<Node> nodes;  // parents before children, the root first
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
    unsigned syncs = 0;          // counts syncs, for the placements the moved walk leaves
    std::uint64_t steps = 0;     // counts steps taken
    unsigned settleVersion = 1;  // changes whenever a body's parts or riding change
    // Whether a per-body pass of sync has anything to do: a body signed in whose colliders have
    // not been told, a body that left a column and is not apart from it yet, a body a joint
    // marked as an anchor. A column's riders, every step, are none of these.
    bool membersPending = false;
    bool leftColumns = false;
    bool anchorsMarked = false;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // sign-in order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex;
    // To find the records from a moved transform down.
    TransformRecords collidersByTransform;
    std::vector<WalkPlan> walkPlans;
    // Records to sync at the next step; the rest are as built.
    std::vector<ColliderRecord*> queued;
    std::unordered_map<ContactTracker::Id, ColliderRecord*> colliderById;
    std::unordered_map<const Rigidbody*, BodyRecord*> bodyIndex;
    std::unordered_map<const SceneObject*, BodyRecord*> bodyByObject;
    // Shapes of colliders that left, kept until no compound refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    // Scratch of settleRiders, writeBack and reportContacts, kept to spare the allocations.
    std::vector<RiderSpan> riders;
    std::vector<ColumnMemo> columnMemos;
    // The columns given a collision filter bit of their own (slot i has bit kFirstColumnBit << i):
    // a rider's proxy carries its column's bit and leaves it out of its mask, so Bullet's group
    // test turns down pairs of riders of one column before they reach the pair filter.
    std::vector<const SceneObject*> columnBits;
    bool settleMoved = false;  // a rider moved in this settling: poses below it are stale
    // Where riders' falls ended on solid colliders in this step. Settling leaves the two flush and
    // the rider still, so Bullet's step may find no point between them, and never a closing
    // speed: the contact reports take the landing from here.
    std::vector<Supports::Contact> landings;
    std::vector<BodyRecord*> writeOrder;
    // The contact points after a step, in manifold order, as runs: each run one collider pair's
    // points in one manifold, summed up as it is read (its least separation, its fastest
    // approach). The points themselves are read again only for a pair whose collision begins.
    struct TouchRun {
        ContactTracker::Pair key;
        std::uint32_t seq;  // manifold order: a pair's runs keep it
        int manifold;       // Bullet's manifold index; -1 for a landing
        int firstPoint;     // where in the manifold the run starts; a landing's index in `landings`
        ColliderRecord* a;  // the collider with the smaller id
        ColliderRecord* b;
        const btCollisionObject* objectA;
        const btCollisionObject* objectB;
        float separation;
        float closing;  // the fastest approach along a touching point's normal
    };
    struct PairSample {
        ContactTracker::Pair key;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        float separation = 0.0f;
        float closing = 0.0f;
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        std::size_t runBegin = 0;  // its runs in `touchRuns`
        std::size_t runEnd = 0;
    };
    std::vector<TouchRun> touchRuns;
    std::vector<PairSample> pairSamples;
    // One event. Handlers may switch off or destroy anything meanwhile; what they destroy stays
    // in memory, marked gone, until the frame ends, unless the scene itself goes (`unloads`).
    struct Delivery {
        ContactTracker::Change change;
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        std::uint32_t begin, end;  // its points in the delivery points, collision enters only
        glm::vec3 velocityA;
        glm::vec3 velocityB;
    };
    struct DeliveryScratch {
        std::vector<Delivery> deliveries;
        std::vector<ContactPoint> points;
        std::vector<Component*> receivers;
        Collision collision;
    };
    DeliveryScratch deliveryScratch;
    unsigned unloads = 0;  // counts the scenes that went
    // The placement of the parent last asked for, valid within one sync.
    struct {
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0;
        Placement placement{};
    } parentMemo;
    Placement placementFast(const Transform& transform);
    // The body object's pose now: `written` when its transform has not changed since.
    Pose currentPose(const BodyRecord& body) const;
    // currentPose, spared the stamp walk between a sync and the first move of settleRiders.
    Pose poseBeforeSettling(const BodyRecord& body) const;

    // WorldSync.cpp: bring Bullet up to date with the components and their transforms.
    void sync();
    void queue(ColliderRecord& record);
    void applyForces();
    void applyRequests(BodyRecord& body);  // the forces, velocities and sleep asked for
    void writeBack();
    void dropCollider(ColliderRecord& record);
    void dropBody(BodyRecord& body);
    void releaseJoint(JointRecord& joint);
    void placeJoint(JointRecord& joint, bool inWorld);

    // PhysicsWorld.cpp: contacts after a step.
    void reportContacts();
    void gatherTouches();
    void addLandings();
    void samplePairs();
    // The points of one run that touch (within the stay separation), in manifold order.
    void touchingPoints(const TouchRun& run, std::vector<ContactPoint>& into) const;
    void deliver(const Delivery& d, bool toA, DeliveryScratch& scratch, unsigned unloadsSeen);

    // StackSettle.cpp: bodies riding their parents.
    void updateRiding(BodyRecord& body);
    void forgetLeftColumns();
    void settleRiders(float dt);
    void settleColumn(std::size_t start, std::size_t end, float dt);
    ColumnMemo& memoFor(const SceneObject* group);
    void beginMemo(ColumnMemo& memo, std::size_t start, std::size_t end);
    void noteHolder(ColumnMemo::Probe& probe, const Holders& holders, const glm::quat& frameInverse,
                    const RiderSpan& span, float drop);
    bool stillSteady(ColumnMemo& memo, std::size_t start, std::size_t end, const glm::quat& frame, float dt);
    // How far a probe `drop` down along -up must come back up; negative when it touches nothing.
    float liftAt(BodyRecord& body, const glm::vec3& up, float drop, Holders& holders, Supports* supports = nullptr);
    // A falling rider stopped `lift` short of the probe's depth, at `speed`: it landed.
    void noteLanding(BodyRecord& body, const Supports& supports, float lift, float speed, float moved, float dt);
    // Wakes the dynamic bodies near `object`, which is about to leave or change.
    void wakeNear(const btCollisionObject& object);

private:
    BodyRecord* nearestBody(const SceneObject& object) const;
    BodyRecord* bodyFor(ColliderRecord& record);
    void queueBelow(const Transform& transform);
    struct WalkOrigin {
        const Transform& root;  // the moved transform the walk began at
        const Transform* top = nullptr;  // the root of its tree, once a body needed it
        int depth = 0;                   // of `root` in its tree, along with `top`
        const Transform* parent = nullptr;  // whose placement the last record's siblings share
        Placement parentPlacement{};
    };
    void walkBelow(const Transform& transform, WalkOrigin& origin, int below);
    void walkEntry(const Transform& transform, const TransformRecords::Entry& entry, WalkOrigin& origin, int below);
    // What walkBelow does for the records on one transform.
    void walkRecords(const Transform& transform, ColliderRecord* first, WalkOrigin& origin, int below);
    // Walks from `moved` by its plan; false, having done nothing, when no plan serves.
    bool walkByPlan(const Transform& moved, const TransformRecords::Entry& entry);
    void planBelow(const Transform& transform, int below, std::vector<WalkPlan::Node>& nodes) const;
    static bool movedAbove(const Transform& transform);
    bool movesWithBody(ColliderRecord& record, const Placement& placement);
    Placement placementNow(const ColliderRecord& record);
    Placement placementNow(const BodyRecord& body);
    void takeMovedTransforms();
    void syncQueued();
    void gatherCompounds();
    void syncCollider(ColliderRecord& record);
    void rebuildOwnObject(ColliderRecord& record, const Pose& pose);
    void syncCompound(BodyRecord& body);
    void applySettings(BodyRecord& body);
    void markAnchors();
    // Leaves an idle body out of the step or takes it back; true while it is out.
    bool park(BodyRecord& body);
    void pushPose(BodyRecord& body);
    void syncJoint(JointRecord& joint);
    void addBodyToWorld(BodyRecord& body);
    // The filter bit of a rider's column; 0 when every bit is taken by a column still ridden.
    int columnBit(const BodyRecord& rider);
    void removeBodyFromWorld(BodyRecord& body);
};

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape);
Placement placementOf(const Transform& transform);
Pose objectPose(const SceneObject& object);

}  // namespace eng
