// Joint: sign-in with the world, which builds the constraint once both bodies exist.
#include "engine/physics/Joint.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Joint::onEnable() {
    world_ = engine().find<PhysicsWorld>();
    if (world_) world_->add(*this);
}

void Joint::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

}  // namespace eng
