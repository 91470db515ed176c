// Physics content: the collider, body and joint components under the names content files use.
#pragma once

#include <string_view>

namespace eng {

class ComponentRegistry;

// Registers "BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "HingeJoint" and
// "CharacterJoint".
void registerPhysicsComponents(ComponentRegistry& registry);

// The bits of one constraint name ("FreezePositionX", "FreezeRotation", "FreezeAll", "None"...);
// -1 for a name that is none of them.
int rigidbodyConstraintBits(std::string_view name);

}  // namespace eng
