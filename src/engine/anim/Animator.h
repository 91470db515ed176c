// Animator: plays the states of a controller on its object and the objects below it.
//
// Each update (game time): the first transition whose conditions hold is taken (at most one a
// frame; a trigger it used is cleared), then the state's time runs on and its clip is applied.
// A trigger stays set until a transition uses it. A transition from any state does not restart
// the state it leads to unless it says so, so a boolean held true keeps its state. Disabled (or
// on an inactive object) it stands still and keeps its state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipBinding.h"
#include "engine/core/Component.h"

namespace eng {

class AnimatorController;
struct AnimatorTransition;
template <class T>
class FieldTable;

class Animator : public Component {
public:
    static void declareFields(FieldTable<Animator>& f);

    std::shared_ptr<const AnimatorController> controller;
    // Writes no pose in frames that are not drawn (a character's bones); states, transitions
    // and their clocks run on all the same.
    bool cullWhenUnseen = false;

    // Names the controller does not have are ignored.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Jumps to the state at the given normalized time; a playing state starts over. Layer 0 is the
    // only layer. An unknown state is ignored.
    void play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    std::string_view currentStateName() const;
    bool isInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // Seconds of one pass through the current state's clip at its speed.
    float currentStateLength() const;
    // Passes through the current state: 0 at its start, 1 at the end of the first pass.
    float currentNormalizedTime() const;

    void awake() override;
    void update() override;

private:
    // Takes on the controller lazily: code may set it after the component was added.
    void prepare() const;
    void enter(int state, float normalizedTime) const;
    bool holds(const AnimatorTransition& t) const;
    void applyCurrent();

    mutable int state_ = -1;
    mutable float time_ = 0.0f;  // game seconds spent in the current state
    mutable std::vector<bool> values_;  // one per parameter: trigger set, or boolean value
    mutable const AnimatorController* prepared_ = nullptr;
    mutable std::vector<ClipBinding> bindings_;  // one per state: leaving a state keeps its targets
};

}  // namespace eng
