/*
 * Sends the haptic pulse only while the saved setting is 1; a missing store or key counts as on,
 * any other value as off.
 */
#include "game/hud/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/platform/Vibration.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

void Vibration::VibrateBoth(eng::Engine& engine) {
    const eng::Store* store = engine.find<eng::Store>();
    const int setting = store ? store->getInt(SaveKeys::Vibration, 1) : 1;
    if (setting == 1) eng::Vibration::vibrate(engine, kPulseMilliseconds);
}

}  // namespace game
