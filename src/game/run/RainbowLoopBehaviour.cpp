// RainbowLoopBehaviour: the colour loop, a timed sequence of its own.
#include "game/run/RainbowLoopBehaviour.h"

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GradientCodec.h"
#include "engine/render/MeshRenderer.h"
#include "game/services/Brimvale.h"

namespace game {

void RainbowLoopBehaviour::declareFields(eng::FieldTable<RainbowLoopBehaviour>& f) {
    f.add("Colors", &RainbowLoopBehaviour::Colors).required();
    f.add("Speed", &RainbowLoopBehaviour::Speed);
    f.add("FrequencyUpdate", &RainbowLoopBehaviour::FrequencyUpdate);
}

void RainbowLoopBehaviour::start() {
    // Outside the cohort "SuperCube" the level has no super cubes. Decided before the loop
    // starts: deactivating its own object from inside its sequence would cut it off mid-step.
    const bool playing = Brimvale::IsPlayerCohort(engine(), "SuperCube");
    object().setActive(playing);
    if (playing) startSequence(loop());
}

eng::Sequence RainbowLoopBehaviour::loop() {
    for (;;) {
        step();
        co_await eng::waitSeconds(FrequencyUpdate);
    }
}

void RainbowLoopBehaviour::step() {
    if (!_meshRenderer) _meshRenderer = object().getComponent<eng::MeshRenderer>();
    _timeElapsed += FrequencyUpdate * Speed;
    if (_timeElapsed > 1.0f) _timeElapsed -= 1.0f;
    // Its own copy: the loose cube's material is shared with the cubes of the stack.
    if (_meshRenderer) _meshRenderer->materialInstance().setColor(Colors.evaluate(_timeElapsed));
}

}  // namespace game
