// GroundChecker: the trail's ground contacts.
#include "game/run/GroundChecker.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "game/run/Player.h"

namespace game {

namespace {

constexpr float kGroundTrailWidth = 0.166f;

}  // namespace

void GroundChecker::declareFields(eng::FieldTable<GroundChecker>& f) {
    f.add("_Player", &GroundChecker::_Player).required();
}

// Does nothing while the Player or its trail is missing, so `onTriggerExit` can call it without a
// check of its own.
void GroundChecker::setEmitting(bool on) {
    if (_Player && _Player->trail) _Player->trail->emitting = on;
}

// Under the lowest cube, where the trail is: it must meet the ground the column runs on.
void GroundChecker::fixedUpdate() {
    // `LowestCubePosition` reads child 0 unchecked, so an empty stack must stop here; the checker
    // then stays where it last was.
    if (!_Player || _Player->NumberOfCubes() == 0) return;
    // The position is local to `Cubes` but is applied in this object's parent frame, so the two
    // frames must coincide for the trigger to sit at the cube.
    transform().setLocalPosition(_Player->LowestCubePosition());
}

void GroundChecker::onTriggerEnter(eng::Collider& other) {
    if (!_Player) return;
    const eng::SceneObject& o = other.object();
    if (o.compareTag("Barrier")) setEmitting(false);
    if (o.compareTag("Ground")) startSequence(waitForSec());
    if (o.compareTag("HighWall")) startSequence(waitForSec());
    if (o.compareTag("Bridge")) {
        _Player->SetTrailPos();
        setEmitting(true);
        engine().log().write("Enter :" + o.tag());
    }
    if (o.compareTag("Space")) {
        setEmitting(false);
        engine().log().write("EnterLava");
    }
}

// Repeats the bridge set-up for as long as contact is reported, so emission returns if another
// contact switched it off meanwhile.
void GroundChecker::onTriggerStay(eng::Collider& other) {
    if (!_Player || !other.object().compareTag("Bridge")) return;
    _Player->SetTrailPos();
    setEmitting(true);
}

void GroundChecker::onTriggerExit(eng::Collider& other) {
    const eng::SceneObject& o = other.object();
    if (o.compareTag("HighWall") || o.compareTag("Bridge")) setEmitting(false);
}

eng::Sequence GroundChecker::waitForSec() {
    co_await eng::waitSeconds(0.05f);
    // The Player can go away during a wait, so it is tested again after each one.
    if (!_Player) co_return;
    _Player->SetTrailPos();
    co_await eng::nextFrame();
    if (!_Player || !_Player->trail) co_return;
    _Player->trail->startWidth = kGroundTrailWidth;
    _Player->trail->emitting = true;
}

}  // namespace game
