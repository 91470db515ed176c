// PlayerPathFollower: a marker some level scenes carry; it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayerPathFollower : public eng::Component {};

}  // namespace game
