// AnimationClip: reading clips and evaluating their curves.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

namespace eng {

namespace {

// Turns clip JSON into curves that are checked once, at load, so playback can rely on ascending
// key times and a positive length. fromFile hands the parsed JSON to fromJson, which reads the
// length before the curves because readCurve tests each key time against it; the first fault
// throws through fail and no clip is returned. During playback, clipTime maps elapsed seconds into
// the clip and evaluate turns that time into a curve's value. This table gives the property names
// files may use, with "color.a" and "alpha" both leading to ColorA.
const std::pair<const char*, AnimProperty> kProperties[] = {
    {"localPosition.x", AnimProperty::PositionX}, {"localPosition.y", AnimProperty::PositionY},
    {"localPosition.z", AnimProperty::PositionZ}, {"localRotation.x", AnimProperty::RotationX},
    {"localRotation.y", AnimProperty::RotationY}, {"localRotation.z", AnimProperty::RotationZ},
    {"localScale.x", AnimProperty::ScaleX},       {"localScale.y", AnimProperty::ScaleY},
    {"localScale.z", AnimProperty::ScaleZ},       {"color.r", AnimProperty::ColorR},
    {"color.g", AnimProperty::ColorG},            {"color.b", AnimProperty::ColorB},
    {"color.a", AnimProperty::ColorA},            {"alpha", AnimProperty::ColorA},
};

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& message) {
    throw ContentError(file, where.empty() ? message : where + ": " + message);
}

// Whole numbers are accepted as well as fractions; a numeric string such as "1" is not.
float number(const nlohmann::json& value, const std::string& file, const std::string& where) {
    if (!value.is_number()) fail(file, where, "expected a number, got " + value.dump());
    return value.get<float>();
}

AnimationCurve readCurve(const nlohmann::json& json, const std::string& file, const std::string& where,
                         float length) {
    if (!json.is_object()) fail(file, where, "expected an object, got " + json.dump());
    AnimationCurve curve;
    // The contains test comes before each lookup because operator[] on a const json object is
    // undefined for a missing key. Without a path the curve keeps "", the animated object itself.
    if (json.contains("path")) {
        if (!json["path"].is_string()) fail(file, where + ": field \"path\"", "expected a string");
        curve.path = json["path"].get<std::string>();
    }
    if (!json.contains("property") || !json["property"].is_string())
        fail(file, where + ": field \"property\"", "expected a property name");
    std::string property = json["property"].get<std::string>();
    if (!parseAnimProperty(property, curve.property))
        fail(file, where + ": field \"property\"", "unknown property \"" + property + "\"");
    if (json.contains("interpolation")) {
        const auto& i = json["interpolation"];
        if (i == "linear") curve.interpolation = AnimationCurve::Interpolation::Linear;
        else if (i == "step") curve.interpolation = AnimationCurve::Interpolation::Step;
        else if (i == "smooth") curve.interpolation = AnimationCurve::Interpolation::Smooth;
        else fail(file, where + ": field \"interpolation\"", "expected linear, step or smooth, got " + i.dump());
    }
    const std::string keysWhere = where + ": field \"keys\"";
    if (!json.contains("keys") || !json["keys"].is_array() || json["keys"].empty())
        fail(file, keysWhere, "expected a list of [time, value] pairs");
    for (std::size_t i = 0; i < json["keys"].size(); ++i) {
        const auto& key = json["keys"][i];
        std::string keyWhere = keysWhere + " item " + std::to_string(i);
        if (!key.is_array() || key.size() != 2) fail(file, keyWhere, "expected [time, value], got " + key.dump());
        Keyframe k{number(key[0], file, keyWhere), number(key[1], file, keyWhere)};
        // The slack of 0.0001 s admits an end key that rounding put just past the length: in a
        // clip of 1 s a key at 1.00005 is kept and one at 1.001 is refused.
        if (k.time < 0.0f || k.time > length + 1e-4f)
            fail(file, keyWhere, "time " + key[0].dump() + " is outside the clip's length");
        // Equal times are refused too: evaluate divides by the gap between two neighbouring keys
        // and searches them as a sorted list.
        if (!curve.keys.empty() && k.time <= curve.keys.back().time)
            fail(file, keyWhere, "times must increase");
        curve.keys.push_back(k);
    }
    return curve;
}

}  // namespace

// Matches the whole name, case included. `out` is left untouched when nothing matches.
bool parseAnimProperty(const std::string& name, AnimProperty& out) {
    for (const auto& [text, property] : kProperties)
        if (name == text) {
            out = property;
            return true;
        }
    return false;
}

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The early returns above guarantee that there is one
    // and that another key stands before it, so both `next` and `next - 1` can be read.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // With keys (1 s, 10) and (3 s, 20), time 1.5 gives u = 0.25: linear returns 12.5, smooth
    // bends u to 0.15625 and returns 11.5625, and step stays at 10.
    float u = (time - a.time) / (b.time - a.time);
    switch (interpolation) {
        case Interpolation::Step: return a.value;
        case Interpolation::Smooth: u = u * u * (3.0f - 2.0f * u); break;
        case Interpolation::Linear: break;
    }
    return a.value + (b.value - a.value) * u;
}

// For a length of 2 s, 5 s elapsed gives 1 when looping and 2 when not. A looping clip at exactly
// 2 s is back at 0, so its end counts as the start of the next pass. fmod needs the length above
// 0, which fromJson enforces.
float AnimationClip::clipTime(float elapsed) const {
    if (elapsed <= 0.0f) return 0.0f;
    if (!loop) return std::min(elapsed, length);
    return std::fmod(elapsed, length);
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& json, const std::string& file) {
    if (!json.is_object()) fail(file, "", "expected a clip object");
    auto clip = std::make_shared<AnimationClip>();
    // A missing name stays empty here; the asset loader then fills in the file's stem.
    if (json.contains("name")) {
        if (!json["name"].is_string()) fail(file, "field \"name\"", "expected a string");
        clip->name = json["name"].get<std::string>();
    }
    if (!json.contains("length")) fail(file, "field \"length\"", "missing");
    clip->length = number(json["length"], file, "field \"length\"");
    // The negated comparison refuses NaN as well as zero and negative lengths.
    if (!(clip->length > 0.0f)) fail(file, "field \"length\"", "must be greater than 0");
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) fail(file, "field \"loop\"", "expected true or false");
        clip->loop = json["loop"].get<bool>();
    }
    if (json.contains("curves")) {
        if (!json["curves"].is_array()) fail(file, "field \"curves\"", "expected a list");
        for (std::size_t i = 0; i < json["curves"].size(); ++i)
            clip->curves.push_back(
                readCurve(json["curves"][i], file, "curve " + std::to_string(i), clip->length));
    }
    return clip;
}

// `displayName` is the name that errors carry, also for the field checks in fromJson.
std::shared_ptr<AnimationClip> AnimationClip::fromFile(const std::string& path, const std::string& displayName) {
    const nlohmann::json json = readJsonFile(displayName, path);
    return fromJson(json, displayName);
}

}  // namespace eng
