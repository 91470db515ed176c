// SplashScene: the first scene of every launch. It fixes the number of level scenes, asks for 60
// frames a second, sets the interstitial pacing, plays the logo once and then resumes the player
// at the level scene of the saved level number.
//
// The splash lasts exactly as long as the state its animator is playing when the splash starts.
// The lap is worked out again from "levelCurrent", so a saved "Lap" that disagrees with the level
// number is put right before any level scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
template <class T>
class FieldTable;
}  // namespace eng

namespace game {

class SplashScene : public eng::Component {
public:
    static void declareFields(eng::FieldTable<SplashScene>& f);

    // The logo's animation; the length of its playing state decides how long the splash lasts.
    eng::Ref<eng::Animator> anim;

    void awake() override;
    void start() override;

    // Runs SetLapCount, then gives the scene number of the saved level number.
    int GetCurrentScene();
    // Stores "Lap" for the saved level number.
    void SetLapCount();
    // Waits out the playing state of `animation`, then loads the saved level's scene.
    eng::Sequence PlayAnimationAsync(eng::Ref<eng::Animator> animation);

private:
    // "levelCurrent", read as at least 1: a level number below 1 was never played.
    int savedLevel() const;

    int totalScene = 0;
    bool shorterLevel = false;
};

}  // namespace game
