// parseHexColor: "#RRGGBB" or "#RRGGBBAA" to a colour with channels 0..1 (alpha 1 when absent),
// as content files, rich-text tags and colour tables write colours.
#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace eng {

std::optional<glm::vec4> parseHexColor(std::string_view text);

}  // namespace eng
