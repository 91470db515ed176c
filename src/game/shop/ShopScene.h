// ShopScene: the skin shop. For now it holds the way out: "ButtonExit" goes back to the level
// scene the player came from, found from the saved level number and lap.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ShopScene : public eng::Component {
public:
    void awake() override;
    void start() override;

    void ExitShop();
    // The scene number of the saved level ("levelCurrent", default 1) in the saved lap.
    int GetCurrentScene() const;

private:
    int totalScene = 0;
    bool shorterLevel = false;
};

}  // namespace game
