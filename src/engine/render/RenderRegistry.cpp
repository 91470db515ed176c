// RenderRegistry: the scan that fills it and the look-up the components sign in through.
#include "engine/render/RenderRegistry.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Text3D.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

void RenderRegistry::clear() {
    meshes.clear();
    trails.clear();
    particles.clear();
    texts.clear();
    lights.clear();
    settings.clear();
    // With no scene set, of() returns null, so joined() and left() do nothing until the next
    // fill().
    scene_ = nullptr;
}

void RenderRegistry::fill(const Scene& scene) {
    clear();
    scene_ = &scene;
    for (SceneObject* o : scene.objects()) {
        if (o->destroyed()) continue;
        for (const auto& c : o->components()) {
            // A component skipped here can still get in later: its onEnable calls joined(), which
            // finds this registry because scene_ is already set.
            if (!c->enableNotified()) continue;
            Component* any = c.get();
            // The chain ends at the first type that matches, so a component lands in one list at
            // most; other kinds are passed over.
            if (auto* m = dynamic_cast<MeshRenderer*>(any)) meshes.add(*m);
            else if (auto* t = dynamic_cast<TrailRenderer*>(any)) trails.add(*t);
            else if (auto* p = dynamic_cast<ParticleSystem*>(any)) particles.add(*p);
            else if (auto* x = dynamic_cast<Text3D*>(any)) texts.add(*x);
            else if (auto* l = dynamic_cast<DirectionalLight*>(any)) lights.add(*l);
            else if (auto* s = dynamic_cast<RenderSettings*>(any)) settings.add(*s);
        }
    }
}

RenderRegistry* RenderRegistry::of(const Component& component) {
    RenderRegistry* registry = component.engine().find<RenderRegistry>();
    // A component of a scene other than the filled one gets null, which keeps its pointer out of
    // lists that belong to the drawn scene.
    if (!registry || registry->scene_ != &component.scene()) return nullptr;
    return registry;
}

std::uint64_t RenderRegistry::serialOf(const Component& component) { return component.object().serial(); }

// Searches by pointer, so the answer is the place at this moment and shifts when earlier
// components go. A component not found gets size(), which sorts it after its siblings.
std::size_t RenderRegistry::placeOf(const Component& component) {
    const auto& all = component.object().components();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &component) return i;
    return all.size();
}

}  // namespace eng
