// AnimatorController: the states an Animator moves between, each playing a clip at a speed, and
// the transitions between them on triggers, booleans and exit times. One layer. The JSON form is
// described in docs/animation-format.md.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class AnimationClip;

struct AnimatorParameter {
    enum class Type { Trigger, Bool };
    std::string name;
    Type type = Type::Trigger;
    bool defaultValue = false;  // booleans only
};

struct AnimatorCondition {
    int parameter = 0;  // index into the parameters
    bool value = true;  // what a boolean must be; triggers must be set
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold
    std::optional<float> exitTime;              // normalized time the state must have reached
    // From any state: whether it may restart the state it leads to.
    bool toSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that animates nothing
    float speed = 1.0f;

    // Seconds of one pass through the clip at this speed (1 s without a clip).
    float length() const;
};

class AnimatorController {
public:
    // Loads a clip named by a state; returns empty when there is no such clip.
    using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;

    // Throws ContentError naming `file`, the state or transition, and the field.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& json, const std::string& file,
                                                        const ClipSource& clips);
    static std::shared_ptr<AnimatorController> fromFile(const std::string& path, const std::string& displayName,
                                                        const ClipSource& clips);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in file order
    int defaultState = 0;

    int stateIndex(std::string_view name) const;      // -1 when absent
    int parameterIndex(std::string_view name) const;  // -1 when absent
};

}  // namespace eng
