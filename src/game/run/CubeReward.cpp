// Cube: contacts with the reward section. They come with the reward section; until then a stack
// cube passes its barriers and steps untouched.
#include "game/run/Cube.h"

namespace game {

void Cube::onRewardBarrier(eng::SceneObject& /*piece*/) {}

void Cube::onReward(eng::SceneObject& /*step*/) {}

void Cube::InstantiateRewardParticle(eng::Transform& /*pos*/, eng::SceneObject& /*object*/) {}

}  // namespace game
