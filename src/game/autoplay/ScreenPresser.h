// ScreenPresser: the built-in player's hand on the screens between runs. When one of the buttons
// that lead on is up (next, the gift level's next, retry after a failure, the gift scene's and
// the shop's way out) it waits a moment, as a player reads the panel, then presses it.
//
// It also collects the offline earnings when they are offered, and answers the skin offer: it
// keeps the skin (a rewarded video) or declines it as the seed says, and declines after a video
// that did not pay, so the offer never holds it up. In a gift scene it first pops three balloons
// (passing over one that wants a video and does not open), then takes "noThanks"; in the shop it
// selects an owned skin, then leaves.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class Button;
class Engine;
class Scene;
}  // namespace eng

namespace game {

class GiftScene;
class ShopScene;

class ScreenPresser {
public:
    // True while a button that leads on is up (the run is over): nothing else should steer then.
    bool step(eng::Engine& engine, eng::Scene& scene);
    void reset();

private:
    // The scene's buttons by name and its gift or shop controller, looked up once per scene: the
    // screens' buttons are all in the scene's content, and a scan of the scene every frame of a
    // run would cost more than the rest of the player's thinking.
    void learn(const eng::Scene& scene);
    bool usable(std::string_view name) const;

    // The button to press next, or empty when none is up.
    std::string nextPress(eng::Engine& engine, const eng::Scene& scene);
    std::string offerPress(eng::Engine& engine);
    std::string giftPress() const;
    std::string shopPress() const;

    const eng::Scene* learned_ = nullptr;
    std::map<std::string, std::vector<eng::Ref<eng::Button>>, std::less<>> buttons_;
    eng::Ref<GiftScene> gift_;
    eng::Ref<ShopScene> shop_;
    std::set<std::string> pressed_;  // in this scene: balloons and skins tried once
    std::string waitingOn_;
    int framesWaited_ = 0;
    enum class Answer { Undecided, Keep, Decline };
    Answer offerAnswer_ = Answer::Undecided;
};

}  // namespace game
