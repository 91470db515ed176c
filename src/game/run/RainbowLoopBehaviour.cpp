// RainbowLoopBehaviour: the colour loop, a timed sequence of its own.
#include "game/run/RainbowLoopBehaviour.h"

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/services/Brimvale.h"

namespace game {

namespace {

// The render module's gradient form, {"colorKeys": [{"time", "color"}...], "alphaKeys": [{"time",
// "alpha"}...]}; its reader is private to that module.
void readGradient(const nlohmann::json& value, eng::Gradient& out, eng::LoadContext& context) {
    if (!value.is_object()) eng::throwExpected("gradient", value);
    std::vector<eng::Gradient::ColorKey> colors;
    std::vector<eng::Gradient::AlphaKey> alphas;
    auto eachKey = [&value](const char* list, const char* field, auto take) {
        if (!value.contains(list)) return;
        const nlohmann::json& keys = value[list];
        if (!keys.is_array()) throw eng::FieldError(std::string(list) + ": " + eng::expectedGot("list", keys));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const nlohmann::json& key = keys[i];
            const std::string where = std::string(list) + " item " + std::to_string(i);
            if (!key.is_object() || !key.contains("time") || !key["time"].is_number() || !key.contains(field))
                throw eng::FieldError(where + ": expected an object with a number \"time\" and \"" + field + "\"");
            try {
                take(key["time"].get<float>(), key[field]);
            } catch (const eng::FieldError& e) {
                throw eng::FieldError(where + " " + field + ": " + e.what());
            }
        }
    };
    eachKey("colorKeys", "color", [&](float time, const nlohmann::json& v) {
        glm::vec4 c(1.0f);
        eng::FieldCodec<glm::vec4>::read(v, c, context);
        colors.push_back({time, glm::vec3(c)});
    });
    eachKey("alphaKeys", "alpha", [&](float time, const nlohmann::json& v) {
        float a = 1.0f;
        eng::FieldCodec<float>::read(v, a, context);
        alphas.push_back({time, a});
    });
    out = eng::Gradient(std::move(colors), std::move(alphas));
}

}  // namespace

void RainbowLoopBehaviour::declareFields(eng::FieldTable<RainbowLoopBehaviour>& f) {
    f.add("Colors", "gradient", [](const nlohmann::json& v, RainbowLoopBehaviour& self, eng::LoadContext& context) {
         readGradient(v, self.Colors, context);
     }).required();
    f.add("Speed", &RainbowLoopBehaviour::Speed);
    f.add("FrequencyUpdate", &RainbowLoopBehaviour::FrequencyUpdate);
}

void RainbowLoopBehaviour::start() {
    // Outside the cohort "SuperCube" the level has no super cubes. Decided before the loop
    // starts: deactivating its own object from inside its sequence would cut it off mid-step.
    const bool playing = Brimvale::GetPlayerCohort() == "SuperCube";
    object().setActive(playing);
    if (playing) startSequence(loop());
}

eng::Sequence RainbowLoopBehaviour::loop() {
    for (;;) {
        step();
        co_await eng::waitSeconds(FrequencyUpdate);
    }
}

void RainbowLoopBehaviour::step() {
    if (!_meshRenderer) _meshRenderer = object().getComponent<eng::MeshRenderer>();
    _timeElapsed += FrequencyUpdate * Speed;
    if (_timeElapsed > 1.0f) _timeElapsed -= 1.0f;
    // Its own copy: the loose cube's material is shared with the cubes of the stack.
    if (_meshRenderer) _meshRenderer->materialInstance().setColor(Colors.evaluate(_timeElapsed));
}

}  // namespace game
