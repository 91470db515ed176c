// Gems: the gem count as the saved entry "Gem" holds it, a 32-bit signed integer.
#pragma once

#include <cstdint>

namespace eng {
class Store;
}

namespace game {

// A count that would pass the 32-bit range stays at its end instead of wrapping round.
std::int32_t addGems(std::int32_t saved, std::int64_t amount);

// "Gem" (absent: 0) read, the amount added and written back at once; returns the new count.
std::int32_t addSavedGems(eng::Store& store, std::int64_t amount);

}  // namespace game
