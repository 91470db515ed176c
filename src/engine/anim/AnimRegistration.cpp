// AnimRegistration: editor fields of the animation components and the clip and controller loaders.
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"

namespace eng {

void Animator::declareFields(FieldTable<Animator>& f) {
    f.add("controller", &Animator::controller).required();
    f.add("cullWhenUnseen", &Animator::cullWhenUnseen);
}

void ClipPlayer::declareFields(FieldTable<ClipPlayer>& f) {
    f.add("clip", &ClipPlayer::clip).required();
    f.add("playOnEnable", &ClipPlayer::playOnEnable);
    f.add("cullWhenUnseen", &ClipPlayer::cullWhenUnseen);
}

void registerAnimContent(ComponentRegistry& registry, Assets& assets) {
    assets.registerKind<AnimationClip>({".anim"}, [](const std::filesystem::path& file, Assets& a) {
        auto clip = AnimationClip::fromFile(file.string(), a.displayPath(file));
        if (clip->name.empty()) clip->name = file.stem().string();
        return clip;
    });
    assets.registerKind<AnimatorController>({".controller"}, [](const std::filesystem::path& file, Assets& a) {
        // A clip that is absent is this file's error; a clip that is broken reports itself.
        auto clips = [&a](const std::string& path) -> std::shared_ptr<const AnimationClip> {
            return a.find<AnimationClip>(path);
        };
        return AnimatorController::fromFile(file.string(), a.displayPath(file), clips);
    });
    registry.add<Animator>("Animator");
    registry.add<ClipPlayer>("ClipPlayer");
}

}  // namespace eng
