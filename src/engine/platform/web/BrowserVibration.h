// BrowserVibration: a page's vibration goes to the browser (navigator.vibrate), which vibrates
// the phone; a browser without it (desktops, iOS Safari) silently does nothing.
#pragma once

#include <memory>

#include "engine/platform/Vibration.h"

namespace eng {

std::unique_ptr<Rumble> browserVibration();

}  // namespace eng
