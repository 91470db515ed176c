// Registration: engine modules first, then the game, then the app's own diagnostics.
#include "app/Registration.h"

#include "app/DelayedLog.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/path/PathRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameRegistration.h"

namespace app {

// Fills one shared registry and one shared asset store by passing them through each module in
// turn. Physics and paths get the registry alone, as they are given no asset store to add to.
void registerEverything(eng::ComponentRegistry& registry, eng::Assets& assets) {
    eng::registerRenderContent(registry, assets);
    eng::registerPhysicsComponents(registry);
    eng::registerUiContent(registry, assets);
    eng::registerAnimContent(registry, assets);
    eng::registerAudioContent(registry, assets);
    eng::registerPathContent(registry);
    game::registerGameComponents(registry, assets);
    // Content files use this string for the type, so renaming it breaks those that hold it.
    registry.add<DelayedLog>("DelayedLog");
}

}  // namespace app
