/*
 * Adds and multiplies in 64 bits, then clamps the result to the 32-bit range.
 */
#include "game/foundation/GemMath.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t gemSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Only operands of the same sign can overflow 64 bits, so the sign of b alone tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<std::int32_t>::max()
                                                          : std::numeric_limits<std::int32_t>::min();
    return saturated(sum);
}

std::int32_t gemProduct(std::int32_t a, std::int32_t b) {
    // Widened before multiplying: 100000 x 100000 is 10000000000, which then clamps to 2147483647.
    return saturated(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

}  // namespace game
