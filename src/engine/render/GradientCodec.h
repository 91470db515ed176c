// GradientCodec: how a colour gradient is written in content files, for any component's field.
//
//   {"colorKeys": [{"time": 0, "color": [r, g, b]}, ...], "alphaKeys": [{"time": 0, "alpha": 1}, ...]}
#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"
#include "engine/render/Gradient.h"

namespace eng {

// Reads a gradient from its JSON object, collecting colour and alpha keys into separate lists and
// building the Gradient from both at the end. One shared lambda walks either list and checks what
// the two have in common, the numeric time, then passes each item to a callback that reads its own
// value. Failures are thrown as FieldError naming the list, and the item where one is at fault.
template <>
struct FieldCodec<Gradient> {
    static constexpr const char* kind = "gradient";
    static void read(const nlohmann::json& value, Gradient& out, LoadContext& context) {
        if (!value.is_object()) throwExpected(kind, value);
        std::vector<Gradient::ColorKey> colors;
        std::vector<Gradient::AlphaKey> alphas;
        auto keys = [&](const char* field, auto each) {
            // A missing list is allowed and stays empty; the gradient then evaluates to white, or
            // to opaque for alpha.
            if (!value.contains(field)) return;
            const auto& list = value[field];
            if (!list.is_array()) throw FieldError(std::string(field) + ": " + expectedGot("list", list));
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto& k = list[i];
                if (!k.is_object() || !k.contains("time") || !k["time"].is_number())
                    throw FieldError(std::string(field) + " item " + std::to_string(i) +
                                     ": expected an object with a number \"time\"");
                each(k, k["time"].get<float>(), i);
            }
        };
        keys("colorKeys", [&](const nlohmann::json& k, float t, std::size_t i) {
            glm::vec4 c(1.0f);
            try {
                // A missing "color" reaches the vec4 codec as a JSON null.
                FieldCodec<glm::vec4>::read(k.value("color", nlohmann::json()), c, context);
            } catch (const FieldError& e) {
                // Adds the position to the codec's own message, as in "colorKeys item 2 color:
                // ...".
                throw FieldError("colorKeys item " + std::to_string(i) + " color: " + e.what());
            }
            // Any alpha in the colour is dropped here; opacity comes from alphaKeys alone.
            colors.push_back({t, glm::vec3(c)});
        });
        keys("alphaKeys", [&](const nlohmann::json& k, float t, std::size_t i) {
            if (!k.contains("alpha") || !k["alpha"].is_number())
                throw FieldError("alphaKeys item " + std::to_string(i) + ": expected a number \"alpha\"");
            alphas.push_back({t, k["alpha"].get<float>()});
        });
        // Assigned last, so a throw above leaves `out` as it was.
        out = Gradient(std::move(colors), std::move(alphas));
    }
};

}  // namespace eng
