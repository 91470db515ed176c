// GemMath: arithmetic on gem counts. A gem count is a 32-bit signed entry of the store, so a sum
// or a product that would pass that range stays at its end instead of wrapping round (a player
// near the top who collects more would otherwise go deep into debt).
#pragma once

#include <cstdint>

namespace game {

// a + b, kept inside the 32-bit range.
std::int32_t gemSum(std::int64_t a, std::int64_t b);
// a x b, kept inside the 32-bit range.
std::int32_t gemProduct(std::int32_t a, std::int32_t b);

}  // namespace game
