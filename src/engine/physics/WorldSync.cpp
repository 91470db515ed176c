// WorldSync: keeps the Bullet objects in step with the components and their transforms, before
// each step, and writes the simulated poses back after it.
#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

namespace {

// A collider scaled to nothing stays a speck: Bullet has no use for empty shapes.
constexpr float kMinExtent = 1e-4f;
constexpr float kPositionSlack = 1e-4f;
constexpr float kRotationSlack = 1e-6f;
// Bullet's defaults suit metre-sized props; our cubes are a fifth of that.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
constexpr float kMinMass = 1e-6f;
constexpr float kMinJointSpan = 0.0175f;
constexpr float kJointErp = 0.8f;  // one degree: a cone narrower than that jitters
// Collision filter bits for columns, above those Bullet names (btBroadphaseProxy's filters).
constexpr int kFirstColumnBit = 1 << 8;
constexpr std::size_t kColumnBits = 23;

btVector3 freeAxes(int constraints, int x, int y, int z) {
    auto free = [constraints](int bit) { return (constraints & bit) != 0 ? btScalar(0) : btScalar(1); };
    return {free(x), free(y), free(z)};
}

float dampingFromDrag(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

int depthOf(const SceneObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Columns x, y, z as a rotation; `primary` and `secondary` need not be unit or perpendicular.
btMatrix3x3 basis(glm::vec3 x, glm::vec3 y) {
    x = glm::length(x) > 1e-6f ? glm::normalize(x) : glm::vec3(1, 0, 0);
    y = y - x * glm::dot(x, y);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::cross(glm::vec3(0, 1, 0), x) : glm::cross(glm::vec3(1, 0, 0), x);
    y = glm::normalize(y);
    glm::vec3 z = glm::cross(x, y);
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

}  // namespace

bool Pose::near(const Pose& other) const {
    glm::vec3 d = glm::abs(position - other.position);
    if (d.x > kPositionSlack || d.y > kPositionSlack || d.z > kPositionSlack) return false;
    return std::abs(glm::dot(rotation, other.rotation)) > 1.0f - kRotationSlack;
}

const BodyRecord* ownerOf(const btCollisionObject* object) {
    // Only a collider without a body is marked static: its record need not be read. The pair
    // tests ask this for every pair, every step, and most pairs have a static side.
    if (object->isStaticObject()) return nullptr;
    switch (object->getUserIndex()) {
        case kBodyTag: return static_cast<const BodyRecord*>(object->getUserPointer());
        case kColliderTag: return static_cast<const ColliderRecord*>(object->getUserPointer())->body;
        default: return nullptr;
    }
}

bool mayPair(const btCollisionObject* a, const btCollisionObject* b) {
    const BodyRecord* ownerA = ownerOf(a);
    const BodyRecord* ownerB = ownerOf(b);
    if (ownerA == ownerB) return false;  // both static, or one body
    if (ownerA && ownerB) {
        // A column's riders sit flush on each other, and a cube that left it is still in its way.
        if (ownerA->rider && ownerB->rider && ownerA->group == ownerB->group) return false;
        if (ownerA->rider && ownerB->leftGroup == ownerA->group) return false;
        if (ownerB->rider && ownerA->leftGroup == ownerB->group) return false;
    }
    return a->checkCollideWith(b) && b->checkCollideWith(a);
}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!a->isActive() && !b->isActive()) return false;
    return mayPair(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    return mayPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                   static_cast<const btCollisionObject*>(b->m_clientObject));
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(toBt(glm::max(shape.halfExtents, glm::vec3(kMinExtent))));
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(shape.radius, kMinExtent));
        case ColliderShape::Kind::Capsule: {
            btScalar r = std::max(shape.radius, kMinExtent);
            btScalar h = std::max(shape.height, 0.0f);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

Placement placementOf(const Transform& transform) {
    // Composed top-down in one walk: the transform's own world queries each build matrices.
    const Transform* chain[32];
    int n = 0;
    for (const Transform* t = &transform; t && n < 32; t = t->parent()) chain[n++] = t;
    Placement p{chain[n - 1]->localPosition(), chain[n - 1]->localRotation(), chain[n - 1]->localScale()};
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = *chain[i];
        p.position += p.rotation * (p.scale * t.localPosition());
        p.rotation = p.rotation * t.localRotation();
        p.scale *= t.localScale();
    }
    return p;
}

Placement PhysicsWorld::Impl::placementFast(const Transform& transform) {
    const Transform* parent = transform.parent();
    if (!parent) return {transform.localPosition(), transform.localRotation(), transform.localScale()};
    // Siblings (a column's cubes) share one walk up; the last step is placementOf's own.
    std::uint64_t stamp = parent->changeStamp();
    if (parentMemo.transform != parent || parentMemo.stamp != stamp) {
        parentMemo.transform = parent;
        parentMemo.stamp = stamp;
        parentMemo.placement = placementOf(*parent);
    }
    Placement p = parentMemo.placement;
    p.position += p.rotation * (p.scale * transform.localPosition());
    p.rotation = p.rotation * transform.localRotation();
    p.scale *= transform.localScale();
    return p;
}

Pose PhysicsWorld::Impl::currentPose(const BodyRecord& body) const {
    const Transform& transform = body.rigidbody->transform();
    // A kinematic body's `written` is exactly its transform's pose as of that stamp.
    if (body.kinematic && body.writtenStamp != 0 && transform.changeStamp() == body.writtenStamp) return body.written;
    return objectPose(body.rigidbody->object());
}

Pose objectPose(const SceneObject& object) {
    Placement p = placementOf(object.transform());
    return {p.position, p.rotation};
}

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Moved static colliders get their bounds updated one by one; resting ones cost nothing.
    world.setForceUpdateAllAabbs(false);
    // Moved proxies are paired in one tree-against-tree pass per step, not one query each: a
    // column's cubes all move every step, and they sit together.
    broadphase.m_deferedcollide = true;
    world.setGravity(toBt(gravity));
}

PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) releaseJoint(*j);
    for (auto& b : bodies) removeBodyFromWorld(*b);
    for (auto& c : colliders)
        if (c->object) world.removeCollisionObject(c->object.get());
}

BodyRecord* PhysicsWorld::Impl::nearestBody(const SceneObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = bodyByObject.find(&t->object());
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::Impl::sync() {
    // Transforms may have been destroyed and their memory reused since the last sync.
    parentMemo.transform = nullptr;
    ++syncs;
    takeMovedTransforms();
    for (auto& b : bodies) {
        if (!membersPending) break;  // no body came since the last sync
        if (!b->membersPending) continue;
        // The colliders at and below it may belong to it now.
        queueBelow(b->rigidbody->transform());
        b->membersPending = false;
    }
    membersPending = false;
    syncQueued();
    gatherCompounds();
    forgetLeftColumns();
    for (auto& b : bodies) {
        syncCompound(*b);
        updateRiding(*b);
        applySettings(*b);
        if (b->reinsert) {
            // A parked body is out of the world: it comes back with no cached pairs anyway.
            if (!b->parked) {
                removeBodyFromWorld(*b);
                addBodyToWorld(*b);
            }
            b->reinsert = false;
        }
        if (b->released) {
            // It stays where it is: the column's motion goes, its own fall stays.
            btRigidBody& rb = *b->body;
            rb.setLinearVelocity(toBt(b->fallAxis * b->fallSpeed) * rb.getLinearFactor());
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
            rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
            b->fallSpeed = 0.0f;
            b->released = false;
        }
    }
    // Every body's settings are applied before any is parked: a joint looks at both its ends.
    markAnchors();
    for (auto& b : bodies)
        if (!park(*b)) pushPose(*b);
    for (auto& j : joints) syncJoint(*j);
    // Every compound that held one of these was rebuilt above.
    retiredShapes.clear();
}

void PhysicsWorld::Impl::queue(ColliderRecord& record) {
    if (record.queued) return;
    record.queued = true;
    queued.push_back(&record);
}

void PhysicsWorld::Impl::queueBelow(const Transform& transform) {
    for (ColliderRecord* r = collidersByTransform.find(&transform); r; r = r->nextOnTransform) queue(*r);
    for (const Transform* child : transform.children()) queueBelow(*child);
}

void PhysicsWorld::Impl::takeMovedTransforms() {
    // Every record belongs to the one active scene; without records there is nothing to follow.
    if (colliders.empty()) return;
    Scene& scene = colliders.front()->collider->object().scene();
    for (const Transform* moved : scene.movedTransforms()) collidersByTransform.noteMoved(*moved);
    collidersByTransform.countAncestors();
    for (const Transform* moved : scene.movedTransforms()) {
        // A subtree under another moved transform is walked from there, once.
        if (movedAbove(*moved)) continue;
        const TransformRecords::Entry* entry = collidersByTransform.entry(moved);
        if (!entry || walkByPlan(*moved, *entry)) continue;
        WalkOrigin origin{*moved};
        walkEntry(*moved, *entry, origin, 0);
    }
    std::erase_if(walkPlans, [this](const WalkPlan& plan) { return plan.usedAt != syncs; });
    scene.clearMovedTransforms();
}

bool PhysicsWorld::Impl::walkByPlan(const Transform& moved, const TransformRecords::Entry& entry) {
    // Below this few records a plan would save less than finding it costs.
    constexpr std::size_t kPlannedFrom = 8;
    if (entry.below < kPlannedFrom) return false;
    auto found = std::find_if(walkPlans.begin(), walkPlans.end(), [&moved](const WalkPlan& p) { return p.root == &moved; });
    WalkPlan& plan = found != walkPlans.end() ? *found : walkPlans.emplace_back();
    plan.usedAt = syncs;
    if (plan.root != &moved || plan.tableVersion != collidersByTransform.version()) {
        plan.root = &moved;
        plan.tableVersion = collidersByTransform.version();
        plan.nodes.clear();
        planBelow(moved, 0, plan.nodes);
    }
    // A transform below that moved too starts a walk of its own there: the full walk sees to it.
    for (std::size_t i = 1; i < plan.nodes.size(); ++i)
        if (plan.nodes[i].transform->listedAsMoved()) return false;
    WalkOrigin origin{moved};
    for (const WalkPlan::Node& node : plan.nodes)
        if (node.first) walkRecords(*node.transform, node.first, origin, node.below);
    return true;
}

void PhysicsWorld::Impl::planBelow(const Transform& transform, int below, std::vector<WalkPlan::Node>& nodes) const {
    // The transforms walkBelow would reach, in its order.
    const TransformRecords::Entry* entry = collidersByTransform.entry(&transform);
    if (!entry) return;
    nodes.push_back({&transform, entry->first, below});
    if (entry->below == 0) return;
    for (const Transform* child : transform.children()) planBelow(*child, below + 1, nodes);
}

void PhysicsWorld::Impl::walkBelow(const Transform& transform, WalkOrigin& origin, int below) {
    // Most moved subtrees hold no records at all: those are not walked, and placements and
    // depths are worked out only where a record is found.
    const TransformRecords::Entry* entry = collidersByTransform.entry(&transform);
    if (entry) walkEntry(transform, *entry, origin, below);
}

void PhysicsWorld::Impl::walkEntry(const Transform& transform, const TransformRecords::Entry& entry, WalkOrigin& origin,
                                   int below) {
    if (entry.first) walkRecords(transform, entry.first, origin, below);
    if (entry.below == 0) return;
    for (const Transform* child : transform.children()) {
        if (!child->listedAsMoved()) {
            walkBelow(*child, origin, below + 1);
            continue;
        }
        // The lowest moved transform above a body is the one that tells how it moved.
        WalkOrigin inner{*child};
        inner.parent = origin.parent;
        inner.parentPlacement = origin.parentPlacement;
        walkBelow(*child, inner, 0);
    }
}

void PhysicsWorld::Impl::walkRecords(const Transform& transform, ColliderRecord* first, WalkOrigin& origin,
                                     int below) {
    // Nothing moves while the walk goes on: siblings share their parent's placement.
    Placement placement{};
    const Transform* parent = transform.parent();
    if (!parent) {
        placement = placementOf(transform);
    } else {
        if (parent != origin.parent) {
            origin.parent = parent;
            origin.parentPlacement = placementOf(*parent);
        }
        // Composed as placementOf does, to the last bit.
        placement = origin.parentPlacement;
        placement.position += placement.rotation * (placement.scale * transform.localPosition());
        placement.rotation = placement.rotation * transform.localRotation();
        placement.scale *= transform.localScale();
    }
    for (ColliderRecord* r = first; r; r = r->nextOnTransform) {
        r->walked = placement;
        r->walkedAt = syncs;
        if (!movesWithBody(*r, placement)) queue(*r);
        BodyRecord* body = r->body;
        if (r->bodyOnOwnObject) {
            if (!origin.top) {
                origin.top = &origin.root;
                for (; origin.top->parent(); origin.top = origin.top->parent()) ++origin.depth;
            }
            // Of several moved transforms above it, the lowest tells whether it moved in its column.
            if (body->walkedAt != syncs || origin.depth > body->walkRootDepth) {
                body->walkRoot = &origin.root;
                body->walkRootDepth = origin.depth;
            }
            body->walked = placement;
            body->walkedAt = syncs;
            body->depth = origin.depth + below;
            body->walkTop = &origin.top->object();
        }
    }
}

bool PhysicsWorld::Impl::movedAbove(const Transform& transform) {
    for (const Transform* t = transform.parent(); t; t = t->parent())
        if (t->listedAsMoved()) return true;
    return false;
}

Placement PhysicsWorld::Impl::placementNow(const ColliderRecord& record) {
    return record.walkedAt == syncs ? record.walked : placementFast(*record.transform);
}

Placement PhysicsWorld::Impl::placementNow(const BodyRecord& body) {
    return body.walkedAt == syncs ? body.walked : placementFast(body.rigidbody->transform());
}

void PhysicsWorld::Impl::syncQueued() {
    if (queued.empty()) return;
    // In sign-in order, so that Bullet's objects keep the order a full pass would give them.
    auto bySignIn = [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; };
    if (!std::is_sorted(queued.begin(), queued.end(), bySignIn)) std::sort(queued.begin(), queued.end(), bySignIn);
    for (ColliderRecord* record : queued) {
        record->queued = false;
        syncCollider(*record);
    }
    queued.clear();
}

void PhysicsWorld::Impl::gatherCompounds() {
    bool any = false;
    for (auto& b : bodies) {
        if (!b->body || !b->placed()) b->compoundDirty = true;
        if (!b->compoundDirty) continue;
        b->gathered.clear();
        any = true;
    }
    if (!any) return;
    // Parts in sign-in order, as the compound's child indices have always been.
    for (auto& c : colliders)
        if (c->body && c->body->compoundDirty && !c->object) c->body->gathered.push_back(c->part);
}

BodyRecord* PhysicsWorld::Impl::bodyFor(ColliderRecord& record) {
    // A body on the collider's own object comes first: only a body coming or going changes it.
    if (record.bodiesSeen == bodiesVersion && record.cachedOnOwnObject) return record.cachedBody;
    record.cachedBody = nearestBody(record.collider->object());
    record.cachedOnOwnObject = record.cachedBody && &record.cachedBody->rigidbody->object() == &record.collider->object();
    record.bodiesSeen = bodiesVersion;
    return record.cachedBody;
}

bool PhysicsWorld::Impl::movesWithBody(ColliderRecord& record, const Placement& placement) {
    // A solid part on its body's own object moves with the body (pushPose); only a change of
    // scale or settings reshapes it. The column's cubes take this path every step. The cheap
    // tests come first: a static collider, which has no body to look for, stops at them.
    if (!record.body || record.childIndex < 0 || record.dirty || record.settingsChanged) return false;
    if (glm::abs(placement.scale) != record.scaleSeen) return false;
    return bodyFor(record) == record.body && record.cachedOnOwnObject;
}

void PhysicsWorld::Impl::syncCollider(ColliderRecord& record) {
    Collider& collider = *record.collider;
    BodyRecord* want = bodyFor(record);
    Placement placement = placementNow(record);
    if (movesWithBody(record, placement)) return;
    record.settingsChanged = false;
    bool trigger = collider.isTrigger();
    record.scaleSeen = glm::abs(placement.scale);
    ColliderShape shape = collider.shape(record.scaleSeen);
    Pose pose{placement.position + placement.rotation * (placement.scale * collider.center()), placement.rotation};
    BodyRecord* before = record.body;
    bool wasPart = before && record.childIndex >= 0;

    if (!record.shape || !(shape == record.built)) {
        // Its own object holds the old shape: it goes first. A compound may hold it until rebuilt.
        if (record.object) {
            world.removeCollisionObject(record.object.get());
            record.object.reset();
        }
        if (record.shape) retiredShapes.push_back(std::move(record.shape));
        record.shape = makeShape(shape);
        record.built = shape;
        if (wasPart) before->compoundDirty = true;
    }

    bool ownObject = want == nullptr || trigger;
    if (wasPart && (ownObject || want != before)) before->compoundDirty = true;
    bool rebuild = !record.object || record.dirty || want != record.body || trigger != record.trigger;
    record.body = want;
    record.bodyOnOwnObject = want && record.cachedOnOwnObject;
    record.trigger = trigger;
    record.dirty = false;
    if (ownObject) {
        record.childIndex = -1;
        if (rebuild) {
            rebuildOwnObject(record, pose);
        } else if (!pose.near(record.pushed)) {
            record.object->setWorldTransform(toBt(pose.position, pose.rotation));
            // A body's trigger is awake, and the step refreshes the bounds of all that are.
            if (!record.object->isActive()) world.updateSingleAabb(record.object.get());
            record.pushed = pose;
        }
        return;
    }
    if (record.object) {
        world.removeCollisionObject(record.object.get());
        record.object.reset();
    }
    const SceneObject& bodyObject = want->rigidbody->object();
    Pose bodyPose = &bodyObject == &collider.object() ? Pose{placement.position, placement.rotation} : objectPose(bodyObject);
    glm::quat inverse = glm::inverse(bodyPose.rotation);
    CompoundChild part{&record, shape, {inverse * (pose.position - bodyPose.position), inverse * pose.rotation}};
    if (record.childIndex < 0 || want != before || !(part == record.part)) {
        record.part = part;
        want->compoundDirty = true;
    }
}

void PhysicsWorld::Impl::rebuildOwnObject(ColliderRecord& record, const Pose& pose) {
    if (record.object) world.removeCollisionObject(record.object.get());
    record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setWorldTransform(toBt(pose.position, pose.rotation));
    int flags = record.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // A body's trigger follows its body and must stay awake. A static one sleeps, as Bullet's own
    // static bodies do, so the step skips its bounds; syncCollider updates them when it moves.
    object.forceActivationState(record.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object.setUserIndex(kColliderTag);
    object.setUserPointer(&record);
    world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.pushed = pose;
}

void PhysicsWorld::Impl::addBodyToWorld(BodyRecord& body) {
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = body.children.empty() ? 0 : btBroadphaseProxy::AllFilter;
    int bit = body.rider ? columnBit(body) : 0;
    if (bit != 0) {
        // Its group is its column's bit alone, which its mask leaves out. The pair filter would
        // refuse these pairs too (mayPair): the bit only spares it the asking.
        group = bit;
        mask &= ~bit;
    }
    world.addRigidBody(body.body.get(), group, mask);
    body.inWorld = true;
}

int PhysicsWorld::Impl::columnBit(const BodyRecord& rider) {
    auto bitOf = [](std::size_t slot) { return static_cast<int>(static_cast<unsigned>(kFirstColumnBit) << slot); };
    for (std::size_t i = 0; i < columnBits.size(); ++i)
        if (columnBits[i] == rider.group) return bitOf(i);
    // A slot is free again once no body rides its column: a body in Bullet's world that carries
    // a column's bit is still that column's rider, since leaving it puts the body in anew.
    auto ridden = [this](const SceneObject* column) {
        return std::any_of(bodies.begin(), bodies.end(), [column](const auto& b) { return b->rider && b->group == column; });
    };
    for (std::size_t i = 0; i < columnBits.size(); ++i) {
        if (ridden(columnBits[i])) continue;
        columnBits[i] = rider.group;
        return bitOf(i);
    }
    if (columnBits.size() == kColumnBits) return 0;
    columnBits.push_back(rider.group);
    return bitOf(columnBits.size() - 1);
}

void PhysicsWorld::Impl::removeBodyFromWorld(BodyRecord& body) {
    if (!body.inWorld) return;
    // Bullet leaves what slept on it hanging in the air.
    wakeNear(*body.body);
    world.removeRigidBody(body.body.get());
    body.inWorld = false;
}

void PhysicsWorld::Impl::syncCompound(BodyRecord& body) {
    if (!body.compoundDirty) return;
    body.compoundDirty = false;
    if (body.body && body.placed() && body.gathered == body.children) return;
    ++settleVersion;
    removeBodyFromWorld(body);
    // One collider at the body's origin (a cube, a bone) is the body's shape itself: Bullet
    // sweeps only convex shapes against tunnelling, and a compound is not one.
    bool single = body.gathered.size() == 1 && body.gathered[0].offset.near(Pose{});
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (single) {
        shape = body.gathered[0].record->shape.get();
        body.gathered[0].record->childIndex = 0;
    } else {
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.gathered.size()));
        for (std::size_t i = 0; i < body.gathered.size(); ++i) {
            CompoundChild& child = body.gathered[i];
            compound->addChildShape(toBt(child.offset.position, child.offset.rotation), child.record->shape.get());
            child.record->childIndex = static_cast<int>(i);
        }
        shape = compound.get();
    }
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        body.body = std::make_unique<btRigidBody>(info);
        btRigidBody& rb = *body.body;
        // Mass 0 marks a Bullet body static, which would keep it out of the simulated list.
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
        rb.setUserIndex(kBodyTag);
        rb.setUserPointer(&body);
        Pose pose = objectPose(body.rigidbody->object());
        btTransform t = toBt(pose.position, pose.rotation);
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
        body.written = pose;
        body.writtenStamp = 0;
        rb.setLinearVelocity(toBt(body.rigidbody->velocity_));
        rb.setAngularVelocity(toBt(body.rigidbody->angularVelocity_));
    } else {
        body.body->setCollisionShape(shape);
    }
    body.compound = std::move(compound);
    body.children = body.gathered;
    body.massDirty = true;
    if (single) {
        // Swept as a ball that fits inside, whenever it moves farther than half its smallest extent.
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        btVector3 extent = high - low;
        btScalar smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), btScalar(kMinExtent));
        body.body->setCcdMotionThreshold(0.5f * smallest);
        body.body->setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        body.body->setCcdMotionThreshold(0.0f);
    }
    addBodyToWorld(body);
}

void PhysicsWorld::Impl::applySettings(BodyRecord& body) {
    Rigidbody& settings = *body.rigidbody;
    btRigidBody& rb = *body.body;
    float mass = std::max(settings.mass, kMinMass);
    bool kinematic = settings.isKinematic || body.rider;
    if (body.massDirty || kinematic != body.kinematic || mass != body.mass) {
        // Its Bullet pose may have drifted from `written` by a round trip: take the transform's.
        if (kinematic != body.kinematic) body.writtenStamp = 0;
        if (kinematic) {
            rb.setMassProps(0.0f, btVector3(0, 0, 0));
            rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            if (!body.children.empty()) {
                body.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
            } else {
                // No shape to go by: a ball of 0.1 radius.
                inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
            }
            rb.setCollisionFlags(rb.getCollisionFlags() &
                                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            rb.setMassProps(mass, inertia);
            if (body.kinematic || rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        body.kinematic = kinematic;
        body.mass = mass;
        body.massDirty = false;
        body.gravity = glm::vec3(std::nanf(""));  // set again below
    }
    body.useGravity = settings.useGravity;
    glm::vec3 g = settings.useGravity ? gravity : glm::vec3(0.0f);
    if (!(g == body.gravity)) {
        rb.setGravity(toBt(g));
        body.gravity = g;
        if (!body.kinematic) rb.activate(true);
    }
    if (settings.constraints != body.constraints) {
        using C = RigidbodyConstraints;
        int bits = settings.constraints;
        rb.setLinearFactor(freeAxes(bits, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
        rb.setAngularFactor(freeAxes(bits, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
        body.constraints = bits;
    }
    if (settings.drag != body.drag || settings.angularDrag != body.angularDrag) {
        rb.setDamping(dampingFromDrag(settings.drag), dampingFromDrag(settings.angularDrag));
        body.drag = settings.drag;
        body.angularDrag = settings.angularDrag;
    }
}

void PhysicsWorld::Impl::markAnchors() {
    if (joints.empty() && !anchorsMarked) return;
    for (auto& b : bodies) b->anchors = false;
    anchorsMarked = false;
    for (auto& j : joints) {
        if (!j->constraint || !j->b) continue;
        if (!j->b->kinematic) j->a->anchors = true;
        if (!j->a->kinematic) j->b->anchors = true;
        anchorsMarked = anchorsMarked || !j->a->kinematic || !j->b->kinematic;
    }
}

bool PhysicsWorld::Impl::park(BodyRecord& body) {
    bool idle = body.kinematic && body.children.empty() && !body.anchors;
    btRigidBody& rb = *body.body;
    if (idle) {
        if (!body.parked) {
            // At rest while out: writeBack leaves it alone.
            body.parked = true;
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            body.rigidbody->velocity_ = body.rigidbody->angularVelocity_ = glm::vec3(0.0f);
            body.rigidbody->sleeping_ = false;
        }
        // Out of Bullet's world, its joints first; new settings may have put it back.
        if (body.inWorld) {
            for (auto& j : joints)
                if (j->inWorld && (j->a == &body || j->b == &body)) placeJoint(*j, false);
            removeBodyFromWorld(body);
        }
        return true;
    }
    if (!body.parked) return false;
    body.parked = false;
    if (!body.inWorld) addBodyToWorld(body);
    for (auto& j : joints)
        if (j->a == &body || j->b == &body) placeJoint(*j, j->a->inWorld && (!j->b || j->b->inWorld));
    if (body.kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
        // Back at its transform's pose as if it had always been there: no speed from the jump.
        Placement placement = placementNow(body);
        btTransform t = toBt(placement.position, placement.rotation);
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
        body.written = {placement.position, placement.rotation};
        body.writtenStamp = 0;
        body.freshAt = syncs;
    }
    // A body set free was given its settings already; pushPose takes its pose.
    return false;
}

void PhysicsWorld::Impl::pushPose(BodyRecord& body) {
    btRigidBody& rb = *body.body;
    if (body.kinematic && body.walkedAt == syncs) {
        // The moved walk found it, with its depth and placement; the stamp stays unknown, so the
        // first sync after it stops moving pushes it once more and learns the stamp.
        Pose now{body.walked.position, body.walked.rotation};
        rb.setWorldTransform(toBt(now.position, now.rotation));
        body.written = now;
        body.writtenStamp = 0;
        body.freshAt = syncs;
        return;
    }
    const Transform& transform = body.rigidbody->transform();
    std::uint64_t stamp = transform.changeStamp();
    // The stamp changes with the tree too: writeBack orders parents first by this depth.
    if (stamp != body.depthStamp) {
        body.depth = depthOf(body.rigidbody->object());
        body.depthStamp = stamp;
    }
    // Unmoved since `written` was taken: Bullet already holds that pose (or one within slack).
    if (body.writtenStamp != 0 && stamp == body.writtenStamp) {
        if (body.kinematic) body.freshAt = syncs;
        return;
    }
    Placement placement = placementNow(body);
    Pose now{placement.position, placement.rotation};
    body.writtenStamp = stamp;
    if (body.kinematic) {
        // Bullet derives the step's velocity from the last pose to this one.
        rb.setWorldTransform(toBt(now.position, now.rotation));
        body.written = now;
        body.freshAt = syncs;
    } else if (!now.near(body.written)) {
        btTransform t = toBt(now.position, now.rotation);
        rb.setWorldTransform(t);
        rb.setInterpolationWorldTransform(t);
        rb.activate(true);
        body.written = now;
    }
}

void PhysicsWorld::Impl::applyForces() {
    for (auto& record : bodies) {
        // Most bodies were asked for nothing since the last step.
        if (record->rigidbody->requested_) applyRequests(*record);
        // Only a dynamic body's contacts take their speed from here (velocityOf).
        if (!record->kinematic) record->velocityBefore = toGlm(record->body->getLinearVelocity());
    }
}

void PhysicsWorld::Impl::applyRequests(BodyRecord& record) {
    Rigidbody& s = *record.rigidbody;
    btRigidBody& rb = *record.body;
    bool touched = false;
    if (!record.kinematic) {
        auto nonZero = [](const glm::vec3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; };
        if (s.velocitySet_) rb.setLinearVelocity(toBt(s.velocity_));
        if (s.angularVelocitySet_) rb.setAngularVelocity(toBt(s.angularVelocity_));
        touched = s.velocitySet_ || s.angularVelocitySet_;
        if (nonZero(s.pendingDeltaV_)) {
            rb.setLinearVelocity(rb.getLinearVelocity() + toBt(s.pendingDeltaV_) * rb.getLinearFactor());
            touched = true;
        }
        if (nonZero(s.pendingAcceleration_)) {
            rb.applyCentralForce(toBt(s.pendingAcceleration_ * record.mass));
            touched = true;
        }
        if (nonZero(s.pendingTorque_)) {
            rb.applyTorque(toBt(s.pendingTorque_));
            touched = true;
        }
        if (nonZero(s.pendingAngularImpulse_)) {
            rb.applyTorqueImpulse(toBt(s.pendingAngularImpulse_));
            touched = true;
        }
        if (nonZero(s.pendingAngularDeltaV_)) {
            rb.setAngularVelocity(rb.getAngularVelocity() + toBt(s.pendingAngularDeltaV_) * rb.getAngularFactor());
            touched = true;
        }
        if (s.sleepRequest_ == Rigidbody::SleepRequest::Sleep && !touched) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.setActivationState(ISLAND_SLEEPING);
        } else if (touched || s.sleepRequest_ == Rigidbody::SleepRequest::Wake) {
            rb.activate(true);
        }
    }
    s.velocitySet_ = s.angularVelocitySet_ = false;
    s.pendingDeltaV_ = s.pendingAcceleration_ = s.pendingTorque_ = glm::vec3(0.0f);
    s.pendingAngularImpulse_ = s.pendingAngularDeltaV_ = glm::vec3(0.0f);
    s.sleepRequest_ = Rigidbody::SleepRequest::None;
    s.requested_ = false;
}

void PhysicsWorld::Impl::writeBack() {
    std::vector<BodyRecord*>& order = writeOrder;
    order.clear();
    for (auto& b : bodies) {
        if (b->parked) continue;
        Rigidbody& s = *b->rigidbody;
        btRigidBody& rb = *b->body;
        s.velocity_ = toGlm(rb.getLinearVelocity());
        s.angularVelocity_ = toGlm(rb.getAngularVelocity());
        s.sleeping_ = !b->kinematic && rb.getActivationState() == ISLAND_SLEEPING;
        // A kinematic body follows its transform: there is no pose to write back.
        if (!b->kinematic) order.push_back(b.get());
    }
    // Parents first: a child's local pose is worked out against its parent's new one. A stable
    // insertion sort: the order barely changes from step to step, and it allocates nothing.
    for (std::size_t i = 1; i < order.size(); ++i) {
        BodyRecord* x = order[i];
        std::size_t j = i;
        for (; j > 0 && order[j - 1]->depth > x->depth; --j) order[j] = order[j - 1];
        order[j] = x;
    }
    for (BodyRecord* record : order) {
        Rigidbody& s = *record->rigidbody;
        btRigidBody& rb = *record->body;
        const btTransform& t = rb.getWorldTransform();
        Pose pose{toGlm(t.getOrigin()), toGlm(t.getRotation())};
        if (pose.near(record->written)) continue;
        Transform& transform = s.object().transform();
        transform.setPosition(pose.position);
        transform.setRotation(pose.rotation);
        // Read back, so that an untouched transform compares equal at the next step.
        record->written = objectPose(s.object());
        record->writtenStamp = transform.changeStamp();
    }
}

void PhysicsWorld::Impl::syncJoint(JointRecord& record) {
    Joint& joint = *record.joint;
    // Built, and no body came or went since, nor did it get another to hold on to.
    if (record.constraint && record.bodiesSeen == bodiesVersion && joint.connectedBody.get() == record.connectedSeen) return;
    record.bodiesSeen = bodiesVersion;
    record.connectedSeen = joint.connectedBody.get();
    auto found = bodyByObject.find(&joint.object());
    BodyRecord* a = found == bodyByObject.end() ? nullptr : found->second;
    BodyRecord* b = nullptr;
    bool wantsB = static_cast<bool>(joint.connectedBody);
    if (wantsB) {
        auto it = bodyIndex.find(joint.connectedBody.get());
        b = it == bodyIndex.end() ? nullptr : it->second;
    }
    bool ready = a && a->placed() && (!wantsB || (b && b->placed())) && a != b;
    if (record.constraint && ready && record.a == a && record.b == b) return;
    releaseJoint(record);
    if (!ready) return;

    btRigidBody& rbA = *a->body;
    glm::vec3 scale = joint.transform().lossyScale();
    glm::vec3 secondary{0.0f};
    bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
    auto* character = dynamic_cast<CharacterJoint*>(&joint);
    if (character) secondary = character->swingAxis;
    btMatrix3x3 axes = basis(joint.axis, secondary);
    if (hinge) {
        // Bullet turns a hinge about the frame's z: put the axis there.
        btMatrix3x3 xyz = axes;
        axes = btMatrix3x3(xyz.getColumn(1).x(), xyz.getColumn(2).x(), xyz.getColumn(0).x(),
                           xyz.getColumn(1).y(), xyz.getColumn(2).y(), xyz.getColumn(0).y(),
                           xyz.getColumn(1).z(), xyz.getColumn(2).z(), xyz.getColumn(0).z());
    }
    btTransform frameA(axes, toBt(joint.anchor * scale));
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * rbA.getWorldTransform() * frameA : frameA;

    if (hinge) {
        auto& h = static_cast<HingeJoint&>(joint);
        auto c = b ? std::make_unique<btHingeConstraint>(rbA, *b->body, frameA, frameB)
                   : std::make_unique<btHingeConstraint>(rbA, frameA);
        if (h.useLimits) c->setLimit(glm::radians(h.minAngle), glm::radians(h.maxAngle));
        record.constraint = std::move(c);
    } else {
        auto c = b ? std::make_unique<btConeTwistConstraint>(rbA, *b->body, frameA, frameB)
                   : std::make_unique<btConeTwistConstraint>(rbA, frameA);
        if (character) {
            auto span = [](float degrees) { return std::max(glm::radians(std::abs(degrees)), kMinJointSpan); };
            float twist = std::max(std::abs(character->lowTwistLimit), std::abs(character->highTwistLimit));
            // Bullet's first swing span turns about the frame's z, the second about its y.
            c->setLimit(span(character->swing2Limit), span(character->swing1Limit), span(twist));
        }
        // A limb yanked by a thrown body drifts off its socket; pull it back within a step or two.
        for (int axis = 0; axis < 3; ++axis) c->setParam(BT_CONSTRAINT_ERP, kJointErp, axis);
        record.constraint = std::move(c);
    }
    record.disableCollisions = !joint.enableCollision;
    record.a = a;
    record.b = b;
    // Built between parked bodies it waits out of the world, its frames kept, until both are back.
    placeJoint(record, a->inWorld && (!b || b->inWorld));
    rbA.activate(true);
    if (b) b->body->activate(true);
}

void PhysicsWorld::Impl::placeJoint(JointRecord& record, bool inWorld) {
    if (!record.constraint || inWorld == record.inWorld) return;
    if (inWorld) world.addConstraint(record.constraint.get(), record.disableCollisions);
    else world.removeConstraint(record.constraint.get());
    record.inWorld = inWorld;
}

void PhysicsWorld::Impl::releaseJoint(JointRecord& record) {
    placeJoint(record, false);
    record.constraint.reset();
    record.a = record.b = nullptr;
}

void PhysicsWorld::Impl::dropCollider(ColliderRecord& record) {
    ++settleVersion;
    contacts.forget(record.id);
    if (record.object) {
        wakeNear(*record.object);
        world.removeCollisionObject(record.object.get());
    }
    if (record.body && record.body->body && record.body->inWorld) wakeNear(*record.body->body);
    record.object.reset();
    if (record.body && record.childIndex >= 0) {
        // The compound still holds the shape: keep it alive, and make sure the compound is rebuilt
        // even if a new record happens to reuse this one's address.
        record.body->children.clear();
        record.body->compoundDirty = true;
        retiredShapes.push_back(std::move(record.shape));
    }
    if (record.queued) std::erase(queued, &record);
    collidersByTransform.remove(record.transform, &record);
    colliderIndex.erase(record.collider);
    colliderById.erase(record.id);
    std::erase_if(colliders, [&record](const auto& r) { return r.get() == &record; });
}

void PhysicsWorld::Impl::dropBody(BodyRecord& body) {
    for (auto& j : joints)
        if (j->a == &body || j->b == &body) releaseJoint(*j);
    for (auto& c : colliders) {
        if (c->body != &body) continue;
        c->body = nullptr;
        c->bodyOnOwnObject = false;
        c->childIndex = -1;
        c->dirty = true;
        queue(*c);
    }
    removeBodyFromWorld(body);
    bodyIndex.erase(body.rigidbody);
    bodyByObject.erase(&body.rigidbody->object());
    std::erase_if(bodies, [&body](const auto& b) { return b.get() == &body; });
}

}  // namespace eng
