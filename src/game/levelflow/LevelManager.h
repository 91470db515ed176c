// LevelManager: the level number of the running level scene and the way on from it. Sits on
// "Canvas" before UIController, whose creation asks it for the level number.
//
// "levelCurrent" is rewritten every time the level number is asked for: that is how progress is
// saved. After a level whose number is a multiple of five the gift scene comes next.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LevelManager : public eng::Component {
public:
    void awake() override;
    void start() override;

    // The level number of this scene; stores it under "levelCurrent" and logs the bookkeeping.
    int GetCurrentLevelId();
    // The number in the active scene's name (0 when it has none).
    int GetCurrentSceneId() const;
    // The next level scene, or after a gift level the gift scene.
    void LoadNextScene();
    void SetGiftPreviousLevel();
    // "Level" + the scene number, where the content has such a scene; else this loop's level
    // scene of that number.
    void LoadCurrentScene();

private:
    int totalScene = 0;
    int lap = 0;
    bool specialBalloon = false;
    bool shorterLevel = false;
};

}  // namespace game
