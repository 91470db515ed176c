/*
 * Gathers digits from left to right across any gaps, so "a1b2" gives 12.
 */
#include "game/foundation/NumberInName.h"

#include <limits>

namespace game {

std::optional<int> numberInName(std::string_view name) {
    long long value = 0;
    bool anyDigit = false;
    for (char c : name) {
        if (c < '0' || c > '9') continue;
        anyDigit = true;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the long long itself cannot overflow however long the name
        // is.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (!anyDigit) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace game
