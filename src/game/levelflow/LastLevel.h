// LastLevel: a button that sends the player back to the start of the loop. No shipped scene holds
// one; a scene that does gets a button that saves level 1 of lap 0 and loads the loop's first
// level scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class LastLevel : public eng::Component {
public:
    static void declareFields(eng::FieldTable<LastLevel>& f);

    eng::Ref<eng::Button> level1Button;

    void awake() override;
    void start() override;

    void Level1ButtonClick();

private:
    bool shorterLevel = false;
};

}  // namespace game
