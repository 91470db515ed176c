// StackSettle: bodies that ride their parents (Rigidbody::settleInParent), such as the cubes of a
// moving column and the character on top of them.
//
// The solver cannot hold a tall stack of small boxes still on a moving, turning carrier: the
// cubes slide, tilt and bounce, and a few dozen need far more iterations than a frame can pay.
// So a riding body is not simulated. It is a kinematic body that keeps its place in the parent,
// and only its height along the column's up axis changes here: a body with nothing right below
// it falls freely and lands flush on the body below, exactly; bodies resting on a falling one
// fall with it. A column therefore settles in the free-fall time of the gap, whatever its height.
// Other solid colliders (the ground, a raised wall) stop a fall too, found by a contact test;
// such a landing is kept for the contact reports, which would otherwise see the two only flush.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

namespace {

// Bodies side by side in a column must overlap more than this across to hold one another up.
constexpr float kFootprintSlack = 1e-3f;
// Moves shorter than this are not worth a contact test.
constexpr float kLeastMove = 1e-5f;
// Slopes steeper than about 45 degrees do not hold a riding body up.
constexpr float kLeastSupportCosine = 0.7f;
// Apart means farther than this between their bounds.
constexpr float kApartMargin = 0.01f;
// A rider resting on a static box is known to stay held while it is carried across the box's
// top with its footprint overlapping the top at least this much, no higher over it than it was
// (within kHeldSlack), and the box stands upright in the column within about a twentieth of a
// degree; the rider must be a box square to the column too.
constexpr float kFootprintInset = 0.01f;
constexpr float kHeldSlack = 1e-6f;
constexpr float kSquare = 1.0f - 1e-6f;
constexpr float kDeepest = 1e-3f;
// A landing body ends this close to what it landed on, or closer.
constexpr float kLandingSlack = 1e-3f;

// The bounds of a body's solid shapes at `pose`, along the axes of `frame`.
bool spanOf(const BodyRecord& body, const Pose& pose, const glm::quat& frameInverse, glm::vec3& low, glm::vec3& high) {
    bool any = false;
    const glm::quat identity{1.0f, 0.0f, 0.0f, 0.0f};
    for (const CompoundChild& child : body.children) {
        // A part at the body's origin (a cube) skips the products that would give it back unchanged.
        const glm::quat& turn = child.offset.rotation;
        glm::quat rotation = frameInverse * (turn == identity ? pose.rotation : pose.rotation * turn);
        const glm::vec3& offset = child.offset.position;
        glm::vec3 centre = frameInverse * (offset == glm::vec3(0.0f) ? pose.position : pose.position + pose.rotation * offset);
        glm::mat3 m = glm::mat3_cast(rotation);
        glm::vec3 half{0.0f};
        const ColliderShape& s = child.shape;
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                for (int i = 0; i < 3; ++i) half += glm::abs(m[i]) * s.halfExtents[i];
                break;
            case ColliderShape::Kind::Sphere: half = glm::vec3(s.radius); break;
            case ColliderShape::Kind::Capsule:
                half = glm::abs(m[std::clamp(s.axis, 0, 2)]) * (0.5f * s.height) + glm::vec3(s.radius);
                break;
        }
        low = any ? glm::min(low, centre - half) : centre - half;
        high = any ? glm::max(high, centre + half) : centre + half;
        any = true;
    }
    return any;
}

// How far a riding body moved down by `drop` must come back up to rest on what it now overlaps.
struct LiftTest : btCollisionWorld::ContactResultCallback {
    LiftTest(const btCollisionObject& mover, const glm::vec3& axis, float distance, Holders& found, Supports* below)
        : self(mover), up(axis), drop(distance), holders(found), supports(below) {}
    const btCollisionObject& self;
    glm::vec3 up;
    float drop;
    Holders& holders;
    Supports* supports;
    float lift = 0.0f;
    bool touched = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &self && other->hasContactResponse() && mayPair(&self, other);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        float distance = static_cast<float>(point.getDistance());
        if (distance >= 0.0f) return 0;
        // Bullet's normal points from the second object towards the first.
        glm::vec3 normal = toGlm(point.m_normalWorldOnB);
        if (a->getCollisionObject() != &self) normal = -normal;
        float along = glm::dot(normal, up);
        if (along < kLeastSupportCosine) return 0;  // a wall beside it, or a ceiling
        lift = std::max(lift, std::min(-distance / along, drop));
        touched = true;
        const bool selfFirst = a->getCollisionObject() == &self;
        const btCollisionObjectWrapper* other = selfFirst ? b : a;
        if (-distance / along >= drop) holders.add(other->getCollisionObject());
        if (supports) {
            const btCollisionObjectWrapper* mine = selfFirst ? a : b;
            glm::vec3 onOther = toGlm(selfFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            supports->add({mine->getCollisionObject(), mine->m_index, other->getCollisionObject(), other->m_index,
                           onOther, normal, -distance / along});
        }
        return 0;
    }
};

// A rider that is one box square to the column: its bounds in the column's frame are its shape.
bool squareBox(const BodyRecord& body, const glm::quat& rotation, const glm::quat& frameInverse) {
    if (body.children.size() != 1 || body.children[0].shape.kind != ColliderShape::Kind::Box) return false;
    glm::mat3 m = glm::mat3_cast(frameInverse * rotation * body.children[0].offset.rotation);
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axis = glm::abs(m[i]);
        if (std::max({axis.x, axis.y, axis.z}) < kSquare) return false;
    }
    return true;
}

// How far apart [a0, a1] and [b0, b1] overlap; negative when they do not.
float overlapOf(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

struct BoxFooting {
    float height;   // of the rider's bottom over the top
    float overlap;  // of footprint and top, at the least
};

// Where a rider's bottom stands over the top of a static box, in the column's frame, and how far
// its footprint overlaps the box's top at the least, along every axis that could part the two
// boxes: those of the rider's footprint and those of the box's top. Only for a box upright in
// the frame (turned about the up axis at most), so that its top is flat across the footprint.
std::optional<BoxFooting> footingOnBox(const ColliderRecord& ground, const glm::quat& frameInverse,
                                       const glm::vec3& low, const glm::vec3& high) {
    const btCollisionObject* object = ground.object.get();
    if (!object || ground.body || ground.trigger) return std::nullopt;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    glm::vec3 half = toGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    const btTransform& t = object->getWorldTransform();
    glm::mat3 m = glm::mat3_cast(frameInverse * toGlm(t.getRotation()));
    int upright = -1;
    for (int i = 0; i < 3; ++i)
        if (std::abs(m[i].y) >= kSquare) upright = i;
    if (upright < 0) return std::nullopt;
    glm::vec3 centre = frameInverse * toGlm(t.getOrigin());
    // Its highest corner: within the tilt allowed, the top is that flat.
    float top = centre.y;
    for (int i = 0; i < 3; ++i) top += std::abs(m[i].y) * half[i];
    // The top's two edge directions, flat in the frame's x-z plane, and their half lengths.
    glm::vec2 edge[2];
    float edgeHalf[2];
    for (int i = 0, k = 0; i < 3; ++i) {
        if (i == upright) continue;
        edge[k] = glm::normalize(glm::vec2(m[i].x, m[i].z));
        edgeHalf[k++] = half[i];
    }
    glm::vec2 boxCentre{centre.x, centre.z};
    glm::vec2 footCentre{0.5f * (low.x + high.x), 0.5f * (low.z + high.z)};
    glm::vec2 footHalf{0.5f * (high.x - low.x), 0.5f * (high.z - low.z)};
    // Along the footprint's own axes, x and z.
    float boxX = std::abs(edge[0].x) * edgeHalf[0] + std::abs(edge[1].x) * edgeHalf[1];
    float boxZ = std::abs(edge[0].y) * edgeHalf[0] + std::abs(edge[1].y) * edgeHalf[1];
    float least = std::min(overlapOf(low.x, high.x, boxCentre.x - boxX, boxCentre.x + boxX),
                           overlapOf(low.z, high.z, boxCentre.y - boxZ, boxCentre.y + boxZ));
    // Along the box's edges.
    for (int k = 0; k < 2; ++k) {
        float foot = glm::dot(footCentre, edge[k]);
        float reach = std::abs(edge[k].x) * footHalf.x + std::abs(edge[k].y) * footHalf.y;
        float box = glm::dot(boxCentre, edge[k]);
        least = std::min(least, overlapOf(foot - reach, foot + reach, box - edgeHalf[k], box + edgeHalf[k]));
    }
    return BoxFooting{low.y - top, least};
}

// A box under a rider holds it up by its top alone when the footprint overlaps the top by clearly
// more than the rider can sink into it in a step: Bullet then meets the rider at the top and
// not at a side, whatever else the rider touches.
bool holdsByItsTop(const BoxFooting& footing, float drop) {
    return footing.overlap >= std::max(kFootprintInset, 2.0f * (drop + kDeepest)) && footing.height >= -kDeepest;
}

}  // namespace

void PhysicsWorld::Impl::updateRiding(BodyRecord& body) {
    Rigidbody& settings = *body.rigidbody;
    const SceneObject& object = settings.object();
    // The moved walk found its depth in its tree this sync: a parent is a depth above nought.
    bool parented = body.walkedAt == syncs ? body.depth > 0 : object.transform().parent() != nullptr;
    bool riding = settings.settleInParent && !settings.isKinematic && parented;
    settings.riding_ = riding;
    if (riding) {
        const SceneObject* root = body.walkedAt == syncs ? body.walkTop : &object.transform().root()->object();
        if (body.rider && body.group == root) return;
        body.rider = true;
        ++settleVersion;
        body.group = root;
        body.leftGroup = nullptr;
        body.leftGroupAlive = nullptr;
        body.fallSpeed = 0.0f;
        body.reinsert = true;
        return;
    }
    if (!body.rider) return;
    body.rider = false;
    ++settleVersion;
    body.leftGroup = body.group;
    leftColumns = true;
    body.leftGroupAlive = const_cast<SceneObject*>(body.group);
    body.group = nullptr;
    body.released = true;
    body.reinsert = true;
}

void PhysicsWorld::Impl::forgetLeftColumns() {
    if (!leftColumns) return;
    leftColumns = false;
    for (auto& b : bodies) {
        if (!b->leftGroup) continue;
        if (!b->leftGroupAlive || !b->body || !b->inWorld) {
            b->leftGroup = nullptr;
            continue;
        }
        btVector3 low, high;
        b->body->getAabb(low, high);
        low -= btVector3(kApartMargin, kApartMargin, kApartMargin);
        high += btVector3(kApartMargin, kApartMargin, kApartMargin);
        bool near = false;
        for (auto& r : bodies) {
            if (!r->rider || r->group != b->leftGroup || !r->inWorld) continue;
            btVector3 rl, rh;
            r->body->getAabb(rl, rh);
            if (TestAabbAgainstAabb2(low, high, rl, rh)) {
                near = true;
                break;
            }
        }
        if (near) {
            leftColumns = true;
            continue;
        }
        // From now on they may touch like any two bodies; pairs the filter refused come back.
        b->leftGroup = nullptr;
        b->leftGroupAlive = nullptr;
        removeBodyFromWorld(*b);
        addBodyToWorld(*b);
    }
}

void PhysicsWorld::Impl::settleRiders(float dt) {
    riders.clear();
    landings.clear();
    for (auto& b : bodies) {
        b->stoppedFall = 0.0f;
        if (b->rider && b->inWorld) riders.push_back({b.get(), riders.size()});
    }
    if (riders.empty()) {
        columnMemos.clear();
        return;
    }

    // One column per root, upright in the frame of its first rider's parent, lowest rider first.
    // Ties keep the sign-in order (a stable sort, without its buffer).
    auto bySignIn = [](const RiderSpan& x, const RiderSpan& y) {
        if (x.body->group != y.body->group) return std::less<>()(x.body->group, y.body->group);
        return x.order < y.order;
    };
    // One column, or columns signed in one after the other, are in order already.
    if (!std::is_sorted(riders.begin(), riders.end(), bySignIn)) std::sort(riders.begin(), riders.end(), bySignIn);
    settleMoved = false;
    for (std::size_t start = 0; start < riders.size();) {
        std::size_t end = start + 1;
        while (end < riders.size() && riders[end].body->group == riders[start].body->group) ++end;
        settleColumn(start, end, dt);
        start = end;
    }
    std::erase_if(columnMemos, [this](const ColumnMemo& m) { return m.seenAt != syncs; });
}

void PhysicsWorld::Impl::settleColumn(std::size_t start, std::size_t end, float dt) {
    ColumnMemo& memo = memoFor(riders[start].body->group);
    glm::quat frame = riders[start].body->rigidbody->transform().parent()->rotation();
    if (stillSteady(memo, start, end, frame, dt)) return;

    glm::quat frameInverse = glm::inverse(frame);
    for (std::size_t i = start; i < end; ++i) {
        RiderSpan& r = riders[i];
        r.frame = frame;
        r.shaped = spanOf(*r.body, poseBeforeSettling(*r.body), frameInverse, r.low, r.high);
        r.order = i;
    }
    auto byHeight = [](const RiderSpan& x, const RiderSpan& y) {
        float mx = x.low.y + x.high.y;
        float my = y.low.y + y.high.y;
        if (mx < my) return true;
        if (my < mx) return false;
        return x.order < y.order;
    };
    beginMemo(memo, start, end);
    auto first = riders.begin() + static_cast<std::ptrdiff_t>(start);
    auto last = riders.begin() + static_cast<std::ptrdiff_t>(end);
    if (!std::is_sorted(first, last, byHeight)) std::sort(first, last, byHeight);

    glm::vec3 up = frame * glm::vec3(0.0f, 1.0f, 0.0f);
    for (std::size_t i = start; i < end; ++i) {
        RiderSpan& r = riders[i];
        if (i > start) {
            // The rider before is settled: the highest top from the column's start up to it.
            RiderSpan& before = riders[i - 1];
            float top = before.shaped ? before.high.y : -INFINITY;
            before.highestBelow = i - 1 > start ? std::max(riders[i - 2].highestBelow, top) : top;
        }
        BodyRecord& body = *r.body;
        Rigidbody& settings = *body.rigidbody;
        body.fallAxis = -up;
        float pull = settings.useGravity ? glm::dot(gravity, -up) : 0.0f;
        if (!r.shaped || pull <= 0.0f) {
            // Upside down it would fall once turned back: only the one left without gravity stays.
            if (r.shaped && settings.useGravity) memo.steady = false;
            body.fallSpeed = 0.0f;
            continue;
        }

        // The nearest rider below whose footprint it shares; those below have moved already.
        // Searched downwards, and only while the highest top below could still be nearer.
        const RiderSpan* support = nullptr;
        float gap = 0.0f;
        float middle = r.low.y + r.high.y;
        for (std::size_t j = i; j-- > start;) {
            const RiderSpan& s = riders[j];
            if (support && r.low.y - s.highestBelow > gap) break;
            if (!s.shaped || s.low.y + s.high.y >= middle) continue;
            if (s.high.x - kFootprintSlack <= r.low.x || r.high.x - kFootprintSlack <= s.low.x) continue;
            if (s.high.z - kFootprintSlack <= r.low.z || r.high.z - kFootprintSlack <= s.low.z) continue;
            float g = r.low.y - s.high.y;
            // Equal gaps go to the earliest, as an upward search would find it.
            if (!support || g <= gap) {
                support = &s;
                gap = g;
            }
        }
        float speed = body.fallSpeed + pull * dt;
        float drop = speed * dt;
        bool rests = support && gap <= drop;
        if (rests) {
            // Lands on it, or rests on it and moves with it: never into it, never up out of it.
            drop = std::max(gap, 0.0f);
            speed = support->body->fallSpeed;
        }
        if (drop > kLeastMove) {
            Holders holders;
            Supports supports;
            float lift = liftAt(body, up, drop, holders, &supports);
            ColumnMemo::Probe probe{&body, support ? gap : INFINITY};
            noteHolder(probe, holders, frameInverse, r, drop);
            if (lift >= 0.0f) {
                // Falling since an earlier step, it lands now; a body at rest only stays put.
                if (body.fallSpeed > 0.0f) noteLanding(body, supports, lift, speed, drop - lift, dt);
                drop -= lift;
                speed = 0.0f;
            }
            if (drop <= 0.0f && speed == 0.0f) memo.probes.push_back(probe);
            else memo.steady = false;
        } else {
            drop = 0.0f;
            if (!rests || speed != 0.0f) memo.steady = false;
            else memo.widestRest = std::max(memo.widestRest, gap);
        }
        body.fallSpeed = speed;
        if (drop <= 0.0f) continue;

        memo.steady = false;
        settleMoved = true;
        Transform& transform = settings.transform();
        const Transform& parent = *transform.parent();
        glm::vec3 parentUp = parent.rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        float scale = std::abs(parent.lossyScale().y);
        if (glm::dot(parentUp, up) > 0.9999f && scale > 1e-6f) {
            // Straight down its parent's y: the sideways offsets stay exactly as they were.
            glm::vec3 local = transform.localPosition();
            local.y -= drop / scale;
            transform.setLocalPosition(local);
        } else {
            transform.setPosition(transform.position() - up * drop);
        }
        r.low.y -= drop;
        r.high.y -= drop;
        Pose moved = objectPose(settings.object());
        body.body->setWorldTransform(toBt(moved.position, moved.rotation));
        body.written = moved;
        body.writtenStamp = transform.changeStamp();
    }
}

ColumnMemo& PhysicsWorld::Impl::memoFor(const SceneObject* group) {
    auto found = std::find_if(columnMemos.begin(), columnMemos.end(), [group](const ColumnMemo& m) { return m.group == group; });
    ColumnMemo& memo = found != columnMemos.end() ? *found : columnMemos.emplace_back();
    memo.group = group;
    memo.seenAt = syncs;
    return memo;
}

void PhysicsWorld::Impl::beginMemo(ColumnMemo& memo, std::size_t start, std::size_t end) {
    memo.steady = true;
    memo.bodiesVersion = bodiesVersion;
    memo.settleVersion = settleVersion;
    memo.gravity = gravity;
    memo.widestRest = -INFINITY;
    memo.riders.clear();
    memo.probes.clear();
    memo.above.clear();
    for (const Transform* t = &riders[start].body->rigidbody->transform(); t; t = t->parent()) memo.above.push_back(t);
    std::size_t lowestCommon = 0;
    for (std::size_t i = start; i < end; ++i) {
        BodyRecord* body = riders[i].body;
        const Transform& transform = body->rigidbody->transform();
        memo.riders.push_back({body, body->useGravity});
        // Only a body the moved walk reaches through its own collider tells how it moved.
        bool reached = false;
        for (ColliderRecord* c = collidersByTransform.find(&transform); c && !reached; c = c->nextOnTransform)
            reached = c->body == body;
        if (!reached) memo.steady = false;
        const Transform* t = &transform;
        auto inChain = [&] { return std::find(memo.above.begin(), memo.above.end(), t); };
        while (t && inChain() == memo.above.end()) t = t->parent();
        if (!t) memo.steady = false;
        else lowestCommon = std::max(lowestCommon, static_cast<std::size_t>(inChain() - memo.above.begin()));
    }
    memo.above.erase(memo.above.begin(), memo.above.begin() + static_cast<std::ptrdiff_t>(lowestCommon));
}

void PhysicsWorld::Impl::noteHolder(ColumnMemo::Probe& probe, const Holders& holders, const glm::quat& frameInverse,
                                    const RiderSpan& span, float drop) {
    probe.ground = nullptr;
    if (!span.shaped || !squareBox(*probe.body, poseBeforeSettling(*probe.body).rotation, frameInverse)) return;
    float most = -INFINITY;
    for (int i = 0; i < holders.count; ++i) {
        const btCollisionObject* object = holders.objects[static_cast<std::size_t>(i)];
        if (object->getUserIndex() != kColliderTag) continue;
        auto* ground = static_cast<const ColliderRecord*>(object->getUserPointer());
        std::optional<BoxFooting> footing = footingOnBox(*ground, frameInverse, span.low, span.high);
        // The box it stands on most: it holds the rider longest as the column moves on.
        if (!footing || !holdsByItsTop(*footing, drop) || footing->overlap <= most) continue;
        most = footing->overlap;
        probe.ground = ground;
        probe.height = footing->height;
        probe.drop = drop;
    }
}

bool PhysicsWorld::Impl::stillSteady(ColumnMemo& memo, std::size_t start, std::size_t end, const glm::quat& frame,
                                     float dt) {
    // A column at rest that has only been carried since stays at rest, but for what lies below
    // the riders that stood on something other than a rider: those are tested again.
    if (!memo.steady || memo.bodiesVersion != bodiesVersion || memo.settleVersion != settleVersion) return false;
    // A turn of the whole column turns its frame with it: only the pull along its up may differ.
    if (!(memo.gravity == gravity) || memo.riders.size() != end - start) return false;
    glm::vec3 up = frame * glm::vec3(0.0f, 1.0f, 0.0f);
    for (std::size_t i = start; i < end; ++i) {
        const BodyRecord* body = riders[i].body;
        const ColumnMemo::Rider& was = memo.riders[i - start];
        if (body != was.body || body->useGravity != was.useGravity) return false;
        bool carried = body->walkedAt != syncs ||
                       std::find(memo.above.begin(), memo.above.end(), body->walkRoot) != memo.above.end();
        if (!carried) return false;
        // Settled in full instead, it gets the same axis there.
        riders[i].body->fallAxis = -up;
    }
    float pull = glm::dot(gravity, -up);
    float fall = pull * dt * dt;  // the first step's drop from rest
    if (memo.widestRest > fall) return false;
    glm::quat frameInverse = glm::inverse(frame);
    for (ColumnMemo::Probe& probe : memo.probes) {
        float drop = probe.gap <= fall ? std::max(probe.gap, 0.0f) : fall;
        if (drop <= kLeastMove) return false;
        RiderSpan span{probe.body};
        span.shaped = spanOf(*probe.body, poseBeforeSettling(*probe.body), frameInverse, span.low, span.high);
        if (probe.ground && probe.drop == drop) {
            // Still on the same static box's top, no higher over it than when it last held it.
            std::optional<BoxFooting> footing = footingOnBox(*probe.ground, frameInverse, span.low, span.high);
            if (footing && holdsByItsTop(*footing, drop) && footing->height <= probe.height + kHeldSlack) continue;
        }
        Holders holders;
        float lift = liftAt(*probe.body, up, drop, holders);
        if (lift < 0.0f || drop - lift > 0.0f) return false;
        noteHolder(probe, holders, frameInverse, span, drop);
    }
    return true;
}

void PhysicsWorld::Impl::noteLanding(BodyRecord& body, const Supports& supports, float lift, float speed, float moved,
                                     float dt) {
    body.stoppedFall = std::max(0.0f, speed - moved / dt);
    // What it rests on once lifted back: the contacts the probe sank deepest into.
    for (int i = 0; i < supports.count; ++i) {
        const Supports::Contact& c = supports.contacts[static_cast<std::size_t>(i)];
        if (c.depth >= lift - kLandingSlack) landings.push_back(c);
    }
}

float PhysicsWorld::Impl::liftAt(BodyRecord& body, const glm::vec3& up, float drop, Holders& holders,
                                 Supports* supports) {
    // Bullet holds the probe's pose during the test, and the body's own again after it.
    btRigidBody& rb = *body.body;
    Pose pose = settleMoved ? currentPose(body) : poseBeforeSettling(body);
    rb.setWorldTransform(toBt(pose.position - up * drop, pose.rotation));
    LiftTest test(rb, up, drop, holders, supports);
    world.contactTest(&rb, test);
    rb.setWorldTransform(toBt(pose.position, pose.rotation));
    return test.touched ? test.lift : -1.0f;
}

Pose PhysicsWorld::Impl::poseBeforeSettling(const BodyRecord& body) const {
    // This step's sync gave a kinematic body its transform's pose, and nothing has moved since.
    return body.freshAt == syncs ? body.written : currentPose(body);
}

void PhysicsWorld::Impl::wakeNear(const btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            btRigidBody* rb = btRigidBody::upcast(other);
            if (rb && rb != self && !rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate(true);
            return true;
        }
    } waker;
    waker.self = &object;
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    btVector3 margin(kApartMargin, kApartMargin, kApartMargin);
    broadphase.aabbTest(low - margin, high + margin, waker);
}

}  // namespace eng
