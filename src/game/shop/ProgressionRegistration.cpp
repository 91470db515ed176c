/*
 * Adds the four progression components to the registry, each under a string equal to its class
 * name, which ties the string to the type.
 */
#include "game/shop/ProgressionRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/shop/KeepItOrLose.h"
#include "game/shop/OfflineEarning.h"
#include "game/shop/OfflineQuitRecord.h"
#include "game/shop/UpgradeCubes.h"

namespace game {

void registerProgressionComponents(eng::ComponentRegistry& registry) {
    registry.add<KeepItOrLose>("KeepItOrLose");
    registry.add<UpgradeCubes>("UpgradeCubes");
    registry.add<OfflineEarning>("OfflineEarning");
    registry.add<OfflineQuitRecord>("OfflineQuitRecord");
}

}  // namespace game
