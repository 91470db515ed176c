#include "game/foundation/Gems.h"

#include <algorithm>
#include <limits>

#include "engine/store/Store.h"
#include "game/foundation/SaveKeys.h"

namespace game {

std::int32_t addGems(std::int32_t saved, std::int64_t amount) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Clamped first: an amount near the int64 ends cannot overflow the sum.
    const std::int64_t sum = static_cast<std::int64_t>(saved) + std::clamp(amount, low - high, high - low);
    return static_cast<std::int32_t>(std::clamp(sum, low, high));
}

std::int32_t addSavedGems(eng::Store& store, std::int64_t amount) {
    const std::int32_t gems = addGems(store.getInt(SaveKeys::Gem, 0), amount);
    store.setInt(SaveKeys::Gem, gems);
    return gems;
}

}  // namespace game
