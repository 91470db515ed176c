// Color32: an 8-bit-per-channel RGBA colour, as colour tables in content hold them.
//
// In a content file: "#RRGGBB" (alpha 255), "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with
// integer channels 0..255.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"

namespace game {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Float channels, each 8-bit channel over 255.
    glm::vec4 toColor() const;
    friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace game

namespace eng {

template <>
struct FieldCodec<game::Color32> {
    static constexpr const char* kind = "colour \"#RRGGBB[AA]\" or list of 0..255 channels";
    static void read(const nlohmann::json& value, game::Color32& out, LoadContext& context);
};

}  // namespace eng
