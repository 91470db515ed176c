/*
 * Turns a content value into four 8-bit channels, and those channels into floats. The codec picks
 * a parser by JSON type, string or array; each parser writes its result only once the whole value
 * has passed, so a refused value leaves the target untouched and ends in the codec's error.
 */
#include "game/foundation/Color32.h"

#include <string>

#include "engine/core/HexColor.h"

namespace game {

glm::vec4 Color32::toColor() const { return glm::vec4(r, g, b, a) / 255.0f; }

namespace {

bool parseHex(const std::string& text, Color32& out) {
    const auto colour = eng::parseHexColor(text);
    if (!colour) return false;
    // Rounded because the cast truncates: a channel that comes back as 127.99999 would otherwise
    // load as 127 instead of 128.
    const glm::vec4 bytes = glm::round(*colour * 255.0f);
    out = {static_cast<std::uint8_t>(bytes.r), static_cast<std::uint8_t>(bytes.g), static_cast<std::uint8_t>(bytes.b),
           static_cast<std::uint8_t>(bytes.a)};
    return true;
}

bool parseList(const nlohmann::json& value, Color32& out) {
    if (value.size() != 3 && value.size() != 4) return false;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number_integer()) return false;
        // An unsigned number too big for long long turns negative here, so the range check below
        // still refuses it.
        const auto v = value[i].get<long long>();
        if (v < 0 || v > 255) return false;
        channels[i] = static_cast<std::uint8_t>(v);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace
}  // namespace game

namespace eng {

void FieldCodec<game::Color32>::read(const nlohmann::json& value, game::Color32& out, LoadContext& /*context*/) {
    const bool ok = value.is_string() ? game::parseHex(value.get<std::string>(), out)
                    : value.is_array() ? game::parseList(value, out)
                                       : false;
    if (!ok) throwExpected(kind, value);
}

}  // namespace eng
