/*
 * Colours the unlock button and fills its shortfall label by comparing the gem count with the
 * price; find has to run before show, which skips whatever find did not get.
 */
#include "game/shop/UnlockPriceLook.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

constexpr glm::vec4 kGreyed{0.6f, 0.62f, 0.68f, 1.0f};

}  // namespace

void UnlockPriceLook::find(eng::Scene& scene, eng::SceneObject& unlockButton) {
    image_ = unlockButton.getComponent<eng::UiImage>();
    // Taken before show can grey the image: a find after that would remember the grey as the
    // button's own colour.
    if (image_) colour_ = image_->color;
    if (eng::SceneObject* label = scene.find("UnlockShortfall")) shortfall_ = label->getComponent<eng::Text>();
}

void UnlockPriceLook::show(int gems, int price) {
    const bool affordable = gems >= price;
    if (image_) image_->color = affordable ? colour_ : kGreyed * glm::vec4(1.0f, 1.0f, 1.0f, colour_.a);
    // In 64 bits: a hostile save may hold the lowest gem count there is.
    const long long missing = static_cast<long long>(price) - gems;
    if (shortfall_) shortfall_->setText(affordable ? std::string() : "NEED " + std::to_string(missing) + " MORE");
}

}  // namespace game
