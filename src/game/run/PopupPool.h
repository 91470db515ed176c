// PopupPool: the copies of canvas templates the Player shows for a moment (the "+1" text, the
// flying gem icon), kept switched off between shows and shown again instead of built anew from
// their template at every pickup.
//
// A shown copy is placed as a fresh one would be: at the world point, unturned, the canvas's last
// child, then switched on (its clips start over). It goes out of sight after its time, as a
// delayed destroy would take it; PopupTimer on the copy does that.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class ObjectTemplate;
class Scene;
class SceneObject;
}  // namespace eng

namespace game {

// Switches its object off once the engine's clock reaches `until`.
class PopupTimer : public eng::Component {
public:
    double until = 0.0;
    void update() override;
    // Out of sight now, back for the next show.
    void finish();
};

class PopupPool {
public:
    // A copy of `source` under `canvas` at `world`, out of sight `seconds` later.
    eng::SceneObject* show(eng::Scene& scene, const eng::ObjectTemplate& source, glm::vec3 world,
                           eng::SceneObject& canvas, float seconds);

private:
    struct Copy {
        eng::Ref<eng::SceneObject> object;
        const eng::ObjectTemplate* source = nullptr;
    };
    eng::SceneObject* idleCopyOf(const eng::ObjectTemplate& source, const eng::SceneObject& canvas);
    std::vector<Copy> copies_;
};

}  // namespace game
