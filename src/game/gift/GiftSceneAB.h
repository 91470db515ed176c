// GiftSceneAB: the gift scene of the "SpecialBalloon" cohort. It leaves like GiftScene, always for
// the "HLevel" scenes: that cohort never plays the shorter ones.
#pragma once

#include "game/gift/GiftScene.h"

namespace game {

class GiftSceneAB : public GiftScene {
protected:
    bool usesShorterLevels() const override { return false; }
};

}  // namespace game
