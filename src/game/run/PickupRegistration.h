// PickupRegistration: the pickups' components and the camera rig.
#pragma once

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

// Components: CameraFollow, SpeedUp, RainbowLoopBehaviour, DisappearBehaviour, UIGem.
void registerPickupComponents(eng::ComponentRegistry& registry);

}  // namespace game
