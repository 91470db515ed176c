// UnlockPriceLook: how the shop's unlock button looks against the saved gems. Short of the price
// it is drawn greyed, with the shortfall in a label of its own ("NEED 1200 MORE"); it still takes
// presses, which only click. Enough gems: its own colour, and the label is empty.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace eng {
class Scene;
class SceneObject;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class UnlockPriceLook {
public:
    // The button's image, and the label named "UnlockShortfall" when the scene has one.
    void find(eng::Scene& scene, eng::SceneObject& unlockButton);
    void show(int gems, int price);

private:
    eng::Ref<eng::UiImage> image_;
    eng::Ref<eng::Text> shortfall_;
    glm::vec4 colour_{1.0f};
};

}  // namespace game
