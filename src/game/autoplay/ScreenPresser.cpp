#include "game/autoplay/ScreenPresser.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/Skins.h"
#include "game/gift/GiftScene.h"
#include "game/services/Services.h"
#include "game/shop/ShopScene.h"

namespace game {

namespace {

constexpr int kReadingFrames = 45;
// In the order a player would choose them; the offline earnings come before the run.
constexpr std::string_view kLeadOn[] = {"collectButton", "nextButton", "BallonButtonNext", "retryButton"};

bool adCovers(const eng::Engine& engine) {
    const Services* services = engine.find<Services>();
    return services && services->isAdCovering();
}

}  // namespace

void ScreenPresser::reset() {
    waitingOn_.clear();
    framesWaited_ = 0;
    offerAnswer_ = Answer::Undecided;
}

void ScreenPresser::learn(const eng::Scene& scene) {
    learned_ = &scene;
    buttons_.clear();
    gift_ = {};
    shop_ = {};
    for (eng::SceneObject* o : scene.objects()) {
        if (o->destroyed()) continue;
        if (auto* button = o->getComponent<eng::Button>()) buttons_[o->name()].emplace_back(button);
        if (auto* gift = o->getComponent<GiftScene>()) gift_ = gift;
        if (auto* shop = o->getComponent<ShopScene>()) shop_ = shop;
    }
}

// As a scripted click finds its button: the first active one of that name, when it takes presses.
bool ScreenPresser::usable(std::string_view name) const {
    auto found = buttons_.find(name);
    if (found == buttons_.end()) return false;
    for (const auto& button : found->second)
        if (button && button->object().activeInHierarchy()) return button->usable();
    return false;
}

std::string ScreenPresser::nextPress(eng::Engine& engine, const eng::Scene& scene) {
    if (learned_ != &scene) learn(scene);
    if (usable("keepIt") && usable("loseIt")) return offerPress(engine);
    for (std::string_view name : kLeadOn)
        if (usable(name)) return std::string(name);
    if (gift_ && gift_->object().activeInHierarchy()) return giftPress();
    if (shop_ && shop_->object().activeInHierarchy()) return shopPress();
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

std::string ScreenPresser::giftPress() const {
    if (usable("noThanks")) return "noThanks";
    if (gift_->picked() >= GiftScene::kPicks) return {};
    for (int i = 0; i < GiftScene::kBalloons; ++i) {
        const std::string name = "BaloonObject" + std::to_string(i);
        if (!pressed_.count(name) && usable(name)) return name;
    }
    return {};
}

std::string ScreenPresser::shopPress() const {
    if (shop_->drawRunning()) return {};
    bool chosen = false;
    for (int i = 0; i < kSkinCount && !chosen; ++i) chosen = pressed_.count("NailObject" + std::to_string(i)) > 0;
    for (int i = 0; i < kSkinCount && !chosen; ++i) {
        const std::string name = "NailObject" + std::to_string(i);
        if (usable(name)) return name;
    }
    return usable("ButtonExit") ? "ButtonExit" : std::string();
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
    if (adCovers(engine) || ++framesWaited_ < kReadingFrames) return true;
    pressed_.insert(waitingOn_);
    if (auto* ui = engine.find<eng::UiSystem>()) ui->click(scene, waitingOn_);
    // Kept once: a video that did not pay leaves the offer up, and then it is declined.
    if (waitingOn_ == "keepIt") offerAnswer_ = Answer::Decline;
    framesWaited_ = 0;
    return true;
}

}  // namespace game
