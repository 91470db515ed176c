// ScreenPresser: the built-in player's hand on the screens between runs. When one of the buttons
// that lead on is up (next, the gift level's next, retry after a failure, the gift scene's and
// the shop's way out) it waits a moment, as a player reads the panel, then presses it.
//
// It also collects the offline earnings when they are offered, and answers the skin offer: it
// keeps the skin (a rewarded video) or declines it as the seed says, and declines after a video
// that did not pay, so the offer never holds it up.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace game {

class ScreenPresser {
public:
    // True while a button that leads on is up (the run is over): nothing else should steer then.
    bool step(eng::Engine& engine, eng::Scene& scene);
    void reset();

private:
    // The button to press now, or empty when none is up.
    std::string_view choose(eng::Engine& engine, const eng::Scene& scene);

    std::string waitingOn_;
    int framesWaited_ = 0;
    enum class Answer { Undecided, Keep, Decline };
    Answer offerAnswer_ = Answer::Undecided;
};

}  // namespace game
