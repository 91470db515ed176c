/*
 * Maps booleans to store entries of 1 and 0, looking the store up on each call so that a missing
 * one is tolerated.
 */
#include "game/foundation/StoredBool.h"

#include "engine/core/Engine.h"
#include "engine/store/Store.h"

namespace game {

void StoredBool::SetBool(eng::Engine& engine, std::string_view name, bool booleanValue) {
    if (auto* store = engine.find<eng::Store>()) store->setInt(name, booleanValue ? 1 : 0);
}

bool StoredBool::GetBool(const eng::Engine& engine, std::string_view name) {
    const auto* store = engine.find<eng::Store>();
    return store && store->getInt(name, 0) == 1;
}

bool StoredBool::GetBool(const eng::Engine& engine, std::string_view name, bool defaultValue) {
    const auto* store = engine.find<eng::Store>();
    // The default stands in for an absent entry; a stored 0 or 2 gives false even when the default
    // is true.
    if (!store || !store->hasKey(name)) return defaultValue;
    return store->getInt(name, 0) == 1;
}

}  // namespace game
