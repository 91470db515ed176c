/*
 * Adds to and multiplies gem counts in 64 bits and narrows through one clamp, so the count that
 * addSavedGems returns is the one it has just written.
 */
#include "game/foundation/Gems.h"

#include <algorithm>
#include <limits>

#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

namespace {

std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t savedGems(const eng::Store* store) { return store ? store->getInt(SaveKeys::Gem, 0) : 0; }

std::int32_t gemSum(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // Two 64-bit inputs can overflow even the wide sum. That takes operands of the same sign, so
    // the sign of b alone tells which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<std::int32_t>::max()
                                                          : std::numeric_limits<std::int32_t>::min();
    return saturated(sum);
}

std::int32_t gemProduct(std::int32_t a, std::int32_t b) {
    // Widening comes before the multiplication: 100000 x 100000 is 10000000000, which fits 64 bits
    // and then clamps to 2147483647.
    return saturated(static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b));
}

std::int32_t addSavedGems(eng::Store& store, std::int64_t amount) {
    const std::int32_t gems = gemSum(store.getInt(SaveKeys::Gem, 0), amount);
    store.setInt(SaveKeys::Gem, gems);
    return gems;
}

std::int32_t addSavedGems(eng::Store::Batch& batch, std::int64_t amount) {
    const std::int32_t gems = gemSum(batch.getInt(SaveKeys::Gem, 0), amount);
    batch.setInt(SaveKeys::Gem, gems);
    return gems;
}

}  // namespace game
