// Consent: the player's privacy choice for analytics, kept in the store.
//
// Until the player answers, analytics are not recorded: nothing leaves the game on a guess. The
// banner asks at the first launch and the settings screen can change the answer at any time.
#pragma once

#include "engine/store/Store.h"

namespace game {

enum class ConsentState { Unanswered, Granted, Refused };

class Consent {
public:
    explicit Consent(eng::Store& store) : store_(store) {}

    // Read from the store each time; a value other than 0 or 1 counts as not answered.
    ConsentState state() const;
    bool analyticsAllowed() const { return state() == ConsentState::Granted; }
    void answer(bool granted);

private:
    eng::Store& store_;
};

}  // namespace game
