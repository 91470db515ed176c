/*
 * Restarts the loop from a button: the click saves level 1 and lap 0, then loads scene 1. The
 * cohort read in start decides which scene prefix that load tries first.
 */
#include "game/levelflow/LastLevel.h"

#include <optional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "game/foundation/SaveKeys.h"
#include "game/levelflow/LevelLoop.h"
#include "game/services/Brimvale.h"

namespace game {

void LastLevel::declareFields(eng::FieldTable<LastLevel>& f) {
    f.add("level1Button", &LastLevel::level1Button).required();
}

void LastLevel::awake() {
    // The handler captures this, so the button must not fire it once this component is gone.
    if (level1Button) level1Button->onClick.add([this] { Level1ButtonClick(); });
}

void LastLevel::start() {
    shorterLevel = Brimvale::IsPlayerCohort(engine(), "ShorterLevel");
}

void LastLevel::Level1ButtonClick() {
    eng::Store* store = engine().find<eng::Store>();
    // The lap goes with the level number: level 1 is only ever played in lap 0.
    if (store)
        store->transaction([](eng::Store::Batch& restart) {
            restart.setInt(SaveKeys::LevelCurrent, 1);
            restart.setInt(SaveKeys::Lap, 0);
        });
    // Also runs without a store: nothing is saved then, and totalScenes falls back to 35.
    loadLevelScene(engine(), shorterLevel, 1, totalScenes(store));
}

}  // namespace game
