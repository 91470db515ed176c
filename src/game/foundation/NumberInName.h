// NumberInName: the decimal number formed by the digits of a name, every other character dropped.
//
// Scene numbers come from scene names ("HLevel12" -> 12), multipliers from reward labels
// ("3X" -> 3), skin and balloon indices from object names. A name without digits, or with more
// digits than an int holds, has no number: callers stop there instead of guessing.
#pragma once

#include <optional>
#include <string_view>

namespace game {

std::optional<int> numberInName(std::string_view name);

}  // namespace game
