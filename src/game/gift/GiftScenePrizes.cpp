// GiftScene: what a revealed balloon pays, the prize objects placed at it, and the count-up of
// the gem label.
#include "game/gift/GiftScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"
#include "game/foundation/Gems.h"
#include "game/foundation/NumberInName.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/SceneContent.h"
#include "game/foundation/Skins.h"
#include "game/hud/Vibration.h"

namespace game {

namespace {

constexpr float kSkinChance = 0.03f;
constexpr float kCoinsFlightSeconds = 1.3f;  // the count-up waits for the coins to be on their way
constexpr float kCoinsLifetime = 3.0f;
constexpr float kSkinZ = -0.002f;
constexpr float kEffectZ = -0.06f;

std::string shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A float brought back into the int range (NaN as 0) before it is truncated.
int truncatedToInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float high = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::clamp(value, -high, high));
}

}  // namespace

void GiftScene::SpawnGift(int balloon) { payPrize(balloon, kSkinChance, giftCoinAmounts); }

void GiftScene::payPrize(int balloon, float skinChance, const std::array<int, 4>& amounts) {
    CalculateCountOfNotUnlockedNails();
    eng::Random& random = engine().random();
    const float r = random.value();
    engine().log().write(shortest(r));
    if (r < skinChance && countOfnotUnlocked >= 1 && countUnlockedNail <= 0)
        paySkin(balloon, random.range(0, countOfnotUnlocked));
    else
        payGems(balloon, amounts[static_cast<std::size_t>(random.range(0, static_cast<int>(amounts.size())))]);
    revealDone();
}

void GiftScene::paySkin(int balloon, int entry) {
    ++countUnlockedNail;
    InstantiatenotUnlockedNail(balloon, entry);
    InstantiateNailGiftParticleObject(balloon);
    // Checked when the templates were loaded: the name carries the skin index.
    const int skin = numberInName(notUnlockedNails[static_cast<std::size_t>(entry)]->name()).value_or(0);
    if (eng::Store* saved = store())
        saved->transaction([skin](eng::Store::Batch& prize) {
            prize.setInt(SaveKeys::isUnlockedNail(skin), 1);
            prize.setInt(SaveKeys::LastSelectedSkin, selectedSkin(prize.store()));
            prize.setInt(SaveKeys::SelectedSkin, skin);
            prize.setInt(SaveKeys::NewSkinUnlocked, 1);
        });
    Vibration::VibrateBoth(engine());
}

void GiftScene::payGems(int balloon, int amount) {
    InstantiateGiftCoins(balloon);
    InstantiateGiftCoinsTextObject(balloon, amount);
    InstantiateNailGiftParticleObject(balloon);
    if (eng::Store* saved = store()) addSavedGems(*saved, amount);
    startSequence(CountCoin());
    Vibration::VibrateBoth(engine());
}

void GiftScene::CalculateCountOfNotUnlockedNails() {
    notUnlockedNailsCount = -1;
    notUnlockedNails = {};
    if (const eng::Store* saved = store())
        for (int skin : lockedSkins(*saved)) {
            engine().log().write(std::to_string(skin));
            notUnlockedNails[static_cast<std::size_t>(++notUnlockedNailsCount)] = giftCubes_[static_cast<std::size_t>(skin)];
        }
    // Every entry is a loaded template, so the list is packed: a pick among the first
    // countOfnotUnlocked entries always finds one.
    countOfnotUnlocked = notUnlockedNailsCount + 1;
}

// ---- The prize objects ----

eng::SceneObject& GiftScene::canvasObject() const {
    eng::SceneObject* canvas = scene().findWithTag("Canvas");
    if (!canvas) throwSceneContentError(*this, "Canvas", "", "no active object tagged \"Canvas\" to hold the prizes");
    return *canvas;
}

eng::SceneObject* GiftScene::place(const eng::ObjectTemplate& source, int balloon, glm::vec3 rotation,
                                   eng::SceneObject& parent, glm::vec3 at) {
    eng::SceneObject* made = scene().instantiate(source, balloonPosition(balloon), eng::quatFromEuler(rotation));
    made->transform().setParent(&parent.transform(), false);
    made->transform().setPosition(at);
    return made;
}

void GiftScene::InstantiatenotUnlockedNail(int balloon, int entry) {
    const Template& cube = notUnlockedNails[static_cast<std::size_t>(entry)];
    place(*cube, balloon, {-90.0f, 0.0f, 0.0f}, canvasObject(), balloonPosition(balloon) + glm::vec3(0, 0, kSkinZ));
}

void GiftScene::InstantiateNailGiftParticleObject(int balloon) {
    place(*NailGiftParticleObject, balloon, {}, canvasObject(), balloonPosition(balloon) + glm::vec3(0, 0, kEffectZ));
}

void GiftScene::InstantiateGiftCoins(int balloon) {
    eng::SceneObject* coins = place(*GiftCoins, balloon, {}, canvasObject(), balloonPosition(balloon));
    scene().destroy(coins, kCoinsLifetime);
}

void GiftScene::InstantiateGiftCoinsTextObject(int balloon, int amount) {
    eng::SceneObject* label = place(*GiftCoinsTextObject, balloon, {}, balloonObject(balloon), balloonPosition(balloon));
    eng::Transform* first = label->transform().child(0);
    eng::Text* text = first ? first->object().getComponent<eng::Text>() : nullptr;
    if (!text)
        throwSceneContentError(*this, "Prefabs/GiftCoinText", "GiftCoinsTextObject",
                               "the template's first child needs a text label");
    text->setText(std::to_string(amount));
}

// ---- The count-up ----

std::int32_t GiftScene::shownCoins() const {
    if (!UICoinText) return 0;
    const std::string& shown = UICoinText->text();
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return error == std::errc() && end == shown.data() + shown.size() ? value : 0;
}

eng::Sequence GiftScene::CountCoin() {
    co_await eng::waitSeconds(kCoinsFlightSeconds);
    float timer = 0.0f;
    while (timer < duration) {
        const float a = static_cast<float>(shownCoins());
        const std::int32_t balance = savedGems(store());
        // One above the balance, so that truncation ends on the balance itself.
        const float b = static_cast<float>(static_cast<std::int64_t>(balance) + 1);
        // Never past the balance: with the timer a hair below the duration, a + (b - a) * t can
        // round up to b in single precision.
        currentCoin = std::min(truncatedToInt(a + (b - a) * timer / duration), static_cast<int>(balance));
        co_await eng::nextFrame();
        if (UICoinText) UICoinText->setText(std::to_string(currentCoin));
        timer += engine().time().deltaTime;
    }
    // At a low frame rate the last step can stop short of the balance.
    if (UICoinText && store()) UICoinText->setText(std::to_string(savedGems(store())));
}

}  // namespace game
