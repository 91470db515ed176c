/*
 * Saves the quit time and the payout flag through one function, which a level scene's
 * OfflineEarning calls too.
 */
#include "game/shop/OfflineQuitRecord.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

void offline::recordQuit(eng::Store& store, std::int64_t localTicks) {
    // One transaction keeps the flag from being saved without the time it refers to.
    store.transaction([localTicks](eng::Store::Batch& record) {
        record.setString(SaveKeys::LastShutdownTime, std::to_string(localTicks));
        record.setInt(SaveKeys::TimeToCheck, 1);
    });
}

void OfflineQuitRecord::onApplicationQuit() {
    if (eng::Store* store = engine().find<eng::Store>()) offline::recordQuit(*store, engine().localTicks());
}

}  // namespace game
