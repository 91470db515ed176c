// AnimatorController: reading controllers; every name is checked at load.
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

namespace eng {

namespace {

// Reads controller JSON into lists that the Animator addresses by index, resolving state and
// parameter names once and throwing through fail on the first that is unknown. Order matters in
// fromJson: parameters and states come before the transitions, which look both up in the partly
// filled controller, and the default state needs the states. Clips are fetched through the
// caller's ClipSource while the states are read. The length and index lookups at the end also
// serve the Animator during play.
[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& message) {
    throw ContentError(file, where.empty() ? message : where + ": " + message);
}

// Builds the place named in an error: state "run" and clip give state "run": field "clip", and an
// empty `where` leaves just the field part.
std::string field(const std::string& where, const char* name) {
    std::string f = std::string("field \"") + name + "\"";
    return where.empty() ? f : where + ": " + f;
}

// Returns a reference into the JSON itself, so it is valid only while that document lives; what
// must outlast loading is copied.
const std::string& text(const nlohmann::json& object, const char* name, const std::string& file,
                        const std::string& where) {
    if (!object.contains(name)) fail(file, field(where, name), "missing");
    if (!object[name].is_string()) fail(file, field(where, name), "expected a string, got " + object[name].dump());
    return object[name].get_ref<const std::string&>();
}

void readParameters(const nlohmann::json& json, AnimatorController& c, const std::string& file) {
    if (!json.is_object()) fail(file, "field \"parameters\"", "expected an object of name: kind");
    // The JSON library keeps object keys sorted by name, so parameter indices follow that order
    // and not the file's. Use names, not positions in the file, to find a parameter.
    for (const auto& [name, kind] : json.items()) {
        AnimatorParameter p;
        p.name = name;
        std::string where = "parameter \"" + name + "\"";
        if (kind == "trigger") {
            p.type = AnimatorParameter::Type::Trigger;
        } else if (kind == "bool" || kind == true || kind == false) {
            p.type = AnimatorParameter::Type::Bool;
            // Only a literal true starts the boolean set; "bool" and false both start it cleared.
            p.defaultValue = kind == true;
        } else {
            fail(file, where, "expected \"trigger\", \"bool\", true or false, got " + kind.dump());
        }
        c.parameters.push_back(p);
    }
}

void readStates(const nlohmann::json& json, AnimatorController& c, const std::string& file,
                const AnimatorController::ClipSource& clips) {
    if (!json.is_array() || json.empty()) fail(file, "field \"states\"", "expected a list of at least one state");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& s = json[i];
        std::string where = "state " + std::to_string(i);
        if (!s.is_object()) fail(file, where, "expected an object");
        AnimatorState state;
        state.name = text(s, "name", file, where);
        where = "state \"" + state.name + "\"";
        // The new state is not in the list yet, so a hit is an earlier one. Lookups return the
        // first match, so a second state of that name could not be reached by name.
        if (c.stateIndex(state.name) >= 0) fail(file, where, "named twice");
        // A null clip counts as no clip, whereas a path that leads to none is an error.
        if (s.contains("clip") && !s["clip"].is_null()) {
            const std::string& path = text(s, "clip", file, where);
            state.clip = clips(path);
            if (!state.clip) fail(file, field(where, "clip"), "no animation clip \"" + path + "\"");
        }
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) fail(file, field(where, "speed"), "expected a number");
            // The sign is kept: negative speeds play the clip backwards.
            state.speed = s["speed"].get<float>();
        }
        c.states.push_back(std::move(state));
    }
}

void readTransitions(const nlohmann::json& json, AnimatorController& c, const std::string& file) {
    if (!json.is_array()) fail(file, "field \"transitions\"", "expected a list");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& t = json[i];
        std::string where = "transition " + std::to_string(i);
        if (!t.is_object()) fail(file, where, "expected an object");
        AnimatorTransition transition;
        const std::string& from = text(t, "from", file, where);
        // "any" leaves `from` at kAnyState, which makes the word reserved here; in `to` it is
        // looked up like other names.
        if (from != "any") {
            transition.from = c.stateIndex(from);
            // This check must stay: stateIndex returns -1 for a miss, the same value as kAnyState,
            // so an unknown name would otherwise become a transition from any state.
            if (transition.from < 0) fail(file, field(where, "from"), "no state \"" + from + "\"");
        }
        const std::string& to = text(t, "to", file, where);
        transition.to = c.stateIndex(to);
        if (transition.to < 0) fail(file, field(where, "to"), "no state \"" + to + "\"");
        if (t.contains("trigger")) {
            const std::string& name = text(t, "trigger", file, where);
            int p = c.parameterIndex(name);
            // The kind matters because the Animator clears used parameters of kind Trigger only; a
            // boolean is named under "bools" instead.
            if (p < 0 || c.parameters[static_cast<std::size_t>(p)].type != AnimatorParameter::Type::Trigger)
                fail(file, field(where, "trigger"), "no trigger parameter \"" + name + "\"");
            transition.conditions.push_back({p, true});
        }
        if (t.contains("bools")) {
            if (!t["bools"].is_object()) fail(file, field(where, "bools"), "expected an object of name: true|false");
            for (const auto& [name, value] : t["bools"].items()) {
                int p = c.parameterIndex(name);
                if (p < 0 || c.parameters[static_cast<std::size_t>(p)].type != AnimatorParameter::Type::Bool)
                    fail(file, field(where, "bools"), "no bool parameter \"" + name + "\"");
                if (!value.is_boolean()) fail(file, field(where, "bools"), "\"" + name + "\" must be true or false");
                // Joins the same list as the trigger, so all must hold together: trigger "hit"
                // with bools {"armed": false} gives two conditions, `hit` set and `armed` false.
                transition.conditions.push_back({p, value.get<bool>()});
            }
        }
        if (t.contains("exitTime")) {
            if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0.0f)
                fail(file, field(where, "exitTime"), "expected a number from 0 up");
            // Counted in passes, not seconds: 0.5 in a state lasting 4 s is reached after 2 s.
            transition.exitTime = t["exitTime"].get<float>();
        }
        if (t.contains("toSelf")) {
            if (!t["toSelf"].is_boolean()) fail(file, field(where, "toSelf"), "expected true or false");
            transition.toSelf = t["toSelf"].get<bool>();
        }
        // A transition that always holds would leave its state at once, every frame.
        if (transition.conditions.empty() && !transition.exitTime)
            fail(file, where, "needs a trigger, a bool condition or an exit time");
        c.transitions.push_back(std::move(transition));
    }
}

}  // namespace

// A 2 s clip at speed -0.5 lasts 4 s, since direction does not matter. Speed 0 returns the clip's
// own length and so avoids dividing by zero.
float AnimatorState::length() const {
    float clipLength = clip ? clip->length : 1.0f;
    float s = std::abs(speed);
    return s > 0.0f ? clipLength / s : clipLength;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index also fits the Animator's values, which hold one entry per parameter in this order.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::fromJson(const nlohmann::json& json,
                                                                 const std::string& file,
                                                                 const ClipSource& clips) {
    if (!json.is_object()) fail(file, "", "expected a controller object");
    auto c = std::make_shared<AnimatorController>();
    if (json.contains("parameters")) readParameters(json["parameters"], *c, file);
    // Required, and readStates refuses an empty list, so the default index 0 is valid even when no
    // defaultState is given.
    if (!json.contains("states")) fail(file, "field \"states\"", "missing");
    readStates(json["states"], *c, file, clips);
    if (json.contains("defaultState")) {
        const std::string& name = text(json, "defaultState", file, "");
        c->defaultState = c->stateIndex(name);
        if (c->defaultState < 0) fail(file, "field \"defaultState\"", "no state \"" + name + "\"");
    }
    if (json.contains("transitions")) readTransitions(json["transitions"], *c, file);
    return c;
}

// `clips` is called only during loading; each state then shares ownership of its clip.
std::shared_ptr<AnimatorController> AnimatorController::fromFile(const std::string& path,
                                                                 const std::string& displayName,
                                                                 const ClipSource& clips) {
    const nlohmann::json json = readJsonFile(displayName, path);
    return fromJson(json, displayName, clips);
}

}  // namespace eng
