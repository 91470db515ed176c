// DisappearBehaviour: shrinks its object to nothing, then removes it with a collect sound. The
// super cube puts one on each of its cubes when the pile dissolves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class UIController;

class DisappearBehaviour : public eng::Component {
public:
    // Editor field.
    float TimeToDisappear = 0.3f;

    static void declareFields(eng::FieldTable<DisappearBehaviour>& f);

    // The shrink as a timed sequence for ANOTHER component to run (the Player runs it): it
    // destroys this object at its end, which would cut short a sequence this component owns.
    // It ends early, quietly, when this object goes away first.
    eng::Sequence DisappearTrigger(eng::Ref<UIController> ui);

private:
    eng::Sequence DisappearCTR();

    eng::Ref<UIController> _UI;
};

}  // namespace game
