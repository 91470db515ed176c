// GiftScene: the balloon gift scene that follows every fifth level. For now it holds the way out:
// "noThanks" leads on to the level scene after the gift level, starting a new lap after the
// loop's last scene.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GiftScene : public eng::Component {
public:
    void awake() override;
    void start() override;

    // Leaves for the next level scene; no interstitial on this path.
    void LoadNextLevel();
    // The scene number of the next level scene; stores "Lap" + 1 when the loop wraps.
    int GetNextSceneId();
    // "GiftPreviousLevel": the gift level that led here.
    int GetPreviousLevelId() const;

protected:
    // The cohort's shorter level scenes; the rainbow variant always goes back to "HLevel".
    virtual bool usesShorterLevels() const { return shorterLevel; }

private:
    void notThanksButtonClick();

    int totalScene = 0;
    bool shorterLevel = false;
    bool leaving = false;
};

}  // namespace game
