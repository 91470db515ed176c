// Gems: the gem count as the saved entry "Gem" holds it, a 32-bit signed integer. A sum or a
// product that would pass that range stays at its end instead of wrapping round (a player near
// the top who collects more would otherwise go deep into debt).
#pragma once

#include <cstdint>

#include "engine/store/Store.h"

namespace game {

// a + b, kept inside the 32-bit range.
std::int32_t gemSum(std::int64_t a, std::int64_t b);
// a x b, kept inside the 32-bit range.
std::int32_t gemProduct(std::int32_t a, std::int32_t b);

// "Gem" as saved: 0 when absent or when there is no store.
std::int32_t savedGems(const eng::Store* store);

// "Gem" (absent: 0) read, the amount added and written back at once; returns the new count.
std::int32_t addSavedGems(eng::Store& store, std::int64_t amount);
// The same, as one write of a change to several entries.
std::int32_t addSavedGems(eng::Store::Batch& batch, std::int64_t amount);

}  // namespace game
