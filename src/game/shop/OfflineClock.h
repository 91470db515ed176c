// OfflineClock: the time the game was away, on 100-ns ticks of local time.
//
// The quit time comes back from the store as text that anything may have written, so it is read
// strictly, subtracted with a guard, and never turned into a calendar date: a tick count past
// the calendar's range must not wrap, throw or read past a table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::offline {

inline constexpr std::int64_t kTicksPerHour = 3600LL * 10'000'000LL;
inline constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

// Decimal digits only (no sign, space or other character), within the 64-bit range; else none.
std::optional<std::int64_t> parseTicks(std::string_view text);
// now - then; none when the difference would pass the 64-bit range.
std::optional<std::int64_t> elapsedTicks(std::int64_t now, std::int64_t then);
// A span of ticks as "[-][d.]hh:mm:ss[.fffffff]".
std::string formatSpan(std::int64_t ticks);
// Whole days away, truncated towards zero.
std::int64_t wholeDays(std::int64_t elapsed);
// The gems earned away: whole hours (truncated towards zero) x the hourly rate; a day or more pays
// exactly one day. Kept inside the 32-bit range; 0 or less when the clock went back.
std::int32_t earnings(std::int64_t elapsed, std::int32_t coinsPerHour);
// How long the game was away, as the payout panel tells it: "you were away 5 h", whole hours,
// or "you were away 2 days" from a day on (a day or more pays one day).
std::string awayCaption(std::int64_t elapsed);

}  // namespace game::offline
