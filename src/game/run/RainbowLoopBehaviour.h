// RainbowLoopBehaviour: cycles the object's material colour through a gradient. It sits on the
// super cube, which only the cohort "SuperCube" plays with: elsewhere the cube hides itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Gradient.h"

namespace eng {
class MeshRenderer;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class RainbowLoopBehaviour : public eng::Component {
public:
    // Editor fields.
    eng::Gradient Colors;
    float Speed = 2.0f;              // gradient positions per second
    float FrequencyUpdate = 0.05f;   // seconds between colour updates

    static void declareFields(eng::FieldTable<RainbowLoopBehaviour>& f);

    void start() override;

    float timeElapsed() const { return _timeElapsed; }

private:
    eng::Sequence loop();
    void step();

    float _timeElapsed = 0.0f;
    eng::Ref<eng::MeshRenderer> _meshRenderer;
};

}  // namespace game
