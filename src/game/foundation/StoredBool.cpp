/*
 * Forwards named booleans to one store pointer shared by the whole program.
 */
#include "game/foundation/StoredBool.h"

#include "engine/store/Store.h"

namespace game {

eng::Store* StoredBool::store_ = nullptr;

void StoredBool::install(eng::Store* store) { store_ = store; }

eng::Store* StoredBool::store() { return store_; }

void StoredBool::SetBool(std::string_view name, bool booleanValue) {
    if (store_) store_->setInt(name, booleanValue ? 1 : 0);
}

bool StoredBool::GetBool(std::string_view name) { return store_ && store_->getInt(name, 0) == 1; }

bool StoredBool::GetBool(std::string_view name, bool defaultValue) {
    // hasKey tells an absent entry from a stored 0: with a default of true, a stored 0 still gives
    // false.
    if (!store_ || !store_->hasKey(name)) return defaultValue;
    return store_->getInt(name, 0) == 1;
}

}  // namespace game
