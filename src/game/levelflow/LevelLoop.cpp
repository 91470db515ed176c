/*
 * Converts between level number, lap and scene number, and turns a scene number into a scene that
 * can be loaded. The conversions are plain arithmetic on the total they are given; only
 * totalScenes and the loading functions touch the store or the engine. Callers should take the
 * total from totalScenes, because its result is above five, which keeps the lap length at 1 or
 * more.
 */
#include "game/levelflow/LevelLoop.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

namespace {

// The sums are made in 64 bits and cut to the int range here, so a huge saved lap gives an extreme
// number instead of overflowing.
int clampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

int lapLength(int total) { return total - kFirstLapOnlyScenes; }

std::string named(std::string_view prefix, int scene) { return std::string(prefix) + std::to_string(scene); }

}  // namespace

int totalScenes(const eng::Store* store) {
    const int total = store ? store->getInt(SaveKeys::TotalScene, 0) : 0;
    if (total > kFirstLapOnlyScenes) return total;
    // A missing key is normal on a fresh store and stays silent; only a stored value of 5 or less
    // is reported.
    if (store && store->hasKey(SaveKeys::TotalScene))
        store->reportCorrection(SaveKeys::TotalScene, std::to_string(total), std::to_string(kLevelScenes),
                                "too few level scenes for the loop");
    return kLevelScenes;
}

int levelNumber(int scene, int lap, int total) {
    // With 35 scenes, scene 6 is level 6 in lap 0, 6 + 30 = 36 in lap 1 and 66 in lap 2.
    const std::int64_t perLap = lap <= 0 ? total : lapLength(total);
    return clampToInt(static_cast<std::int64_t>(scene) + static_cast<std::int64_t>(lap) * perLap);
}

int sceneOfLevel(int level, int lap, int total) {
    // The inverse of levelNumber for laps from 1 on: level 66 in lap 2 gives 66 - 60 = 6.
    if (lap < 1) return level;
    return clampToInt(static_cast<std::int64_t>(level) - static_cast<std::int64_t>(lap) * lapLength(total));
}

int sceneAfterGift(int previousLevel, int lap, int total, bool& startsNewLap) {
    const int scene = lap >= 1 ? sceneOfLevel(previousLevel, lap, total)
                               : clampToInt(static_cast<std::int64_t>(previousLevel) -
                                            static_cast<std::int64_t>(lap) * total);
    // With 35 scenes, level 65 in lap 1 was scene 35, so the loop wraps to scene 6. Level 40 was
    // scene 10 and goes on to 11.
    startsNewLap = scene == total;
    return startsNewLap ? kFirstLapOnlyScenes + 1 : clampToInt(static_cast<std::int64_t>(scene) + 1);
}

int sceneInLoop(int scene, int total) {
    if (scene < 1) return 1;
    if (scene <= total) return scene;
    const int first = kFirstLapOnlyScenes + 1;
    // With 35 scenes, 36 gives 6 + 30 % 30 = 6, and 40 gives 6 + 34 % 30 = 10.
    return first + (scene - first) % lapLength(total);
}

std::string levelSceneName(eng::Engine& engine, bool shorterLevel, int scene, int total) {
    const int inLoop = sceneInLoop(scene, total);
    if (inLoop != scene)
        engine.log().write("scene number " + std::to_string(scene) + " is outside the loop of " +
                           std::to_string(total) + " scenes; playing scene " + std::to_string(inLoop));
    const std::string wanted = named(shorterLevel ? kShorterLevelPrefix : kLevelPrefix, inLoop);
    // Tried in order: for the shorter cohort at scene 7 that is SLevel7, HLevel7, HLevel1.
    for (const std::string& name : {wanted, named(kLevelPrefix, inLoop), named(kLevelPrefix, 1)}) {
        if (!engine.hasScene(name)) continue;
        if (name != wanted) engine.log().write("no scene " + wanted + "; loading " + name);
        return name;
    }
    return wanted;  // nothing to fall back to: the load names what is missing
}

void loadLevelScene(eng::Engine& engine, bool shorterLevel, int scene, int total) {
    engine.loadScene(levelSceneName(engine, shorterLevel, scene, total));
}

}  // namespace game
