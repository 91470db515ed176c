/*
 * Works out the level number from the scene's name and the saved lap, and picks the scene to go to
 * next. The lap and total are read once in awake and the cohort in start, so awake must run before
 * a level number is asked for, and start before a scene is loaded by cohort. Asking for the level
 * number also writes it to the store.
 */
#include "game/levelflow/LevelManager.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "game/foundation/NumberInName.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/StoredBool.h"
#include "game/levelflow/LevelLoop.h"
#include "game/services/Brimvale.h"

namespace game {

void LevelManager::awake() {
    const eng::Store* store = engine().find<eng::Store>();
    totalScene = totalScenes(store);
    lap = store ? store->getInt(SaveKeys::Lap, 0) : 0;
}

void LevelManager::start() {
    const std::optional<std::string> cohort = Brimvale::GetPlayerCohort(engine());
    // The cohorts exclude each other, so at most one flag is set; with no cohort both stay false.
    if (cohort == std::optional<std::string>("SpecialBalloon"))
        specialBalloon = true;
    else if (cohort == std::optional<std::string>("ShorterLevel"))
        shorterLevel = true;
}

int LevelManager::GetCurrentSceneId() const { return numberInName(scene().name()).value_or(0); }

int LevelManager::GetCurrentLevelId() {
    const int sceneId = GetCurrentSceneId();
    const int level = levelNumber(sceneId, lap, totalScene);
    eng::Store* store = engine().find<eng::Store>();
    // Saved on each call, then read back below. Without a store the computed number is returned
    // directly.
    if (store) store->setInt(SaveKeys::LevelCurrent, level);
    engine().log().write("totalScene:" + std::to_string(totalScene) + "-----lap:" + std::to_string(lap) +
                         "------levelId: " + std::to_string(sceneId));
    return store ? store->getInt(SaveKeys::LevelCurrent, 1) : level;
}

void LevelManager::LoadNextScene() {
    // Tests the level number, not the scene number. With 35 scenes the last one is level 35, 65 or
    // 95, so the end of a lap goes through the gift scene.
    const bool giftLevel = GetCurrentLevelId() % 5 == 0;
    if (!giftLevel) {
        loadLevelScene(engine(), shorterLevel, GetCurrentSceneId() + 1, totalScene);
        return;
    }
    StoredBool::SetBool(engine(), SaveKeys::IsZoneChange, true);
    // The level is stored before the load is requested, since the scene after the gift is worked
    // out from it and the gift scene's name carries no level number.
    SetGiftPreviousLevel();
    engine().loadScene(specialBalloon ? "GiftSceneAB" : "GiftScene");
}

void LevelManager::SetGiftPreviousLevel() {
    const int level = GetCurrentLevelId();
    if (eng::Store* store = engine().find<eng::Store>()) store->setInt(SaveKeys::GiftPreviousLevel, level);
}

void LevelManager::LoadCurrentScene() {
    const std::string plain = "Level" + std::to_string(GetCurrentSceneId());
    if (engine().hasScene(plain)) {
        engine().loadScene(plain);
        return;
    }
    engine().log().write("no scene " + plain + "; loading this loop's level scene");
    // A scene name without a number gives 0 here, which the loop turns into scene 1.
    loadLevelScene(engine(), shorterLevel, GetCurrentSceneId(), totalScene);
}

}  // namespace game
