// MenuRegistration: content names of the scenes between levels: the gift scenes and the shop.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

// Components: GiftScene, GiftSceneAB, ShopScene.
void registerMenuComponents(eng::ComponentRegistry& registry);

}  // namespace game
