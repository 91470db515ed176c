// AnimationClip: keyframed curves over time, each driving one property of one object below the
// animated object (found by a child path, "" for the object itself). The JSON form is described
// in docs/animation-format.md. Depends on: core, nlohmann_json.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

enum class AnimProperty {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,  // local Euler angles, degrees
    ScaleX, ScaleY, ScaleZ,
    ColorR, ColorG, ColorB, ColorA,   // the colour of a UI image or text label
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    enum class Interpolation { Linear, Step, Smooth };

    std::string path;
    AnimProperty property = AnimProperty::PositionX;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // ascending times, at least one

    // Holds the first value before the first key and the last after the last.
    float evaluate(float time) const;
};

class AnimationClip {
public:
    // Throws ContentError naming `file` and the faulty field.
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& json, const std::string& file);
    static std::shared_ptr<AnimationClip> fromFile(const std::string& path, const std::string& displayName);

    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationCurve> curves;

    // The time within the clip for a time since it started: wrapped when looping, else clamped.
    float clipTime(float elapsed) const;
};

// The property named in a file ("localPosition.x", "color.a", "alpha", ...), if there is one.
bool parseAnimProperty(const std::string& name, AnimProperty& out);

}  // namespace eng
