// PickupRegistration: content names of the pickups' components and the camera rig.
#include "game/run/PickupRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/run/CameraFollow.h"
#include "game/run/DisappearBehaviour.h"
#include "game/run/RainbowLoopBehaviour.h"
#include "game/run/SpeedUp.h"
#include "game/run/UIGem.h"

namespace game {

void registerPickupComponents(eng::ComponentRegistry& registry) {
    registry.add<CameraFollow>("CameraFollow");
    registry.add<SpeedUp>("SpeedUp");
    registry.add<RainbowLoopBehaviour>("RainbowLoopBehaviour");
    registry.add<DisappearBehaviour>("DisappearBehaviour");
    registry.add<UIGem>("UIGem");
}

}  // namespace game
