#include "game/shop/ShopScene.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "game/foundation/SaveKeys.h"
#include "game/levelflow/LevelLoop.h"
#include "game/services/Brimvale.h"

namespace game {

void ShopScene::awake() {
    totalScene = totalScenes(engine().find<eng::Store>());
    if (eng::SceneObject* exit = scene().find("ButtonExit"))
        if (auto* button = exit->getComponent<eng::Button>()) button->onClick.add([this] { ExitShop(); });
}

void ShopScene::start() { shorterLevel = Brimvale::GetPlayerCohort() == std::optional<std::string>("ShorterLevel"); }

int ShopScene::GetCurrentScene() const {
    const eng::Store* store = engine().find<eng::Store>();
    const int lap = store ? store->getInt(SaveKeys::Lap, 0) : 0;
    const int level = store ? store->getInt(SaveKeys::LevelCurrent, 1) : 1;
    return sceneOfLevel(level, lap, totalScene);
}

void ShopScene::ExitShop() { loadLevelScene(engine(), shorterLevel, GetCurrentScene(), totalScene); }

}  // namespace game
