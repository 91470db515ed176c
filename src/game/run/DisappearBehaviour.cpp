// DisappearBehaviour: the shrink and the removal.
#include "game/run/DisappearBehaviour.h"

#include <utility>

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/hud/UIController.h"

namespace game {

void DisappearBehaviour::declareFields(eng::FieldTable<DisappearBehaviour>& f) {
    f.add("TimeToDisappear", &DisappearBehaviour::TimeToDisappear);
}

eng::Sequence DisappearBehaviour::DisappearTrigger(eng::Ref<UIController> ui) {
    _UI = std::move(ui);
    return DisappearCTR();
}

eng::Sequence DisappearBehaviour::DisappearCTR() {
    // Run by another component, so `self` tells whether this one is still here after a wait.
    eng::Ref<DisappearBehaviour> self(this);
    const glm::vec3 start = transform().localScale();
    float t = 0.0f;
    for (;;) {
        if (t >= TimeToDisappear) {
            if (_UI) _UI->CollectCubesAudio(0.75f, true);
            scene().destroy(&object());
            co_return;
        }
        transform().setLocalScale(glm::mix(start, glm::vec3(0.0f), t / TimeToDisappear));
        co_await eng::nextFrame();
        if (!self) co_return;
        t += engine().time().deltaTime;
    }
}

}  // namespace game
