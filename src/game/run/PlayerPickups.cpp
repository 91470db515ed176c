// Player pickups: the trigger handler for loose cubes, the super cube, gems, speed pads, magnets
// and checkpoints, the gem counter, and the magnet and super-cube sequences.
#include "game/run/Player.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"
#include "game/foundation/Gems.h"
#include "game/hud/UIController.h"
#include "game/hud/Vibration.h"
#include "game/run/DisappearBehaviour.h"
#include "game/run/RainbowLoopBehaviour.h"
#include "game/run/UIGem.h"

namespace game {

namespace {

// Turns trigger contacts into pickups: it removes the touched object, changes the run's state and
// gives feedback by sound, vibration and popups. onTriggerEnter picks the handler by tag. Loose
// cubes and gems are dealt with at once, a speed pad just arms the timer that update runs, and
// magnets and the super cube start sequences that last over many frames. Cubes join the stack
// through AddCube, and the popups share one pool, popups_.
constexpr float kPlusOneOffsetPixels = 140.0f;
constexpr float kPopupSeconds = 1.0f;
// This value decides how long a pad lasts. Player.cpp has a constant of the same name, but uses it
// just to refill the timer once it has run out.
constexpr float kSpeedPadSeconds = 3.0f;

// Null when the object has no mesh renderer; AddCube then keeps the template's own material.
std::shared_ptr<eng::Material> materialOf(const eng::SceneObject& object) {
    const auto* renderer = object.getComponent<eng::MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

}  // namespace

void Player::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& thing = other.object();
    if (thing.compareTag("CollectableCube"))
        collectCube(thing);
    else if (thing.compareTag("SuperCollectableCube"))
        startSequence(CoroutineSuperCube(&other));
    if (thing.compareTag("Gem")) collectGem(thing);
    if (thing.compareTag("FinishLine")) FinishLineReached(other);
    if (thing.compareTag("SpeedUp")) takeSpeedUp();
    if (thing.compareTag("Magnet")) takeMagnet(thing);
    if (thing.compareTag("CheckPoint")) reachCheckPoint(thing);
    if (thing.compareTag("10XBarrier")) TenXBarrierReached(other);
    if (thing.compareTag("GemUpperRoadFinish")) GemUpperRoadFinishReached(other);
}

void Player::SetGem(int a) {
    // The amount is added to the saved gems and does not replace them. The UI call gets no amount,
    // so the store is brought up to date before it.
    if (auto* store = engine().find<eng::Store>()) addSavedGems(*store, a);
    if (_UIController) _UIController->SetGem();
}

void Player::collectCube(eng::SceneObject& cube) {
    // Gone at the end of the frame, so its material can still be read.
    scene().destroy(&cube);
    // The cube on the stack is a new one made from the template; just the material carries over
    // from the pickup. It comes before showPlusOne so that the "+1" appears at the character's new
    // height.
    AddCube(materialOf(cube));
    Vibration::VibrateBoth(engine());
    if (_UIController) _UIController->CollectCubesAudio(-1.0f, false);
    showPlusOne();
    playFall();
}

void Player::collectGem(eng::SceneObject& gemPickup) {
    if (_UIController) _UIController->GemCollectAudio();
    scene().destroy(&gemPickup);
    const glm::vec3 at = gemPickup.transform().position();
    if (gemParticle) popups_.show(scene(), *gemParticle, at, nullptr, kPopupSeconds);
    // Counts the gems of this run, which the success panel multiplies. SetGem below adds to the
    // saved gems at once, so a gem is kept even if the run then fails.
    ++totalCollectedGem;
    showOnCanvas(templateGem, at, 0.0f);
    if (_UIController && _UIController->gem)
        if (auto* animator = _UIController->gem->getComponent<eng::Animator>()) animator->play("MainUIGem", 0, 0.0f);
    Vibration::VibrateBoth(engine());
    SetGem(1);
}

void Player::takeSpeedUp() {
    if (_UIController) _UIController->SpeedUpAudio();
    // The per-frame timer raises the speed on the next frame; a second pad restarts the time.
    readOnce = false;
    // readOnce stays true after a pad has run out, so it has to be cleared along with setting this
    // flag; otherwise the next pad would count down without raising the speed.
    isSpeedUp = true;
    secSpeedUp = kSpeedPadSeconds;
}

void Player::takeMagnet(eng::SceneObject& magnet) {
    if (_UIController) _UIController->MagnetAudio();
    scene().destroy(&magnet);
    startSequence(waitForMagnet(secMagnet));
}

void Player::reachCheckPoint(eng::SceneObject& checkPoint) {
    if (_UIController) _UIController->CheckPointAudio();
    if (auto* animator = checkPoint.getComponent<eng::Animator>()) animator->setEnabled(true);
    // The particles are looked for on the first child. A checkpoint without children still has its
    // animator switched on above.
    if (checkPoint.transform().childCount() == 0) return;
    if (auto* particles = checkPoint.transform().child(0)->object().getComponent<eng::ParticleSystem>())
        particles->play();
}

eng::Sequence Player::waitForMagnet(float sec) {
    // Each magnet runs its own; the first to end switches the field off for both.
    if (Magnet) Magnet->setActive(true);
    if (magnetVisualPlayer) magnetVisualPlayer->setActive(true);
    // The length was handed over when the sequence started, so a later change to secMagnet does
    // not alter a magnet already running.
    co_await eng::waitSeconds(sec);
    if (Magnet) Magnet->setActive(false);
    if (magnetVisualPlayer) magnetVisualPlayer->setActive(false);
}

eng::Sequence Player::CoroutineSuperCube(eng::Ref<eng::Collider> other) {
    if (!other) co_return;
    eng::SceneObject& superCube = other->object();
    // Material, speed and colours are copied out before the super cube is destroyed, because the
    // loop below runs over many frames and the object is gone after the first of them.
    const std::shared_ptr<eng::Material> material = materialOf(superCube);
    const RainbowLoopBehaviour* rainbow = superCube.getComponent<RainbowLoopBehaviour>();
    const bool hasRainbow = rainbow != nullptr;
    const float rainbowSpeed = hasRainbow ? rainbow->Speed : 0.0f;
    const eng::Gradient rainbowColors = hasRainbow ? rainbow->Colors : eng::Gradient();
    scene().destroy(&superCube);

    std::vector<eng::Ref<eng::SceneObject>> pile;
    for (int i = 0; i < FORCE_MULTIPLE_CUBE_MKD; ++i) {
        // Runs from 0 to 12/13, about 0.92. The casts matter: whole-number division would give 0
        // on each pass.
        const float step = static_cast<float>(i) / static_cast<float>(FORCE_MULTIPLE_CUBE_MKD);
        eng::SceneObject* cube = AddCube(material);
        if (cube) {
            // Enlarges the cube by 10 to 40 percent of its own scale. The stack's 0.2 step is
            // unaffected, since it is measured from positions.
            cube->transform().setLocalScale(cube->transform().localScale() * engine().random().range(1.1f, 1.4f));
            if (hasRainbow) {
                auto* loop = cube->addComponent<RainbowLoopBehaviour>();
                loop->Speed = rainbowSpeed;
                loop->Colors = rainbowColors;
            }
        }
        Vibration::VibrateBoth(engine());
        if (_UIController) _UIController->CollectCubesAudio(0.9f + 0.5f * step, true);
        showPlusOne();
        playFall();
        pile.emplace_back(cube);
        // The pauses shrink from 0.18 s to about 0.07 s, so the pile speeds up as it grows; the 13
        // of them add up to 1.62 s.
        co_await eng::waitSeconds(0.18f - 0.12f * step);
    }
    co_await eng::waitSeconds(0.5f);

    // From the top down; a cube lost meanwhile costs no pause. These never end the run.
    for (auto it = pile.rbegin(); it != pile.rend(); ++it) {
        // Covers both a cube that fell off the stack during the waits and an AddCube call that
        // returned null.
        if (!*it) continue;
        auto* disappear = (*it)->addComponent<DisappearBehaviour>();
        // Started but not awaited, so the shrinks overlap: at the default 0.3 s, the next cube
        // begins 0.2 s in, while this one is still shrinking.
        startSequence(disappear->DisappearTrigger(_UIController));
        co_await eng::waitSeconds(0.2f);
    }
}

void Player::showOnCanvas(const std::shared_ptr<eng::ObjectTemplate>& popup, glm::vec3 world, float rightPixels) {
    eng::Camera* camera = eng::Camera::main(scene());
    // The found canvas is kept to spare a scene search for each popup, and is looked up again when
    // it can no longer serve.
    if (!canvas_ || canvas_->destroyed() || !canvas_->activeInHierarchy() || canvas_->name() != "Canvas")
        canvas_ = scene().find("Canvas");
    eng::SceneObject* canvas = canvas_.get();
    if (!popup || !camera || !canvas) return;
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    // The shift is added in screen pixels before the change to canvas space, so it looks the same
    // however far the object is from the camera.
    const glm::vec3 at = UIGem::canvasPoint(*canvas, {screen.x + rightPixels, screen.y});
    popups_.show(scene(), *popup, at, canvas, kPopupSeconds);
}

void Player::showPlusOne() {
    if (LitteMan) showOnCanvas(plusOnePopup, LitteMan->transform().position(), kPlusOneOffsetPixels);
}

void Player::playFall() {
    // Plays the state directly and leaves isFalling and the "Fall" flag alone, so a pickup does
    // not start the timed fall in StartFalling.
    if (playerAnim) playerAnim->play("Fall", 0, 0.0f);
}

}  // namespace game
