// StackSettle: bodies that ride their parents (Rigidbody::settleInParent), such as the cubes of a
// moving column and the character on top of them.
//
// The solver cannot hold a tall stack of small boxes still on a moving, turning carrier: the
// cubes slide, tilt and bounce, and a few dozen need far more iterations than a frame can pay.
// So a riding body is not simulated. It is a kinematic body that keeps its place in the parent,
// and only its height along the column's up axis changes here: a body with nothing right below
// it falls freely and lands flush on the body below, exactly; bodies resting on a falling one
// fall with it. A column therefore settles in the free-fall time of the gap, whatever its height.
// Other solid colliders (the ground, a raised wall) stop a fall too, found by a contact test.
#include <algorithm>
#include <cmath>
#include <functional>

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

const SceneObject* rootOf(const SceneObject& object) {
    const Transform* t = &object.transform();
    while (t->parent()) t = t->parent();
    return &t->object();
}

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
    LiftTest(const btCollisionObject& mover, const glm::vec3& axis, float distance)
        : self(mover), up(axis), drop(distance) {}
    const btCollisionObject& self;
    glm::vec3 up;
    float drop;
    float lift = 0.0f;
    bool touched = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &self && other->hasContactResponse() && mayPair(&self, other);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float distance = static_cast<float>(point.getDistance());
        if (distance >= 0.0f) return 0;
        // Bullet's normal points from the second object towards the first.
        glm::vec3 normal = toGlm(point.m_normalWorldOnB);
        if (a->getCollisionObject() != &self) normal = -normal;
        float along = glm::dot(normal, up);
        if (along < kLeastSupportCosine) return 0;  // a wall beside it, or a ceiling
        lift = std::max(lift, std::min(-distance / along, drop));
        touched = true;
        return 0;
    }
};

}  // namespace

void PhysicsWorld::Impl::updateRiding(BodyRecord& body) {
    Rigidbody& settings = *body.rigidbody;
    const SceneObject& object = settings.object();
    bool riding = settings.settleInParent && !settings.isKinematic && object.transform().parent() != nullptr;
    settings.riding_ = riding;
    if (riding) {
        const SceneObject* root = rootOf(object);
        if (body.rider && body.group == root) return;
        body.rider = true;
        body.group = root;
        body.leftGroup = nullptr;
        body.leftGroupAlive = nullptr;
        body.fallSpeed = 0.0f;
        body.reinsert = true;
        return;
    }
    if (!body.rider) return;
    body.rider = false;
    body.leftGroup = body.group;
    body.leftGroupAlive = const_cast<SceneObject*>(body.group);
    body.group = nullptr;
    body.released = true;
    body.reinsert = true;
}

void PhysicsWorld::Impl::forgetLeftColumns() {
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
        if (near) continue;
        // From now on they may touch like any two bodies; pairs the filter refused come back.
        b->leftGroup = nullptr;
        b->leftGroupAlive = nullptr;
        removeBodyFromWorld(*b);
        addBodyToWorld(*b);
    }
}

void PhysicsWorld::Impl::settleRiders(float dt) {
    riders.clear();
    for (auto& b : bodies)
        if (b->rider && b->inWorld) riders.push_back({b.get(), riders.size()});
    if (riders.empty()) return;

    // One column per root, upright in the frame of its first rider's parent, lowest rider first.
    // Ties keep the sign-in order (a stable sort, without its buffer).
    auto bySignIn = [](const RiderSpan& x, const RiderSpan& y) {
        if (x.body->group != y.body->group) return std::less<>()(x.body->group, y.body->group);
        return x.order < y.order;
    };
    // One column, or columns signed in one after the other, are in order already.
    if (!std::is_sorted(riders.begin(), riders.end(), bySignIn)) std::sort(riders.begin(), riders.end(), bySignIn);
    glm::quat frameInverse{1.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < riders.size(); ++i) {
        RiderSpan& r = riders[i];
        if (i == 0 || riders[i - 1].body->group != r.body->group) {
            r.frame = r.body->rigidbody->transform().parent()->rotation();
            frameInverse = glm::inverse(r.frame);
        } else {
            r.frame = riders[i - 1].frame;
        }
        r.shaped = spanOf(*r.body, currentPose(*r.body), frameInverse, r.low, r.high);
        r.order = i;
    }
    auto byHeight = [](const RiderSpan& x, const RiderSpan& y) {
        if (x.body->group != y.body->group) return std::less<>()(x.body->group, y.body->group);
        float mx = x.low.y + x.high.y;
        float my = y.low.y + y.high.y;
        if (mx < my) return true;
        if (my < mx) return false;
        return x.order < y.order;
    };
    if (!std::is_sorted(riders.begin(), riders.end(), byHeight)) std::sort(riders.begin(), riders.end(), byHeight);

    std::size_t columnStart = 0;
    for (std::size_t i = 0; i < riders.size(); ++i) {
        RiderSpan& r = riders[i];
        if (r.body->group != riders[columnStart].body->group) columnStart = i;
        if (i > columnStart) {
            // The rider before is settled: the highest top from the column's start up to it.
            RiderSpan& before = riders[i - 1];
            float top = before.shaped ? before.high.y : -INFINITY;
            before.highestBelow = i - 1 > columnStart ? std::max(riders[i - 2].highestBelow, top) : top;
        }
        BodyRecord& body = *r.body;
        Rigidbody& settings = *body.rigidbody;
        glm::vec3 up = r.frame * glm::vec3(0.0f, 1.0f, 0.0f);
        body.fallAxis = -up;
        float pull = settings.useGravity ? glm::dot(gravity, -up) : 0.0f;
        if (!r.shaped || pull <= 0.0f) {
            body.fallSpeed = 0.0f;
            continue;
        }

        // The nearest rider below whose footprint it shares; those below have moved already.
        // Searched downwards, and only while the highest top below could still be nearer.
        const RiderSpan* support = nullptr;
        float gap = 0.0f;
        float middle = r.low.y + r.high.y;
        for (std::size_t j = i; j-- > columnStart;) {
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
        if (support && gap <= drop) {
            // Lands on it, or rests on it and moves with it: never into it, never up out of it.
            drop = std::max(gap, 0.0f);
            speed = support->body->fallSpeed;
        }
        bool probed = false;  // Bullet holds the probe's pose, not the body's
        if (drop > kLeastMove) {
            btRigidBody& rb = *body.body;
            Pose pose = currentPose(body);
            rb.setWorldTransform(toBt(pose.position - up * drop, pose.rotation));
            probed = true;
            LiftTest test(rb, up, drop);
            world.contactTest(&rb, test);
            if (test.touched) {
                drop -= test.lift;
                speed = 0.0f;
            }
        } else {
            drop = 0.0f;
        }
        body.fallSpeed = speed;
        if (drop <= 0.0f) {
            if (probed) {
                Pose still = currentPose(body);
                body.body->setWorldTransform(toBt(still.position, still.rotation));
            }
            continue;
        }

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
