// DestroyArea: smashes a wall piece, then goes itself.
#include "game/run/DestroyArea.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"

namespace game {

void DestroyArea::declareFields(eng::FieldTable<DestroyArea>& f) {
    f.add("DestroyParticle", &DestroyArea::DestroyParticle).required();
}

void DestroyArea::onCollisionEnter(const eng::Collision& collision) {
    eng::SceneObject& piece = *collision.other;
    if (!piece.compareTag("Barrier")) return;
    // Read before the piece is destroyed, because the effect is placed where the piece stood.
    const glm::vec3 at = piece.transform().position();
    scene().destroy(&piece);
    if (DestroyParticle)
        scene().destroy(scene().instantiate(*DestroyParticle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f);
    // The breaker goes 0.1 s after the hit, while the effect copy gets 1 s.
    scene().destroy(&object(), 0.1f);
    // The parent's first child goes without that delay, whatever it is; a breaker with no parent
    // removes nothing more.
    if (eng::Transform* parent = transform().parent(); parent && parent->childCount() > 0)
        scene().destroy(&parent->child(0)->object());
}

}  // namespace game
