#include "game/gift/GiftScene.h"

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

void GiftScene::awake() {
    totalScene = totalScenes(engine().find<eng::Store>());
    if (eng::SceneObject* noThanks = scene().find("noThanks"))
        if (auto* button = noThanks->getComponent<eng::Button>()) button->onClick.add([this] { notThanksButtonClick(); });
}

void GiftScene::start() { shorterLevel = Brimvale::GetPlayerCohort() == std::optional<std::string>("ShorterLevel"); }

void GiftScene::notThanksButtonClick() {
    if (eng::SceneObject* noThanks = scene().find("noThanks")) noThanks->setActive(false);
    LoadNextLevel();
}

int GiftScene::GetPreviousLevelId() const {
    const eng::Store* store = engine().find<eng::Store>();
    return store ? store->getInt(SaveKeys::GiftPreviousLevel, 0) : 0;
}

int GiftScene::GetNextSceneId() {
    eng::Store* store = engine().find<eng::Store>();
    const int lap = store ? store->getInt(SaveKeys::Lap, 0) : 0;
    bool newLap = false;
    const int next = sceneAfterGift(GetPreviousLevelId(), lap, totalScene, newLap);
    if (newLap && store) store->setInt(SaveKeys::Lap, lap + 1);
    return next;
}

void GiftScene::LoadNextLevel() {
    // One way out per visit, however often the button is pressed before the scene changes.
    if (leaving) return;
    leaving = true;
    const eng::Store* store = engine().find<eng::Store>();
    const int lap = store ? store->getInt(SaveKeys::Lap, 0) : 0;
    engine().log().write("PreviosLevel :  " + std::to_string(GetPreviousLevelId()) + "        " + std::to_string(lap) +
                         "      " + std::to_string(totalScene));
    loadLevelScene(engine(), usesShorterLevels(), GetNextSceneId(), totalScene);
}

}  // namespace game
