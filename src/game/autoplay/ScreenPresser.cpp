#include "game/autoplay/ScreenPresser.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/gift/GiftScene.h"
#include "game/services/Brimvale.h"
#include "game/services/Services.h"
#include "game/shop/ShopScene.h"

namespace game {

namespace {

constexpr int kReadingFrames = 45;
// In the order a player would choose them; the offline earnings come before the run.
constexpr std::string_view kLeadOn[] = {"collectButton", "nextButton", "BallonButtonNext", "retryButton"};
constexpr int kSkins = 9;

const eng::Button* usableButton(const eng::Scene& scene, std::string_view name) {
    const eng::SceneObject* object = scene.find(name);
    const eng::Button* button = object ? object->getComponent<eng::Button>() : nullptr;
    return button && button->usable() ? button : nullptr;
}

bool adCovers() {
    const Services* services = Brimvale::installed();
    return services && services->isAdCovering();
}

}  // namespace

void ScreenPresser::reset() {
    waitingOn_.clear();
    framesWaited_ = 0;
    offerAnswer_ = Answer::Undecided;
}

std::string ScreenPresser::nextPress(eng::Engine& engine, const eng::Scene& scene) {
    if (usableButton(scene, "keepIt") && usableButton(scene, "loseIt")) return offerPress(engine);
    for (std::string_view name : kLeadOn)
        if (usableButton(scene, name)) return std::string(name);
    if (scene.findComponent<GiftScene>()) return giftPress(scene);
    if (scene.findComponent<ShopScene>()) return shopPress(scene);
    return {};
}

std::string ScreenPresser::offerPress(eng::Engine& engine) {
    // A copy of the game's random source: the answer follows the seed without moving any draw
    // the game itself makes.
    if (offerAnswer_ == Answer::Undecided) {
        eng::Random draw = engine.random();
        offerAnswer_ = draw.range(0, 2) == 1 ? Answer::Keep : Answer::Decline;
    }
    return offerAnswer_ == Answer::Keep ? "keepIt" : "loseIt";
}

std::string ScreenPresser::giftPress(const eng::Scene& scene) const {
    if (usableButton(scene, "noThanks")) return "noThanks";
    const GiftScene* gift = scene.findComponent<GiftScene>();
    if (gift->picked() >= GiftScene::kPicks) return {};
    for (int i = 0; i < GiftScene::kBalloons; ++i) {
        const std::string name = "BaloonObject" + std::to_string(i);
        if (!pressed_.count(name) && usableButton(scene, name)) return name;
    }
    return {};
}

std::string ScreenPresser::shopPress(const eng::Scene& scene) const {
    const ShopScene* shop = scene.findComponent<ShopScene>();
    if (shop->drawRunning()) return {};
    bool chosen = false;
    for (int i = 0; i < kSkins && !chosen; ++i) chosen = pressed_.count("NailObject" + std::to_string(i)) > 0;
    for (int i = 0; i < kSkins && !chosen; ++i) {
        const std::string name = "NailObject" + std::to_string(i);
        if (usableButton(scene, name)) return name;
    }
    return usableButton(scene, "ButtonExit") ? "ButtonExit" : std::string();
}

bool ScreenPresser::step(eng::Engine& engine, eng::Scene& scene) {
    const std::string up = nextPress(engine, scene);
    if (up.empty()) {
        reset();
        return false;
    }
    if (up != waitingOn_) {
        waitingOn_ = up;
        framesWaited_ = 0;
    }
    if (adCovers() || ++framesWaited_ < kReadingFrames) return true;
    pressed_.insert(waitingOn_);
    if (auto* ui = engine.find<eng::UiSystem>()) ui->click(scene, waitingOn_);
    // Kept once: a video that did not pay leaves the offer up, and then it is declined.
    if (waitingOn_ == "keepIt") offerAnswer_ = Answer::Decline;
    framesWaited_ = 0;
    return true;
}

}  // namespace game
