// ClipPlayer: a clock and a binding.
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

void ClipPlayer::onEnable() {
    if (playOnEnable) play();
}

// Restarts even while already playing. The pose at time 0 is written right here, so it does not
// wait for the next update().
void ClipPlayer::play() {
    if (!clip) return;
    playing_ = true;
    elapsed_ = 0.0f;
    binding_.apply(clip, object(), 0.0f);
}

void ClipPlayer::update() {
    if (!playing_ || !clip) return;
    elapsed_ += engine().time().deltaTime;
    // A clip of length 2 ends at elapsed 2.01, and that update skips the cull test below.
    bool ends = !clip->loop && elapsed_ >= clip->length;
    if (ends) playing_ = false;
    if (cullWhenUnseen && !ends && !engine().drawsThisFrame()) return;
    binding_.apply(clip, object(), clip->clipTime(elapsed_));
}

}  // namespace eng
