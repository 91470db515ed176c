// EventProperties: the extra fields the game may pass with a finished run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace game {

using PropertyValue = std::variant<bool, std::int64_t, double, std::string>;
using EventProperties = std::map<std::string, PropertyValue>;

}  // namespace game
