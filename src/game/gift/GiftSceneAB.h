// GiftSceneAB: the gift scene of the "SpecialBalloon" cohort. As GiftScene, but one of the nine
// balloons, drawn anew at every load, is a rainbow balloon: it opens only after a rewarded video
// watched to the end, wins a skin ten times as often and pays 1000, 1500, 2000 or 2500 gems. It
// counts as one of the three picks and shares the one skin a visit. Leaving always loads an
// "HLevel" scene: that cohort never plays the shorter ones.
#pragma once

#include <array>
#include <memory>

#include "game/gift/GiftScene.h"

namespace eng {
class Texture;
}

namespace game {

class GiftSceneAB : public GiftScene {
public:
    static void declareFields(eng::FieldTable<GiftSceneAB>& f);

    std::shared_ptr<eng::Texture> rainBowBalloonImage;  // editor field

    // The cohort is never consulted here.
    void start() override {}

protected:
    void bindBalloons() override;
    bool usesShorterLevels() const override { return false; }
    void pickAccepted() override;

private:
    void SelectBaloonAB(int balloon);
    void RainBowOpenButtonClick(int balloon);
    void RainBowOpenCompleteCallback(int balloon, bool isComplete);
    eng::Sequence WaitForBaloonAnimAB(int balloon);
    void SpawnGiftAB(int balloon);

    std::array<int, 4> giftCoinAmountsAB{1000, 1500, 2000, 2500};
};

}  // namespace game
