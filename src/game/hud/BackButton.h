// BackButton: marks the button that is this screen's own way out for the back key (Escape, the
// phone's back key): the shop's BACK, the gift scene's "NO, THANKS". The back key presses it
// while it can be pressed; while it is hidden (the gift's exit group not in yet) the back key
// does nothing on that screen. Content puts it on the button's object.
#pragma once

#include "engine/core/Component.h"

namespace eng {
template <class T>
class FieldTable;
}

namespace game {

class BackButton : public eng::Component {
public:
    static void declareFields(eng::FieldTable<BackButton>&) {}
};

}  // namespace game
