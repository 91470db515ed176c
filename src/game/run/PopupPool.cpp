// PopupPool: reusing the Player's canvas pop-ups.
#include "game/run/PopupPool.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace game {

void PopupTimer::update() {
    if (engine().time().time >= until) finish();
}

void PopupTimer::finish() { object().setActive(false); }

eng::SceneObject* PopupPool::idleCopyOf(const eng::ObjectTemplate& source, const eng::SceneObject& canvas) {
    // Copies of a scene that went are gone with it.
    std::erase_if(copies_, [](const Copy& c) { return !c.object; });
    for (const Copy& c : copies_) {
        eng::SceneObject* o = c.object.get();
        if (c.source == &source && !o->activeSelf() && o->transform().parent() == &canvas.transform()) return o;
    }
    return nullptr;
}

eng::SceneObject* PopupPool::show(eng::Scene& scene, const eng::ObjectTemplate& source, glm::vec3 world,
                                  eng::SceneObject& canvas, float seconds) {
    const glm::quat unturned{1.0f, 0.0f, 0.0f, 0.0f};
    eng::SceneObject* copy = idleCopyOf(source, canvas);
    if (copy) {
        copy->transform().setPosition(world);
        copy->transform().setRotation(unturned);
        copy->transform().setAsLastSibling();
        copy->getComponent<PopupTimer>()->until = scene.engine().time().time + seconds;
        copy->setActive(true);
        return copy;
    }
    copy = scene.instantiate(source, world, unturned, &canvas);
    copy->addComponent<PopupTimer>()->until = scene.engine().time().time + seconds;
    copies_.push_back({copy, &source});
    return copy;
}

}  // namespace game
