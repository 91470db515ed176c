// PopupPool: reusing the Player's pop-ups and effects.
#include "game/run/PopupPool.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void PopupTimer::update() {
    if (engine().time().time >= until) finish();
}

// Switching off rather than destroying is what makes the copy idle for idleCopyOf.
void PopupTimer::finish() { object().setActive(false); }

namespace {

// Visits the object and then its descendants, depth first. The plain function pointer means that a
// lambda passed here cannot capture anything.
void forEachParticleSystem(eng::SceneObject& object, void (*f)(eng::ParticleSystem&)) {
    for (eng::ParticleSystem* p : object.getComponents<eng::ParticleSystem>()) f(*p);
    for (eng::Transform* child : object.transform().children()) forEachParticleSystem(child->object(), f);
}

}  // namespace

eng::SceneObject* PopupPool::idleCopyOf(const eng::ObjectTemplate& source, const eng::SceneObject* parent) {
    // Copies of a scene that went are gone with it.
    std::erase_if(copies_, [](const Copy& c) { return !c.object; });
    const eng::Transform* parentTransform = parent ? &parent->transform() : nullptr;
    for (const Copy& c : copies_) {
        eng::SceneObject* o = c.object.get();
        // Tests the copy's own switch, so one still being timed under a switched-off canvas is not
        // taken as idle. The parent must match too, so copies under an earlier canvas are not
        // reused under a new one.
        if (c.source == &source && !o->activeSelf() && o->transform().parent() == parentTransform) return o;
    }
    return nullptr;
}

eng::SceneObject* PopupPool::show(eng::Scene& scene, const eng::ObjectTemplate& source, glm::vec3 world,
                                  eng::SceneObject* parent, float seconds) {
    const glm::quat unturned{1.0f, 0.0f, 0.0f, 0.0f};
    eng::SceneObject* copy = idleCopyOf(source, parent);
    if (copy) {
        copy->transform().setPosition(world);
        copy->transform().setRotation(unturned);
        copy->transform().setAsLastSibling();
        // Set before switching on, because the old time has usually passed and would let the timer
        // hide the copy at once. The component exists on each pooled copy, as it is added below
        // before the copy is stored.
        copy->getComponent<PopupTimer>()->until = scene.engine().time().time + seconds;
        copy->setActive(true);
        forEachParticleSystem(*copy, [](eng::ParticleSystem& p) { p.replay(); });
        return copy;
    }
    copy = scene.instantiate(source, world, unturned, parent);
    forEachParticleSystem(*copy, [](eng::ParticleSystem& p) {
        if (p.stopAction == eng::ParticleSystem::StopAction::Destroy) p.stopAction = eng::ParticleSystem::StopAction::Disable;
    });
    copy->addComponent<PopupTimer>()->until = scene.engine().time().time + seconds;
    // The template's address serves only as a key for comparison and is not dereferenced through
    // the pool.
    copies_.push_back({copy, &source});
    return copy;
}

}  // namespace game
