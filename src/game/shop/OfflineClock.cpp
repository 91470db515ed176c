/*
 * Turns a stored tick text and the present tick count into a span, then into gems and captions.
 * parseTicks and elapsedTicks come first and answer bad input with an empty optional; the other
 * functions depend on the span alone and accept negative ones.
 */
#include "game/shop/OfflineClock.h"

#include <charconv>
#include <cstdio>

#include "game/foundation/Gems.h"

namespace game::offline {

std::optional<std::int64_t> parseTicks(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars would take a leading minus, so the characters are checked beforehand: "-5" and
    // "12a" both give none.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still be too large: 9223372036854775808 passes the loop and is turned down
    // here as out of range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> elapsedTicks(std::int64_t now, std::int64_t then) {
    std::int64_t span = 0;
    if (__builtin_sub_overflow(now, then, &span)) return std::nullopt;
    return span;
}

std::string formatSpan(std::int64_t ticks) {
    // The magnitude as unsigned: the most negative span has no positive twin.
    const std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t perSecond = 10'000'000;
    // Example: 937,845,000,000 ticks are 93,784 seconds and a fraction of 5,000,000, which prints
    // as "1.02:03:04.5000000".
    const std::uint64_t seconds = magnitude / perSecond;
    const auto fraction = static_cast<unsigned long long>(magnitude % perSecond);
    const auto days = static_cast<unsigned long long>(seconds / 86400);
    const auto hours = static_cast<unsigned>(seconds / 3600 % 24);
    const auto minutes = static_cast<unsigned>(seconds / 60 % 60);
    const auto secs = static_cast<unsigned>(seconds % 60);
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%s", ticks < 0 ? "-" : "");
    if (days > 0) n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), "%llu.", days);
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), "%02u:%02u:%02u", hours, minutes, secs);
    if (fraction > 0) std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), ".%07llu", fraction);
    return buffer;
}

std::int64_t wholeDays(std::int64_t elapsed) { return elapsed / kTicksPerDay; }

std::int32_t earnings(std::int64_t elapsed, std::int32_t coinsPerHour) {
    // At 25 an hour, three days pay 25 x 24 = 600, the same as one day, while 5 h 50 min pays 5 x
    // 25 = 125.
    if (wholeDays(elapsed) >= 1) return gemProduct(coinsPerHour, 24);
    // Less than a day: -23..23 whole hours.
    return gemProduct(static_cast<std::int32_t>(elapsed / kTicksPerHour), coinsPerHour);
}

std::string awayCaption(std::int64_t elapsed) {
    const std::int64_t days = wholeDays(elapsed);
    if (days >= 1) return "you were away " + std::to_string(days) + (days == 1 ? " day" : " days");
    return "you were away " + std::to_string(elapsed / kTicksPerHour) + " h";
}

}  // namespace game::offline
