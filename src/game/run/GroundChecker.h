// GroundChecker: a trigger that rides with the lowest cube of the stack and keeps the column's
// trail on the ground: on over the track, raised surfaces and bridges, off over walls and holes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace eng {
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class Player;

class GroundChecker : public eng::Component {
public:
    eng::Ref<Player> _Player;

    static void declareFields(eng::FieldTable<GroundChecker>& f);

    void fixedUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    eng::Sequence waitForSec();
    void setEmitting(bool on);
};

}  // namespace game
