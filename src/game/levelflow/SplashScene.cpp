/*
 * Starts the game: stores the scene total, sets the frame rate and ad conditions, waits for the
 * splash animation, then loads the saved level's scene. The lap is not taken on trust from the
 * store but worked out again from the saved level just before the load. The total must be set in
 * awake, because both the lap and the scene number depend on it.
 */
#include "game/levelflow/SplashScene.h"

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"
#include "game/levelflow/LevelLoop.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

constexpr int kFrameRate = 60;

}  // namespace

void SplashScene::declareFields(eng::FieldTable<SplashScene>& f) { f.add("anim", &SplashScene::anim).required(); }

void SplashScene::awake() {
    eng::Store* store = engine().find<eng::Store>();
    if (store) store->setInt(SaveKeys::TotalScene, kLevelScenes);
    // Read back as every level scene reads it.
    totalScene = totalScenes(store);
}

void SplashScene::start() {
    engine().setTargetFrameRate(kFrameRate);
    // -1: the facade's own gap after a rewarded video.
    Brimvale::SetInterstitialAdsDisplayConditions(engine(), 30, 30, 3, -1);
    if (Brimvale::IsPlayerCohort(engine(), "ShorterLevel")) shorterLevel = true;
    startSequence(PlayAnimationAsync(anim));
}

eng::Sequence SplashScene::PlayAnimationAsync(eng::Ref<eng::Animator> animation) {
    // Taken now: the state may move on while the splash waits.
    const float length = animation ? animation->currentStateLength() : 0.0f;
    co_await eng::waitSeconds(length);
    loadLevelScene(engine(), shorterLevel, GetCurrentScene(), totalScene);
}

int SplashScene::savedLevel() const {
    const eng::Store* store = engine().find<eng::Store>();
    const int level = store ? store->getInt(SaveKeys::LevelCurrent, 1) : 1;
    // With no store the level is 1 and returns here, so the report below is reached only with a
    // store.
    if (level >= 1) return level;
    store->reportCorrection(SaveKeys::LevelCurrent, std::to_string(level), "1", "below level 1");
    return 1;
}

void SplashScene::SetLapCount() {
    eng::Store* store = engine().find<eng::Store>();
    if (!store) return;
    const int level = savedLevel();
    // With 35 scenes, levels 1 to 35 are lap 0. Level 36 gives 0 / 30 + 1 = 1, level 65 gives 29 /
    // 30 + 1 = 1, and level 66 gives 30 / 30 + 1 = 2. The divisor can't be zero, as totalScenes
    // returns more than five.
    const int lap = level <= totalScene ? 0 : (level - 1 - totalScene) / (totalScene - kFirstLapOnlyScenes) + 1;
    if (store->hasKey(SaveKeys::Lap) && store->getInt(SaveKeys::Lap, 0) != lap)
        store->reportCorrection(SaveKeys::Lap, std::to_string(store->getInt(SaveKeys::Lap, 0)), std::to_string(lap),
                                "not the lap of level " + std::to_string(level));
    store->setInt(SaveKeys::Lap, lap);
}

int SplashScene::GetCurrentScene() {
    // Must come before the lap is read: a stale lap would place the level in the wrong scene.
    // Level 66 gets lap 2 and so scene 6.
    SetLapCount();
    const eng::Store* store = engine().find<eng::Store>();
    const int lap = store ? store->getInt(SaveKeys::Lap, 0) : 0;
    return sceneOfLevel(savedLevel(), lap, totalScene);
}

}  // namespace game
