/*
 * Gates the platform's haptic pulse behind the saved setting; with no store at all the pulse still
 * fires, as for an absent key.
 */
#include "game/hud/Vibration.h"

#include "engine/platform/Vibration.h"
#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/StoredBool.h"

namespace game {

void Vibration::VibrateBoth() {
    const eng::Store* store = StoredBool::store();
    const int setting = store ? store->getInt(SaveKeys::Vibration, 1) : 1;
    if (setting == 1) eng::Vibration::vibrate(kPulseMilliseconds);
}

}  // namespace game
