// ClipPlayer: a clock and a binding.
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {

void collectRenderers(const SceneObject& object, std::vector<Ref<MeshRenderer>>& found) {
    for (MeshRenderer* r : object.getComponents<MeshRenderer>()) found.emplace_back(r);
    for (const Transform* child : object.transform().children()) collectRenderers(child->object(), found);
}

}  // namespace

void ClipPlayer::onEnable() {
    shownByFound_ = false;
    if (playOnEnable) play();
}

void ClipPlayer::play() {
    if (!clip) return;
    playing_ = true;
    elapsed_ = 0.0f;
    binding_.apply(clip, object(), 0.0f);
}

void ClipPlayer::update() {
    if (!playing_ || !clip) return;
    elapsed_ += engine().time().deltaTime;
    bool ends = !clip->loop && elapsed_ >= clip->length;
    if (ends) playing_ = false;
    if (cullWhenUnseen && !ends && !seen()) return;
    binding_.apply(clip, object(), clip->clipTime(elapsed_));
}

bool ClipPlayer::seen() {
    auto gone = [](const Ref<MeshRenderer>& r) { return !r; };
    if (!shownByFound_ || std::any_of(shownBy_.begin(), shownBy_.end(), gone)) {
        shownBy_.clear();
        collectRenderers(object(), shownBy_);
        shownByFound_ = true;
    }
    // Without a renderer there is nothing to judge by: it plays.
    if (shownBy_.empty()) return true;
    const long long lastFrame = engine().time().frameCount - 1;
    return std::any_of(shownBy_.begin(), shownBy_.end(), [lastFrame](const Ref<MeshRenderer>& r) { return r->drawnAt() >= lastFrame; });
}

}  // namespace eng
