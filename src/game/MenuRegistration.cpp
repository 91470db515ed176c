/*
 * Ties the names written in content files to the gift and shop component classes, so that a scene
 * file can create them through the registry by name.
 */
#include "game/MenuRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/gift/GiftCoins.h"
#include "game/gift/GiftScene.h"
#include "game/gift/GiftSceneAB.h"
#include "game/gift/GiftUICoin.h"
#include "game/shop/ShopScene.h"

namespace game {

void registerMenuComponents(eng::ComponentRegistry& registry) {
    registry.add<GiftScene>("GiftScene");
    registry.add<GiftSceneAB>("GiftSceneAB");
    registry.add<GiftCoins>("GiftCoins");
    registry.add<GiftUICoin>("GiftUICoin");
    registry.add<ShopScene>("ShopScene");
}

}  // namespace game
