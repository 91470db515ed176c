/*
 * Turns one randomly drawn balloon of the gift scene into a rainbow balloon that is opened by
 * watching a rewarded video. The others keep the ordinary SelectBaloon path. A rainbow tap counts
 * as a pick once the video completes; from there it follows the same steps as an ordinary pick,
 * with its own skin chance and gem amounts.
 */
#include "game/gift/GiftSceneAB.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/SceneContent.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

constexpr float kRainbowSkinChance = 0.3f;

}  // namespace

void GiftSceneAB::declareFields(eng::FieldTable<GiftSceneAB>& f) {
    declareGiftFields(f);
    f.add("rainBowBalloonImage", &GiftSceneAB::rainBowBalloonImage).required();
}

void GiftSceneAB::bindBalloons() {
    // Drawn once, when the balloons are bound, so the same balloon stays the rainbow one for the
    // whole visit.
    const int rainbow = engine().random().range(0, kBalloons);
    engine().log().write("asdasdasdasdasd: " + std::to_string(rainbow));
    for (int i = 0; i < kBalloons; ++i) {
        if (i != rainbow) {
            engine().log().write("count: " + std::to_string(i));
            bindBalloon(i, [this](int balloon) { SelectBaloon(balloon); });
            continue;
        }
        engine().log().write("countAB: " + std::to_string(i));
        bindBalloon(i, [this](int balloon) { SelectBaloonAB(balloon); });
        // child(0) can be dereferenced here because bindBalloon has already thrown if the graphic
        // was missing; keep that call first.
        eng::SceneObject& graphic = balloonObject(i).transform().child(0)->object();
        requireOn<eng::UiImage>(*this, graphic, "rainBowBalloonImage", "UiImage").sprite = rainBowBalloonImage;
    }
}

void GiftSceneAB::pickAccepted() {
    const auto* ui = engine().find<eng::UiSystem>();
    const eng::SceneObject* selected = ui ? ui->selected() : nullptr;
    // With no UI system or nothing selected, the prefix is logged alone.
    engine().log().write("asdasdasdasdasd" + (selected ? selected->name() : std::string()));
}

void GiftSceneAB::SelectBaloonAB(int balloon) {
    if (countOfSelected <= kPicks - 1) RainBowOpenButtonClick(balloon);
}

void GiftSceneAB::RainBowOpenButtonClick(int balloon) {
    ButtonClickAudio();
    eng::Ref<GiftSceneAB> self(this);
    // The index travels by value through the video, so the pick goes to the balloon that was
    // tapped, whatever is selected when the video ends.
    Brimvale::ShowRewardedVideo(engine(), [self, balloon](bool isComplete) {
        if (self) self->RainBowOpenCompleteCallback(balloon, isComplete);
    });
}

void GiftSceneAB::RainBowOpenCompleteCallback(int balloon, bool isComplete) {
    // Not watched to the end: the balloon stays closed and can be tapped again.
    if (!isComplete) return;
    ButtonClickAudio();
    pickBalloon(balloon);
    startSequence(WaitForBaloonAnimAB(balloon));
}

eng::Sequence GiftSceneAB::WaitForBaloonAnimAB(int balloon) {
    co_await eng::waitSeconds(kPickAnimationSeconds);
    burst(balloon);
    SpawnGiftAB(balloon);
}

// About three in ten of these prizes can be a skin, as long as payPrize's own conditions for one
// are met.
void GiftSceneAB::SpawnGiftAB(int balloon) { payPrize(balloon, kRainbowSkinChance, giftCoinAmountsAB); }

}  // namespace game
