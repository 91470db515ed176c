/*
 * A tagged coin touching the trigger starts the pulse sequence and loses its image; the sequence
 * enlarges the icon, waits, then restores the scale recorded in start.
 */
#include "game/gift/GiftUICoin.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiImage.h"
#include "game/hud/Vibration.h"

namespace game {

namespace {

constexpr float kPulseGrowth = 0.2f;
constexpr float kPulseSeconds = 0.1f;

}  // namespace

void GiftUICoin::start() {
    normalScale = transform().localScale();
    newScale = normalScale + glm::vec3(kPulseGrowth);
}

void GiftUICoin::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& coin = other.object();
    if (!coin.compareTag("GiftCoins")) return;
    startSequence(scaleCoin());
    if (auto* image = coin.getComponent<eng::UiImage>()) image->setEnabled(false);
}

eng::Sequence GiftUICoin::scaleCoin() {
    // The scale doubles as the busy flag. The exact comparison works because the pulse ends by
    // writing back normalScale itself.
    if (transform().localScale() != normalScale) co_return;
    Vibration::VibrateBoth(engine());
    transform().setLocalScale(newScale);
    co_await eng::waitSeconds(kPulseSeconds);
    transform().setLocalScale(normalScale);
}

}  // namespace game
