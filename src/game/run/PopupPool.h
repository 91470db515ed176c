// PopupPool: the copies of templates the Player shows for a moment (the "+1" text and the flying
// gem icon on the canvas, the gem's sparkle in the world), kept switched off between shows and
// shown again instead of built anew from their template at every pickup.
//
// A shown copy is placed as a fresh one would be: at the world point, unturned, its parent's last
// child (or a root of the scene), then switched on (its clips start over, its particle systems
// replay as at creation). It goes out of sight after its time, as a delayed destroy would take
// it; PopupTimer on the copy does that. A particle system that would destroy its object when
// done switches it off instead, so the copy stays for the next show.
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
    // A copy of `source` under `parent` (null: at the scene's root) at `world`, out of sight
    // `seconds` later.
    eng::SceneObject* show(eng::Scene& scene, const eng::ObjectTemplate& source, glm::vec3 world,
                           eng::SceneObject* parent, float seconds);

private:
    struct Copy {
        eng::Ref<eng::SceneObject> object;
        const eng::ObjectTemplate* source = nullptr;
    };
    eng::SceneObject* idleCopyOf(const eng::ObjectTemplate& source, const eng::SceneObject* parent);
    std::vector<Copy> copies_;
};

}  // namespace game
