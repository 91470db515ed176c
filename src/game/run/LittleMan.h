// LittleMan: the character on top of the stack. Running into a wall piece, a hole or an
// upper-road obstacle itself ends the run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class Player;

class LittleMan : public eng::Component {
public:
    eng::Ref<Player> _Player;

    static void declareFields(eng::FieldTable<LittleMan>& f);

    void onCollisionEnter(const eng::Collision& collision) override;

private:
    void stopFollower();
};

}  // namespace game
