// Physics content: the field tables of the physics components.
#include "engine/physics/PhysicsRegistration.h"

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {

namespace {

// A setting read through its setter, so that a collider already in the world hears of it.
template <class C, class Get, class Set>
void addSetting(FieldTable<C>& f, std::string name, Get get, Set set) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
    // The member pointers are captured by value, so the reader does not depend on this call's
    // parameters.
    f.add(std::move(name), FieldCodec<V>::kind, [get, set](const nlohmann::json& value, C& self, LoadContext& context) {
        // V drops the getter's const and reference, so v is a copy that starts from the present
        // setting. If the read throws, the setter is not reached and the component keeps its old
        // value.
        V v = (self.*get)();
        FieldCodec<V>::read(value, v, context);
        (self.*set)(v);
    });
}

// T is the concrete collider, so the inherited settings land in that class's own table; the base
// getters and setters work on it through the derived object.
template <class T>
void declareColliderFields(FieldTable<T>& f) {
    addSetting(f, "isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    addSetting(f, "center", &Collider::center, &Collider::setCenter);
}

template <class T>
void declareJointFields(FieldTable<T>& f) {
    // Joint settings are plain public members without setters, so they are bound directly and a
    // write does not notify the world.
    f.add("connectedBody", &T::connectedBody);
    f.add("anchor", &T::anchor);
    f.add("axis", &T::axis);
    f.add("enableCollision", &T::enableCollision);
}

// "constraints": a number of bits, one name, or a list of names ("FreezePositionX", ...).
void readConstraints(const nlohmann::json& value, Rigidbody& body, LoadContext& /*context*/) {
    static constexpr const char* kind = "constraint bits, name or list of names";
    auto bitsOf = [](const nlohmann::json& name) {
        if (!name.is_string()) throwExpected(kind, name);
        int bits = rigidbodyConstraintBits(name.get<std::string>());
        // The -1 must be stopped here: it has every bit set, so or-ing it into a list would
        // swallow all the other names.
        if (bits < 0) throw FieldError("unknown constraint \"" + name.get<std::string>() + "\"");
        return bits;
    };
    // Only whole JSON numbers count as bits; a fraction, a boolean, an object or null falls
    // through to the error at the end.
    if (value.is_number_integer()) {
        int bits = value.get<int>();
        // Refuses bits outside FreezeAll, so a number can express nothing that the names could
        // not.
        if (bits < 0 || (bits & ~RigidbodyConstraints::FreezeAll) != 0) throwExpected(kind, value);
        body.constraints = bits;
    } else if (value.is_string()) {
        body.constraints = bitsOf(value);
    } else if (value.is_array()) {
        // Bits gather in a local first, so a bad item throws before the body is touched. An empty
        // list gives 0, and a repeated name changes nothing.
        int bits = 0;
        for (const auto& item : value) bits |= bitsOf(item);
        body.constraints = bits;
    } else {
        throwExpected(kind, value);
    }
}

}  // namespace

int rigidbodyConstraintBits(std::string_view name) {
    using C = RigidbodyConstraints;
    // The array's size is written out: an eleventh name needs it raised, while a size too large
    // would leave blank entries that match an empty name.
    static constexpr std::array<std::pair<std::string_view, int>, 10> kNames{{
        {"None", C::None},
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll},
    }};
    // The match is exact, including upper and lower case.
    for (const auto& [n, bits] : kNames)
        if (n == name) return bits;
    return -1;
}

void BoxCollider::declareFields(FieldTable<BoxCollider>& f) {
    declareColliderFields(f);
    addSetting(f, "size", &BoxCollider::size, &BoxCollider::setSize);
}

void SphereCollider::declareFields(FieldTable<SphereCollider>& f) {
    declareColliderFields(f);
    addSetting(f, "radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

// Values are stored as read; shape() makes sense of them later. A direction of 5 is clamped to 2,
// the z axis, and radius 0.5 with height 2 at scale 1 leaves a straight part of 2 - 2 * 0.5 = 1.
void CapsuleCollider::declareFields(FieldTable<CapsuleCollider>& f) {
    declareColliderFields(f);
    addSetting(f, "radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    addSetting(f, "height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    addSetting(f, "direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

void Rigidbody::declareFields(FieldTable<Rigidbody>& f) {
    f.add("mass", &Rigidbody::mass);
    f.add("drag", &Rigidbody::drag);
    f.add("angularDrag", &Rigidbody::angularDrag);
    f.add("useGravity", &Rigidbody::useGravity);
    f.add("isKinematic", &Rigidbody::isKinematic);
    // This field has its own reader because it accepts three JSON forms. The description repeats
    // the text readConstraints uses in its errors, so change both together.
    f.add("constraints", "constraint bits, name or list of names", readConstraints);
    f.add("settleInParent", &Rigidbody::settleInParent);
}

void HingeJoint::declareFields(FieldTable<HingeJoint>& f) {
    declareJointFields(f);
    f.add("useLimits", &HingeJoint::useLimits);
    f.add("minAngle", &HingeJoint::minAngle);
    f.add("maxAngle", &HingeJoint::maxAngle);
}

void CharacterJoint::declareFields(FieldTable<CharacterJoint>& f) {
    declareJointFields(f);
    f.add("swingAxis", &CharacterJoint::swingAxis);
    f.add("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    f.add("highTwistLimit", &CharacterJoint::highTwistLimit);
    f.add("swing1Limit", &CharacterJoint::swing1Limit);
    f.add("swing2Limit", &CharacterJoint::swing2Limit);
}

// Collider and Joint are left out: the first is abstract, and the second has no field table of its
// own, its fields being declared by each joint kind.
void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<HingeJoint>("HingeJoint");
    registry.add<CharacterJoint>("CharacterJoint");
}

}  // namespace eng
