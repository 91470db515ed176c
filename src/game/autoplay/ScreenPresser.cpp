#include "game/autoplay/ScreenPresser.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/services/Brimvale.h"
#include "game/services/Services.h"

namespace game {

namespace {

constexpr int kReadingFrames = 45;
// In the order a player would choose them.
constexpr std::string_view kLeadOn[] = {"nextButton", "BallonButtonNext", "noThanks", "retryButton", "ButtonExit"};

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
}

bool ScreenPresser::step(eng::Engine& engine, eng::Scene& scene) {
    std::string_view up;
    for (std::string_view name : kLeadOn)
        if (usableButton(scene, name)) {
            up = name;
            break;
        }
    if (up.empty()) {
        reset();
        return false;
    }
    if (up != waitingOn_) {
        waitingOn_ = std::string(up);
        framesWaited_ = 0;
    }
    if (adCovers() || ++framesWaited_ < kReadingFrames) return true;
    if (auto* ui = engine.find<eng::UiSystem>()) ui->click(scene, waitingOn_);
    framesWaited_ = 0;
    return true;
}

}  // namespace game
