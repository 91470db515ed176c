// ClipBinding: writes a clip's values at one time onto the objects below an animated object.
// Targets are found by child path once and remembered until they are destroyed. A path that
// names nothing, or a colour curve on an object without a UI graphic, is skipped.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

class AnimationClip;

class ClipBinding {
public:
    void apply(const AnimationClip& clip, SceneObject& root, float clipTime);
    void forget() { targets_.clear(); }

private:
    SceneObject* target(SceneObject& root, const std::string& path);

    std::unordered_map<std::string, Ref<SceneObject>> targets_;
};

}  // namespace eng
