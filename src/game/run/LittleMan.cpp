// LittleMan: the character's own contacts.
#include "game/run/LittleMan.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathFollower.h"
#include "engine/physics/Collision.h"
#include "game/run/Player.h"

namespace game {

void LittleMan::declareFields(eng::FieldTable<LittleMan>& f) { f.add("_Player", &LittleMan::_Player).required(); }

// Relies on the caller having checked `_Player`; only the follower may be missing here.
void LittleMan::stopFollower() {
    if (_Player->pathFollower) _Player->pathFollower->follow = false;
}

void LittleMan::onCollisionEnter(const eng::Collision& collision) {
    if (!_Player) return;
    const eng::SceneObject& other = *collision.other;
    if (other.compareTag("Barrier")) {
        stopFollower();
        _Player->SetFinishSettings();
    } else if (other.compareTag("Space")) {
        // For a hole the follower is stopped last, so the stop holds whatever `SetFinishSettings`
        // does to `follow`. The other two cases stop it first.
        _Player->SetFinishSettings();
        stopFollower();
    } else if (other.compareTag("UproadCubes")) {
        stopFollower();
        _Player->SetFinishSettings();
    }
}

}  // namespace game
