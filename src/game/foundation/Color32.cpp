#include "game/foundation/Color32.h"

#include <string>

namespace game {

glm::vec4 Color32::toColor() const { return glm::vec4(r, g, b, a) / 255.0f; }

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHex(const std::string& text, Color32& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const int hi = hexDigit(text[1 + 2 * i]);
        const int lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool parseList(const nlohmann::json& value, Color32& out) {
    if (value.size() != 3 && value.size() != 4) return false;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number_integer()) return false;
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
