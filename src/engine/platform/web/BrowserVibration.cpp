/*
 * Passes each pulse's length straight on to emscripten's vibration call; warming up does nothing,
 * since there is no device to open.
 */
#include "engine/platform/web/BrowserVibration.h"

#include <emscripten/html5.h>

namespace eng {

namespace {

class NavigatorVibration final : public Rumble {
public:
    void warmUp() override {}
    void pulse(int milliseconds) override { emscripten_vibrate(milliseconds); }
};

}  // namespace

std::unique_ptr<Rumble> browserVibration() { return std::make_unique<NavigatorVibration>(); }

}  // namespace eng
