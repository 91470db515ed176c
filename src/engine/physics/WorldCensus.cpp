// PhysicsWorld::census: Bullet's world read back as plain data.
#include "engine/physics/WorldCensus.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

namespace {

// Goes through Bullet's quaternion because the basis is a 3x3 matrix. The result is meaningful
// only for a pure rotation, without scale.
glm::quat toGlmRotation(const btMatrix3x3& basis) {
    btQuaternion q;
    basis.getRotation(q);
    return toGlm(q);
}

// The shape type picks the downcast, so each cast must stay under its own case label. Only the
// fields of the matched kind are filled; the others keep their defaults, and `offset` is the
// part's place within its object.
CensusPart partOf(const btCollisionShape& shape, const btTransform& offset) {
    CensusPart part;
    part.position = toGlm(offset.getOrigin());
    part.rotation = toGlmRotation(offset.getBasis());
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            part.kind = CensusPart::Kind::Box;
            // Bullet stores a box shrunk by its collision margin. With a margin of 0.04, a box
            // made with half extents of 0.5 holds 0.46, and this call adds the margin back to give
            // 0.5.
            part.halfExtents = toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            part.kind = CensusPart::Kind::Sphere;
            part.radius = static_cast<float>(static_cast<const btSphereShape&>(shape).getRadius());
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            part.kind = CensusPart::Kind::Capsule;
            part.radius = static_cast<float>(capsule.getRadius());
            // Bullet's half height covers only the straight section between the cap centres: a
            // half height of 0.5 with radius 0.5 gives height 1 here, while the capsule is 2 long
            // from tip to tip.
            part.height = static_cast<float>(2.0f * capsule.getHalfHeight());
            part.axis = capsule.getUpAxis();
            break;
        }
        default: part.kind = CensusPart::Kind::Other; break;
    }
    return part;
}

// Flattens one level only: a compound nested inside a compound comes out as a single part of kind
// Other. A compound with one child still sets `compound`, which tells it from the same shape used
// bare.
void describeShape(const btCollisionShape& shape, CensusObject& into) {
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        into.parts.push_back(partOf(shape, btTransform::getIdentity()));
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    into.compound = true;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        into.parts.push_back(partOf(*compound.getChildShape(i), compound.getChildTransform(i)));
}

void describeBody(const btRigidBody& rb, CensusObject& into) {
    into.inverseMass = static_cast<float>(rb.getInvMass());
    into.localInertia = toGlm(rb.getLocalInertia());
    into.gravity = toGlm(rb.getGravity());
    into.velocity = toGlm(rb.getLinearVelocity());
    into.angularVelocity = toGlm(rb.getAngularVelocity());
    into.linearFactor = toGlm(rb.getLinearFactor());
    into.angularFactor = toGlm(rb.getAngularFactor());
    into.linearDamping = static_cast<float>(rb.getLinearDamping());
    into.angularDamping = static_cast<float>(rb.getAngularDamping());
    into.linearSleep = static_cast<float>(rb.getLinearSleepingThreshold());
    into.angularSleep = static_cast<float>(rb.getAngularSleepingThreshold());
    into.ccdThreshold = static_cast<float>(rb.getCcdMotionThreshold());
    into.ccdRadius = static_cast<float>(rb.getCcdSweptSphereRadius());
    into.bodyFlags = rb.getFlags();
}

}  // namespace

// Compares identity, shape, filtering, ownership and mass, and leaves out pose, velocities,
// activation, friction, damping and gravity, so a body that has merely moved still matches. As
// `handle` is compared, an object recreated at another address does not.
bool CensusObject::sameBuild(const CensusObject& other) const {
    return id == other.id && handle == other.handle && kind == other.kind && body == other.body &&
           trigger == other.trigger && compound == other.compound && parts == other.parts &&
           collisionFlags == other.collisionFlags && group == other.group && mask == other.mask &&
           owner == other.owner && column == other.column && leftColumn == other.leftColumn &&
           inverseMass == other.inverseMass && localInertia == other.localInertia;
}

// Objects come in the order of Bullet's own array, which removals can reshuffle, so match entries
// by id or handle rather than by index.
std::vector<CensusObject> PhysicsWorld::census() const {
    std::vector<CensusObject> objects;
    const btCollisionObjectArray& all = impl_->world.getCollisionObjectArray();
    objects.reserve(static_cast<std::size_t>(all.size()));
    for (int i = 0; i < all.size(); ++i) {
        const btCollisionObject& o = *all[i];
        CensusObject c;
        c.handle = &o;
        // The user index says which record type the untyped user pointer holds, so it is tested
        // before each cast. An object with neither tag keeps the default id.
        if (o.getUserIndex() == kBodyTag) c.id = static_cast<const BodyRecord*>(o.getUserPointer())->id;
        if (o.getUserIndex() == kColliderTag) c.id = static_cast<const ColliderRecord*>(o.getUserPointer())->id;
        // Static is tested first, so an object flagged both static and kinematic is listed as
        // Static.
        c.kind = o.isStaticObject()      ? CensusObject::Kind::Static
                 : o.isKinematicObject() ? CensusObject::Kind::Kinematic
                                         : CensusObject::Kind::Dynamic;
        c.trigger = !o.hasContactResponse();
        describeShape(*o.getCollisionShape(), c);
        c.collisionFlags = o.getCollisionFlags();
        c.activation = o.getActivationState();
        // The filter group and mask live on the broadphase proxy; without one, both keep their
        // defaults.
        if (const btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
            c.group = proxy->m_collisionFilterGroup;
            c.mask = proxy->m_collisionFilterMask;
        }
        if (const BodyRecord* owner = ownerOf(&o)) {
            c.owner = owner->id;
            c.column = owner->rider ? owner->group : nullptr;
            c.leftColumn = owner->leftGroup;
        }
        const btTransform& t = o.getWorldTransform();
        c.position = toGlm(t.getOrigin());
        c.rotation = toGlmRotation(t.getBasis());
        c.friction = static_cast<float>(o.getFriction());
        c.restitution = static_cast<float>(o.getRestitution());
        // The upcast gives null for anything that is not a rigid body, such as a ghost object, and
        // the mass, velocity and damping fields then stay at their defaults.
        if (const btRigidBody* rb = btRigidBody::upcast(&o)) {
            c.body = true;
            describeBody(*rb, c);
        }
        objects.push_back(std::move(c));
    }
    return objects;
}

}  // namespace eng
