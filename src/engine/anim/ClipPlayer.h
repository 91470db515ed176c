// ClipPlayer: plays one clip on its object, from the start each time it is enabled (when set to)
// or told to play. A looping clip plays until stopped; another stops at its last frame.
#pragma once

#include <memory>

#include "engine/anim/ClipBinding.h"
#include "engine/core/Component.h"

namespace eng {

class AnimationClip;
template <class T>
class FieldTable;

class ClipPlayer : public Component {
public:
    static void declareFields(FieldTable<ClipPlayer>& f);

    std::shared_ptr<const AnimationClip> clip;
    bool playOnEnable = true;
    // Left still in frames that are not drawn (Engine::drawsThisFrame), for a clip that only
    // shows (a pickup's spin): its time runs on, so a drawn frame shows it where it should be,
    // and a clip that ends shows its last frame all the same.
    bool cullWhenUnseen = false;

    // Starts the clip over and shows its first frame at once.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float time() const { return elapsed_; }

    void onEnable() override;
    void update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
    ClipBinding binding_;
};

}  // namespace eng
