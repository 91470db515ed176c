// Animator: the per-frame state machine.
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Plays one controller state at a time: update takes at most one transition, advances the clock
// and writes the clip's pose through the binding kept for that state. Calls from outside and
// update alike reach prepare first, which resets state, values and bindings when the controller
// pointer has changed. Because const getters may trigger that reset too, those members are
// mutable. `time_` counts game seconds since the state's start, and normalized time is that count
// divided by the state's length.
void Animator::awake() { prepare(); }

// A new controller (or the first) starts in its default state with default values.
void Animator::prepare() const {
    // Compares addresses, so assigning another controller resets everything, while assigning the
    // same one again keeps the running state.
    if (prepared_ == controller.get()) return;
    prepared_ = controller.get();
    bindings_.clear();
    values_.clear();
    // -1 means no state and remains when there is no controller; the getters then return an empty
    // name or 0.
    state_ = -1;
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        values_.push_back(p.type == AnimatorParameter::Type::Bool && p.defaultValue);
    enter(controller->defaultState, 0.0f);
}

// Normalized time becomes seconds here: 0.5 in a state with a 2 s clip at speed 2, which lasts 1
// s, sets `time_` to 0.5. `state` must be a valid index, as it is not checked.
void Animator::enter(int state, float normalizedTime) const {
    state_ = state;
    time_ = normalizedTime * controller->states[static_cast<std::size_t>(state)].length();
}

// The trigger is a flag, not a count: setting it twice before an update allows one transition.
void Animator::setTrigger(std::string_view name) {
    prepare();
    if (!controller) return;
    int p = controller->parameterIndex(name);
    if (p >= 0) values_[static_cast<std::size_t>(p)] = true;
}

void Animator::resetTrigger(std::string_view name) {
    prepare();
    if (!controller) return;
    int p = controller->parameterIndex(name);
    if (p >= 0) values_[static_cast<std::size_t>(p)] = false;
}

void Animator::setBool(std::string_view name, bool value) {
    prepare();
    if (!controller) return;
    int p = controller->parameterIndex(name);
    if (p >= 0) values_[static_cast<std::size_t>(p)] = value;
}

bool Animator::getBool(std::string_view name) const {
    prepare();
    if (!controller) return false;
    int p = controller->parameterIndex(name);
    return p >= 0 && values_[static_cast<std::size_t>(p)];
}

// Parameter values are kept, so a trigger already set can still move the animator on from the new
// state at the next update.
void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    prepare();
    if (!controller || layer != 0) return;
    int s = controller->stateIndex(stateName);
    if (s >= 0) enter(s, normalizedTime);
}

std::string_view Animator::currentStateName() const {
    prepare();
    if (!controller || state_ < 0) return {};
    return controller->states[static_cast<std::size_t>(state_)].name;
}

float Animator::currentStateLength() const {
    prepare();
    if (!controller || state_ < 0) return 0.0f;
    return controller->states[static_cast<std::size_t>(state_)].length();
}

float Animator::currentNormalizedTime() const {
    float length = currentStateLength();
    return length > 0.0f ? time_ / length : 0.0f;
}

bool Animator::holds(const AnimatorTransition& t) const {
    if (t.from != AnimatorTransition::kAnyState && t.from != state_) return false;
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.toSelf) return false;
    for (const AnimatorCondition& c : t.conditions)
        if (values_[static_cast<std::size_t>(c.parameter)] != c.value) return false;
    // `time_` is not wrapped when a clip loops, so exit times above 1 work: 2 waits for two full
    // passes.
    if (t.exitTime && currentNormalizedTime() < *t.exitTime) return false;
    return true;
}

void Animator::update() {
    prepare();
    if (!controller) return;
    // Transitions are tested before the clock advances, so an exit time reached in this frame
    // takes effect in the next update, and a state entered now already receives this frame's
    // deltaTime. Stopping at the first match makes the order in the file the priority.
    for (const AnimatorTransition& t : controller->transitions) {
        if (!holds(t)) continue;
        for (const AnimatorCondition& c : t.conditions)
            if (controller->parameters[static_cast<std::size_t>(c.parameter)].type ==
                AnimatorParameter::Type::Trigger)
                values_[static_cast<std::size_t>(c.parameter)] = false;
        enter(t.to, 0.0f);
        break;
    }
    const AnimatorState& state = controller->states[static_cast<std::size_t>(state_)];
    // At speed 0 the clock stands still and the clip stays at its time 0. Waiting alone does not
    // bring such a state to a later exit time.
    if (state.speed != 0.0f) time_ += engine().time().deltaTime;
    if (cullWhenUnseen && !engine().drawsThisFrame()) return;
    applyCurrent();
}

void Animator::applyCurrent() {
    const AnimatorState& state = controller->states[static_cast<std::size_t>(state_)];
    if (!state.clip) return;
    // The clip runs |speed| times as fast as the state's clock, backwards when negative.
    float elapsed = time_ * std::abs(state.speed);
    float clipTime = state.clip->clipTime(elapsed);
    // Mirrors the time after wrapping or clamping. A 2 s clip at speed -2, 0.25 s into its state,
    // has elapsed 0.5 and shows 1.5; it begins at its last pose, and without looping it ends held
    // at its first.
    if (state.speed < 0.0f) clipTime = state.clip->length - clipTime;
    // Changes the size only on the first apply after prepare has cleared the list; from then on
    // each state finds its own binding again.
    bindings_.resize(controller->states.size());
    bindings_[static_cast<std::size_t>(state_)].apply(state.clip, object(), clipTime);
}

}  // namespace eng
