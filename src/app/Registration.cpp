// Registration: engine modules first, then the game, then the app's own diagnostics.
#include "app/Registration.h"

#include "app/DelayedLog.h"

namespace app {

void registerEverything(eng::ComponentRegistry& registry, eng::Assets& /*assets*/) {
    registry.add<DelayedLog>("DelayedLog");
}

}  // namespace app
