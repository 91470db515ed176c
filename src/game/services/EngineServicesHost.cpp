/*
 * Gives the services a local timestamp with milliseconds and stops game time while an ad covers
 * the game.
 */
#include "game/services/EngineServicesHost.h"

#include <cstdio>

#include "engine/core/LocalTime.h"

namespace game {

std::string EngineServicesHost::clientTimestamp() const {
    const auto dt = eng::dateTimeFromTicks(engine_.localTicks());
    char millis[16];
    // 10'000 ticks make a millisecond, so tick 1'234'567 prints as ".123".
    std::snprintf(millis, sizeof millis, ".%03d", dt.tick / 10'000);
    return eng::formatDateTime(dt) + millis;
}

void EngineServicesHost::setAdCovering(bool covering) {
    // A repeated true would otherwise save the stopped scale, 0, as the one to restore.
    if (covering == covering_) return;
    covering_ = covering;
    auto& time = engine_.time();
    if (covering) {
        savedTimeScale_ = time.timeScale;
        time.timeScale = 0.0f;
    } else {
        time.timeScale = savedTimeScale_;
    }
    if (coverListener_) coverListener_(covering);
}

}  // namespace game
