/*
 * Turns successive censuses of a game's physics world into a script, then plays that script back
 * on a plain Bullet world. The recorder takes its starting census when built; each later call to
 * its frame compares a new census with what it holds and appends the differences as one script
 * frame. An index into the script's objects is the identity both halves share, and the replay
 * keeps its live objects in slots of the same number. The replay fills its world from the start
 * list, then consumes one script frame per call. Both classes hold the script by reference, so it
 * must outlive them.
 */
#include "CensusWorld.h"

#include <set>
#include <stdexcept>

namespace bench {

namespace {

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's quaternion constructor takes w last, so the components are passed one by one.
btTransform toBt(const glm::vec3& p, const glm::quat& q) { return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(p)); }
btTransform poseOf(const eng::CensusObject& o) { return toBt(o.position, o.rotation); }

bool simulated(const eng::CensusObject& o) { return o.kind == eng::CensusObject::Kind::Dynamic; }

std::unique_ptr<btCollisionShape> makeShape(const eng::CensusPart& part) {
    using Kind = eng::CensusPart::Kind;
    switch (part.kind) {
        case Kind::Box: return std::make_unique<btBoxShape>(toBt(part.halfExtents));
        case Kind::Sphere: return std::make_unique<btSphereShape>(part.radius);
        case Kind::Capsule:
            if (part.axis == 0) return std::make_unique<btCapsuleShapeX>(part.radius, part.height);
            if (part.axis == 2) return std::make_unique<btCapsuleShapeZ>(part.radius, part.height);
            return std::make_unique<btCapsuleShape>(part.radius, part.height);
        case Kind::Other: break;
    }
    throw std::runtime_error("the game's world holds a shape the bare world cannot build");
}

// Owners with more than one object that groups do not keep apart.
std::size_t unsplit(const std::vector<eng::CensusObject>& census) {
    // Objects with a column are left out because the column's own filter bit already keeps them
    // apart. The result counts owners, not objects: one owner with three such objects adds 1.
    std::map<std::uint64_t, int> count;
    for (const eng::CensusObject& o : census)
        if (o.owner != 0 && !o.column) ++count[o.owner];
    std::size_t n = 0;
    for (const auto& [owner, objects] : count) n += objects > 1;
    return n;
}

}  // namespace

// The recorder ----------------------------------------------------------------------------------

CensusRecorder::CensusRecorder(CensusScript& into, const eng::PhysicsWorld& world) : script_(into) {
    for (const eng::CensusObject& o : world.census()) {
        std::size_t index = take(o);
        script_.start.push_back(index);
        order_.push_back(index);
    }
    steps_ = world.stats().steps;
}

// Always appends, so an index is never reused: an object that is rebuilt, or leaves and returns,
// gets a new one. The held entry for its key then points at the newest index.
std::size_t CensusRecorder::take(const eng::CensusObject& object) {
    std::size_t index = script_.objects.size();
    script_.objects.push_back(object);
    held_[{object.id, object.handle}] = {index, poseOf(object)};
    return index;
}

void CensusRecorder::frame(const eng::PhysicsWorld& world) {
    const eng::PhysicsWorld::Stats stats = world.stats();
    CensusScript::Frame f;
    // The world's step count is cumulative, so the frame's share is the difference from the last
    // reading: 120 then 123 gives 3.
    f.steps = static_cast<int>(stats.steps - steps_);
    steps_ = stats.steps;
    f.objects = stats.objects;
    f.riders = stats.riders;
    f.constraints = stats.constraints;
    {
        // Every frame: a ray query syncs the world between steps too.
        const std::vector<eng::CensusObject> census = world.census();
        // Keeps the worst single frame, not a sum over frames.
        script_.unsplitOwners = std::max(script_.unsplitOwners, unsplit(census));
        std::vector<std::size_t> now;
        std::set<std::size_t> kept;
        now.reserve(census.size());
        for (const eng::CensusObject& o : census) {
            auto it = held_.find({o.id, o.handle});
            if (it != held_.end() && script_.objects[it->second.index].sameBuild(o)) {
                Held& held = it->second;
                const btTransform pose = poseOf(o);
                // Dynamic objects are left out because the replay simulates them itself. For the
                // rest the comparison is exact, so an object at rest adds nothing to the script.
                if (!simulated(o) && !(pose == held.pose)) f.moved.emplace_back(held.index, pose);
                held.pose = pose;
                now.push_back(held.index);
                kept.insert(held.index);
                continue;
            }
            // A rebuilt object keeps its key but takes a new index. If index 4 comes back as 9, 9
            // goes into added here, and 4, missing from kept, goes into removed in the loop below.
            if (it != held_.end()) held_.erase(it);
            std::size_t index = take(o);
            f.added.push_back(index);
            now.push_back(index);
            kept.insert(index);
        }
        for (std::size_t index : order_) {
            if (kept.contains(index)) continue;
            f.removed.push_back(index);
            const eng::CensusObject& gone = script_.objects[index];
            auto it = held_.find({gone.id, gone.handle});
            // The key may by now belong to the rebuilt object, so the entry is erased only if it
            // still points at the departed index. In the case of 4 replaced by 9, erasing it would
            // make 9 look new again next frame.
            if (it != held_.end() && it->second.index == index) held_.erase(it);
        }
        order_ = std::move(now);
    }
    script_.frames.push_back(std::move(f));
}

// The bare world --------------------------------------------------------------------------------

CensusWorld::CensusWorld(const CensusScript& script, float step) : script_(script), step_(step) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // The engine's broadphase settings: resting statics keep their bounds, only moving objects
    // are refreshed each step, and moved proxies are paired in one deferred pass.
    world_.setForceUpdateAllAabbs(false);
    broadphase_.m_deferedcollide = true;
    // There is one slot for every object in the script, including those that enter in later
    // frames, so the vector never grows during replay.
    live_.resize(script.objects.size());
    for (std::size_t index : script.start) add(index);
    // The game's world enters the stretch warm: its resting proxies long since in the broadphase's
    // fixed tree, its pairs found and their manifolds made. Collision detection alone (no time
    // passes, nothing moves) brings the bare world to the same state before its first frame.
    for (int pass = 0; pass < 3; ++pass) world_.performDiscreteCollisionDetection();
}

// Objects must leave the world while they still exist. Members are destroyed in reverse order, so
// live_ would go before world_ and leave the world with dangling pointers.
CensusWorld::~CensusWorld() {
    for (std::size_t i = 0; i < live_.size(); ++i) remove(i);
}

int CensusWorld::frame() {
    if (frame_ >= script_.frames.size()) throw std::logic_error("the bare world ran past its script");
    const CensusScript::Frame& f = script_.frames[frame_++];
    // Removals come first so that a rebuilt object's old form is gone before its replacement
    // enters; otherwise the two would overlap in the world.
    for (std::size_t index : f.removed) remove(index);
    for (std::size_t index : f.added) add(index);
    for (const auto& [index, pose] : f.moved) {
        btCollisionObject* o = live_[index].get();
        o->setWorldTransform(pose);
        // A resting static keeps its bounds unless told, as the engine tells Bullet.
        if (!o->isActive()) world_.updateSingleAabb(o);
    }
    // With zero substeps Bullet advances by the whole interval in one step, with no leftover time
    // carried over. A frame of 0 steps only applies its changes.
    for (int s = 0; s < f.steps; ++s) world_.stepSimulation(step_, 0);
    return f.steps;
}

// Bullet does not own shapes, so shapes_ keeps each one until this world is destroyed, even after
// its object is removed. A single shape ignores its part's offset; a compound places each child by
// it.
btCollisionShape* CensusWorld::shapeOf(const eng::CensusObject& object) {
    if (!object.compound) {
        shapes_.push_back(makeShape(object.parts.at(0)));
        return shapes_.back().get();
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(object.parts.size()));
    for (const eng::CensusPart& part : object.parts) {
        shapes_.push_back(makeShape(part));
        compound->addChildShape(toBt(part.position, part.rotation), shapes_.back().get());
    }
    shapes_.push_back(std::move(compound));
    return shapes_.back().get();
}

int CensusWorld::columnBit(const void* column) {
    auto it = columnBits_.find(column);
    if (it != columnBits_.end()) return it->second;
    // Bits start at 8, above Bullet's built-in filter groups: the first column gets 256, the
    // second 512. The limit of 23 columns makes bit 30 the last, clear of the sign bit. A column
    // keeps its bit for the life of this world.
    const int bit = 1 << (8 + static_cast<int>(columnBits_.size()));
    if (columnBits_.size() >= 23) throw std::runtime_error("more columns than collision filter bits");
    columnBits_[column] = bit;
    return bit;
}

// Bullet pairs two objects only if each one's group is in the other's mask. Two riders of the
// first column both have group 256 and a mask without 256, so they are refused; a body that left
// that column has the default group but also lacks 256 in its mask, so it is refused with those
// riders yet meets everything else.
void CensusWorld::pairing(const eng::CensusObject& o, int& group, int& mask) {
    using P = btBroadphaseProxy;
    const int reach = o.mask == 0 ? 0 : P::AllFilter;  // a body with no solid part pairs with nothing
    if (o.kind == eng::CensusObject::Kind::Static && o.owner == 0) {
        group = P::StaticFilter;
        mask = reach & ~P::StaticFilter;
    } else if (o.column) {
        group = columnBit(o.column);
        mask = reach & ~group;
    } else if (o.leftColumn) {
        group = P::DefaultFilter;
        mask = reach & ~columnBit(o.leftColumn);
    } else {
        group = P::DefaultFilter;
        mask = reach;
    }
}

void CensusWorld::add(std::size_t index) {
    const eng::CensusObject& c = script_.objects[index];
    btCollisionShape* shape = shapeOf(c);
    int group = 0, mask = 0;
    pairing(c, group, mask);
    const btTransform pose = poseOf(c);
    if (!c.body) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setInterpolationWorldTransform(pose);
        o->setCollisionFlags(c.collisionFlags);
        o->setFriction(c.friction);
        o->setRestitution(c.restitution);
        o->forceActivationState(c.activation);
        world_.addCollisionObject(o.get(), group, mask);
        live_[index] = std::move(o);
        return;
    }
    // Bullet takes mass 0 to mean a body that forces cannot move, so an inverse mass of 0 maps to
    // 0 rather than to a division by zero; 0.5 gives a mass of 2.
    const float mass = c.inverseMass > 0.0f ? 1.0f / c.inverseMass : 0.0f;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, toBt(c.localInertia));
    info.m_friction = c.friction;
    info.m_restitution = c.restitution;
    info.m_linearDamping = c.linearDamping;
    info.m_angularDamping = c.angularDamping;
    info.m_linearSleepingThreshold = c.linearSleep;
    info.m_angularSleepingThreshold = c.angularSleep;
    info.m_startWorldTransform = pose;
    auto rb = std::make_unique<btRigidBody>(info);
    // These flags must be set before the body is added, because Bullet reads them then to decide
    // whether it is static and whether it gets the world's gravity.
    rb->setCollisionFlags(c.collisionFlags);
    rb->setFlags(c.bodyFlags);
    rb->setLinearFactor(toBt(c.linearFactor));
    rb->setAngularFactor(toBt(c.angularFactor));
    rb->setCcdMotionThreshold(c.ccdThreshold);
    rb->setCcdSweptSphereRadius(c.ccdRadius);
    rb->setInterpolationWorldTransform(pose);
    world_.addRigidBody(rb.get(), group, mask);
    // Adding a body can overwrite its gravity with the world's, so the recorded value is set
    // afterwards.
    rb->setGravity(toBt(c.gravity));
    rb->setLinearVelocity(toBt(c.velocity));
    rb->setAngularVelocity(toBt(c.angularVelocity));
    rb->setInterpolationLinearVelocity(toBt(c.velocity));
    rb->setInterpolationAngularVelocity(toBt(c.angularVelocity));
    // Adding a static body puts it to sleep, so the recorded activation state is forced last.
    rb->forceActivationState(c.activation);
    // Only bodies count as riders; a column's plain collision objects returned earlier. The
    // removal below mirrors this, which keeps the count balanced.
    if (c.column) ++riders_;
    live_[index] = std::move(rb);
}

void CensusWorld::remove(std::size_t index) {
    btCollisionObject* o = live_[index].get();
    // An empty slot is skipped, so the destructor can walk every index, whether its object has
    // left or never entered.
    if (!o) return;
    if (auto* rb = btRigidBody::upcast(o)) {
        world_.removeRigidBody(rb);
        if (script_.objects[index].column) --riders_;
    } else {
        world_.removeCollisionObject(o);
    }
    live_[index].reset();
}

}  // namespace bench
