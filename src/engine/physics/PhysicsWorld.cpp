// PhysicsWorld: sign-in of components, the step, contact reporting and ray queries.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

namespace {

// A pair begins to touch at this separation and goes on touching up to the second, so that
// resting contacts do not flicker in and out with the solver's jitter.
constexpr float kEnterSeparation = 0.001f;
constexpr float kStaySeparation = 0.01f;
// Faces that merely lie flush (a cube gliding past the wall piece above it, a released cube
// beside the next piece) are no collision: a solid pair begins only once it overlaps deeper than
// this, or touches while closing in faster than kClosingSpeed.
constexpr float kFlushDepth = 0.001f;
constexpr float kClosingSpeed = 0.05f;
// What an endless ray reaches: farther than any level is long.
constexpr float kFarthestRay = 1.0e5f;

ColliderRecord* resolve(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    if (body->children.empty()) return nullptr;
    if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) childIndex = 0;
    return body->children[static_cast<std::size_t>(childIndex)].record;
}

// The velocity a contact began with: a dynamic body's from before the solver stopped it, a
// kinematic body's from the move of this step, and a rider's with the fall its settling stopped.
glm::vec3 velocityOf(const btCollisionObject* object) {
    const BodyRecord* owner = ownerOf(object);
    if (!owner) return glm::vec3(0.0f);
    if (!owner->kinematic) return owner->velocityBefore;
    return toGlm(owner->body->getLinearVelocity()) + owner->fallAxis * owner->stoppedFall;
}

Component::Hook hookFor(ContactTracker::Change change) {
    switch (change) {
        case ContactTracker::Change::TriggerEnter: return Component::kTriggerEnterHook;
        case ContactTracker::Change::TriggerStay: return Component::kTriggerStayHook;
        case ContactTracker::Change::TriggerExit: return Component::kTriggerExitHook;
        case ContactTracker::Change::CollisionEnter: return Component::kCollisionEnterHook;
    }
    return Component::kCollisionEnterHook;
}

// The components to call, leaving out those known to do nothing with this kind of contact.
void receiversOf(Collider& collider, Rigidbody* body, Component::Hook hook, std::vector<Component*>& found) {
    found.clear();
    auto take = [&](const SceneObject& object) {
        for (const auto& c : object.components())
            if (!c->lacks(hook)) found.push_back(c.get());
    };
    take(collider.object());
    if (body && &body->object() != &collider.object()) take(body->object());
}

bool usable(const Component* c) { return c && c->alive() && c->isActiveAndEnabled(); }

}  // namespace

void PhysicsWorld::Impl::deliver(const Delivery& d, bool toA, DeliveryScratch& scratch, unsigned unloadsSeen) {
    Collider& self = toA ? *d.a : *d.b;
    Collider& other = toA ? *d.b : *d.a;
    Rigidbody* selfBody = toA ? d.bodyA : d.bodyB;
    Rigidbody* otherBody = toA ? d.bodyB : d.bodyA;
    if (selfBody && !selfBody->alive()) selfBody = nullptr;
    if (otherBody && !otherBody->alive()) otherBody = nullptr;
    std::vector<Component*>& receivers = scratch.receivers;
    receiversOf(self, selfBody, hookFor(d.change), receivers);
    if (receivers.empty()) return;
    Collision& collision = scratch.collision;
    if (d.change == ContactTracker::Change::CollisionEnter) {
        collision.collider = &other;
        collision.other = &other.object();
        collision.rigidbody = otherBody;
        collision.relativeVelocity = toA ? d.velocityA - d.velocityB : d.velocityB - d.velocityA;
        collision.contacts.assign(scratch.points.begin() + d.begin, scratch.points.begin() + d.end);
        for (ContactPoint& p : collision.contacts) {
            if (!toA) p.normal = -p.normal;
            p.thisCollider = &self;
            p.otherCollider = &other;
        }
    }
    for (Component* c : receivers) {
        // A handler before may have ended the scene, and with it everything listed here.
        if (unloads != unloadsSeen) return;
        if (!usable(c)) continue;
        switch (d.change) {
            case ContactTracker::Change::TriggerEnter: c->onTriggerEnter(other); break;
            case ContactTracker::Change::TriggerStay: c->onTriggerStay(other); break;
            case ContactTracker::Change::TriggerExit: c->onTriggerExit(other); break;
            case ContactTracker::Change::CollisionEnter: c->onCollisionEnter(collision); break;
        }
    }
}

void PhysicsWorld::Impl::gatherTouches() {
    touchRuns.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Stale points linger in manifolds of pairs that stopped pairing (a joint was added).
        if (!mayPair(o0, o1)) continue;
        bool runOpen = false;  // the last run is this manifold's
        glm::vec3 approach(0.0f);  // the last run's velocity of a relative to b
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRecord* c0 = resolve(o0, pt.m_index0);
            ColliderRecord* c1 = resolve(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            ContactTracker::Pair key = ContactTracker::pairOf(c0->id, c1->id);
            bool swapped = key.a != c0->id;
            if (!runOpen || !(touchRuns.back().key == key)) {
                const btCollisionObject* a = swapped ? o1 : o0;
                const btCollisionObject* b = swapped ? o0 : o1;
                touchRuns.push_back({key, static_cast<std::uint32_t>(touchRuns.size()), i, j, swapped ? c1 : c0,
                                     swapped ? c0 : c1, a, b, INFINITY, -INFINITY});
                approach = velocityOf(a) - velocityOf(b);
                runOpen = true;
            }
            TouchRun& run = touchRuns.back();
            const float separation = static_cast<float>(pt.getDistance());
            run.separation = std::min(run.separation, separation);
            if (separation <= kEnterSeparation) {
                // Bullet's normal points from body 1 towards body 0.
                glm::vec3 normal = toGlm(pt.m_normalWorldOnB);
                run.closing = std::max(run.closing, -glm::dot(approach, swapped ? -normal : normal));
            }
        }
    }
    addLandings();
    // Grouped by pair, each pair's runs in manifold order.
    auto byPair = [](const TouchRun& x, const TouchRun& y) { return x.key < y.key || (x.key == y.key && x.seq < y.seq); };
    if (!std::is_sorted(touchRuns.begin(), touchRuns.end(), byPair)) std::sort(touchRuns.begin(), touchRuns.end(), byPair);
}

void PhysicsWorld::Impl::addLandings() {
    // Where Bullet found points of its own they stand, and the landing only lends its speed
    // (velocityOf); one landing point stands for a pair.
    for (std::size_t l = 0; l < landings.size(); ++l) {
        const Supports::Contact& landing = landings[l];
        if (!mayPair(landing.self, landing.other)) continue;
        ColliderRecord* rider = resolve(landing.self, landing.selfPart);
        ColliderRecord* ground = resolve(landing.other, landing.otherPart);
        if (!rider || !ground || rider == ground) continue;
        ContactTracker::Pair key = ContactTracker::pairOf(rider->id, ground->id);
        auto samePair = [&key](const TouchRun& run) { return run.key == key; };
        if (std::any_of(touchRuns.begin(), touchRuns.end(), samePair)) continue;
        bool riderFirst = key.a == rider->id;
        const btCollisionObject* a = riderFirst ? landing.self : landing.other;
        const btCollisionObject* b = riderFirst ? landing.other : landing.self;
        // Flush: the rider was lifted back onto it.
        const glm::vec3 normal = riderFirst ? landing.normal : -landing.normal;
        const float closing = -glm::dot(velocityOf(a) - velocityOf(b), normal);
        touchRuns.push_back({key, static_cast<std::uint32_t>(touchRuns.size()), -1, static_cast<int>(l),
                             riderFirst ? rider : ground, riderFirst ? ground : rider, a, b, 0.0f, closing});
    }
}

void PhysicsWorld::Impl::samplePairs() {
    pairSamples.clear();
    for (std::size_t r = 0; r < touchRuns.size();) {
        const TouchRun& first = touchRuns[r];
        PairSample& s = pairSamples.emplace_back();
        s.key = first.key;
        s.a = first.a;
        s.b = first.b;
        s.velocityA = velocityOf(first.objectA);
        s.velocityB = velocityOf(first.objectB);
        s.separation = INFINITY;
        s.closing = -INFINITY;
        s.runBegin = r;
        for (; r < touchRuns.size() && touchRuns[r].key == s.key; ++r) {
            s.separation = std::min(s.separation, touchRuns[r].separation);
            s.closing = std::max(s.closing, touchRuns[r].closing);
        }
        s.runEnd = r;
    }
}

void PhysicsWorld::Impl::touchingPoints(const TouchRun& run, std::vector<ContactPoint>& into) const {
    if (run.manifold < 0) {
        const Supports::Contact& landing = landings[static_cast<std::size_t>(run.firstPoint)];
        const bool riderFirst = run.objectA == landing.self;
        into.push_back({landing.point, riderFirst ? landing.normal : -landing.normal, 0.0f});
        return;
    }
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(run.manifold);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = run.firstPoint; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        ColliderRecord* c0 = resolve(o0, pt.m_index0);
        ColliderRecord* c1 = resolve(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        ContactTracker::Pair key = ContactTracker::pairOf(c0->id, c1->id);
        if (!(key == run.key)) return;  // the run ends where another pair's points begin
        const float separation = static_cast<float>(pt.getDistance());
        if (separation > kStaySeparation) continue;
        // Bullet's normal points from body 1 towards body 0.
        glm::vec3 normal = toGlm(pt.m_normalWorldOnB);
        glm::vec3 point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
        into.push_back({point, key.a != c0->id ? -normal : normal, separation});
    }
}

void PhysicsWorld::Impl::reportContacts() {
    gatherTouches();
    samplePairs();
    for (const PairSample& s : pairSamples) {
        bool trigger = s.a->trigger || s.b->trigger;
        bool touching = false;
        if (contacts.wasTouching(s.key)) touching = s.separation <= kStaySeparation;
        else if (trigger) touching = s.separation <= kEnterSeparation;
        else touching = s.separation < -kFlushDepth || (s.separation <= kEnterSeparation && s.closing > kClosingSpeed);
        if (touching) contacts.touch(s.key, trigger);
    }

    const std::vector<ContactTracker::Event>& events = contacts.endStep();
    if (events.empty()) return;
    // Taken out while handlers run, so that a step inside one would start on lists of its own.
    DeliveryScratch scratch;
    std::swap(scratch, deliveryScratch);
    scratch.deliveries.clear();
    scratch.points.clear();
    for (const ContactTracker::Event& e : events) {
        auto found = std::lower_bound(pairSamples.begin(), pairSamples.end(), e.pair,
                                      [](const PairSample& x, const ContactTracker::Pair& p) { return x.key < p; });
        bool sampled = found != pairSamples.end() && found->key == e.pair;
        // Only a pair that went apart has no sample; its records are still signed in.
        ColliderRecord* a = sampled ? found->a : colliderById.at(e.pair.a);
        ColliderRecord* b = sampled ? found->b : colliderById.at(e.pair.b);
        Delivery d{e.change, a->collider, b->collider, a->body ? a->body->rigidbody : nullptr,
                   b->body ? b->body->rigidbody : nullptr, 0, 0, glm::vec3(0.0f), glm::vec3(0.0f)};
        if (e.change == ContactTracker::Change::CollisionEnter) {
            d.begin = static_cast<std::uint32_t>(scratch.points.size());
            for (std::size_t r = found->runBegin; r < found->runEnd; ++r) touchingPoints(touchRuns[r], scratch.points);
            d.end = static_cast<std::uint32_t>(scratch.points.size());
            d.velocityA = found->velocityA;
            d.velocityB = found->velocityB;
        }
        scratch.deliveries.push_back(d);
    }
    // Handlers run from here on: records may come and go, so only the components are used.
    const unsigned unloadsSeen = unloads;
    for (const Delivery& d : scratch.deliveries) {
        if (unloads != unloadsSeen) break;
        if (!usable(d.a) || !usable(d.b)) continue;
        // Both sides hear of it, whatever the first one's handlers do to the pair.
        deliver(d, true, scratch, unloadsSeen);
        if (unloads != unloadsSeen) break;
        deliver(d, false, scratch, unloadsSeen);
    }
    std::swap(scratch, deliveryScratch);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const glm::vec3& gravity) { impl_->gravity = gravity; }

void PhysicsWorld::fixedStep(Engine& /*engine*/, float dt) { step(dt); }

void PhysicsWorld::sceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {
    impl_->contacts.clear();
    ++impl_->unloads;
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0.0f) return;
    impl_->sync();
    impl_->settleRiders(dt);
    impl_->applyForces();
    impl_->world.stepSimulation(dt, 0);
    ++impl_->steps;
    impl_->writeBack();
    impl_->reportContacts();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, QueryTriggers triggers) {
    float reach = std::isfinite(maxDistance) ? maxDistance : kFarthestRay;
    if (!(reach > 0.0f)) return std::nullopt;
    impl_->sync();
    impl_->world.updateAabbs();

    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool skipTriggers = false;
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return !(skipTriggers && object->hasContactResponse() == false);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // Closer hits only reach here; for a compound, the part is the child index.
            child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    };
    btVector3 from = toBt(ray.origin);
    btVector3 to = toBt(ray.pointAt(reach));
    Nearest nearest(from, to);
    nearest.skipTriggers = triggers == QueryTriggers::Ignore;
    // The default cast stops a few millimetres short on parts of a compound.
    nearest.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return std::nullopt;
    ColliderRecord* record = resolve(nearest.m_collisionObject, nearest.child);
    if (!record) return std::nullopt;
    RaycastHit hit;
    hit.collider = record->collider;
    hit.rigidbody = record->body ? record->body->rigidbody : nullptr;
    hit.point = toGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(nearest.m_hitNormalWorld));
    hit.distance = static_cast<float>(nearest.m_closestHitFraction) * reach;
    return hit;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.colliders = impl_->colliders.size();
    s.bodies = impl_->bodies.size();
    s.joints = impl_->joints.size();
    s.touchingPairs = impl_->contacts.touchingPairs();
    s.objects = static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
    s.riders = static_cast<std::size_t>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) { return b->rider && b->inWorld; }));
    s.steps = impl_->steps;
    s.constraints = static_cast<std::size_t>(impl_->world.getNumConstraints());
    return s;
}

void PhysicsWorld::add(Collider& collider) {
    if (impl_->colliderIndex.contains(&collider)) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->transform = &collider.transform();
    record->id = impl_->nextId++;
    impl_->colliderIndex[&collider] = record.get();
    impl_->colliderById[record->id] = record.get();
    impl_->collidersByTransform.add(record->transform, record.get());
    impl_->queue(*record);
    impl_->colliders.push_back(std::move(record));
}

void PhysicsWorld::remove(Collider& collider) {
    auto it = impl_->colliderIndex.find(&collider);
    if (it != impl_->colliderIndex.end()) impl_->dropCollider(*it->second);
}

void PhysicsWorld::changed(Collider& collider) {
    auto it = impl_->colliderIndex.find(&collider);
    if (it == impl_->colliderIndex.end()) return;
    it->second->settingsChanged = true;
    impl_->queue(*it->second);
}

void PhysicsWorld::add(Rigidbody& body) {
    // One body to an object: a second one stays out of the simulation.
    if (impl_->bodyIndex.contains(&body) || impl_->bodyByObject.contains(&body.object())) return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &body;
    record->id = impl_->nextId++;
    impl_->bodyIndex[&body] = record.get();
    impl_->bodyByObject[&body.object()] = record.get();
    impl_->bodies.push_back(std::move(record));
    impl_->membersPending = true;
    ++impl_->bodiesVersion;
}

void PhysicsWorld::remove(Rigidbody& body) {
    auto it = impl_->bodyIndex.find(&body);
    if (it != impl_->bodyIndex.end()) impl_->dropBody(*it->second);
    ++impl_->bodiesVersion;
}

void PhysicsWorld::add(Joint& joint) {
    for (const auto& j : impl_->joints)
        if (j->joint == &joint) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->id = impl_->nextId++;
    impl_->joints.push_back(std::move(record));
}

void PhysicsWorld::remove(Joint& joint) {
    auto& joints = impl_->joints;
    for (auto it = joints.begin(); it != joints.end(); ++it) {
        if ((*it)->joint != &joint) continue;
        impl_->releaseJoint(**it);
        joints.erase(it);
        return;
    }
}

}  // namespace eng
