// ClipBinding: writes a clip's values at one time onto the objects below an animated object.
// Each curve's target is found by child path when the clip is first applied and kept while it
// lives and still sits at that path under the root; otherwise it is looked up again. A path that
// names nothing, or a colour curve on an object without a UI graphic, is skipped.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

class AnimationClip;
class Graphic;

class ClipBinding {
public:
    void apply(const std::shared_ptr<const AnimationClip>& clip, SceneObject& root, float clipTime);
    void forget();

private:
    // Channels: 3 position, 3 rotation, 3 scale, 4 colour.
    static constexpr int kChannels = 13;

    // One animated object and the values its curves gave it this time.
    struct Target {
        std::string path;
        Ref<SceneObject> object;
        Ref<Graphic> graphic;
        std::array<float, kChannels> value{};
        std::array<bool, kChannels> set{};
        // The last rotation written and the angles it came from.
        bool rotated = false;
        glm::vec3 rotatedEuler{0.0f};
        glm::quat rotatedTo{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec2 tiltAngles{NAN};  // x and z of the last rotation, and their part of it
        glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};

        bool any(int first, int count) const;
        // Copies the set channels first.. into v; whether any value differed.
        template <class V>
        bool overwrite(V& v, int first, int count) const;
    };

    void bind(const std::shared_ptr<const AnimationClip>& clip);
    SceneObject* resolve(Target& target, SceneObject& root);
    static void write(Target& target);
    static void rotate(Target& target, Transform& transform);

    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Target> targets_;
    std::vector<std::size_t> targetOfCurve_;
};

}  // namespace eng
