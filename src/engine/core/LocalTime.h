// Local date and time as a 64-bit count of 100-nanosecond ticks since 0001-01-01 00:00.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int tick = 0;  // 100-ns ticks within the second, 0..9,999,999
};

constexpr std::int64_t kTicksPerSecond = 10'000'000;

std::int64_t ticksFromDateTime(const DateTime& dt);
DateTime dateTimeFromTicks(std::int64_t ticks);
// "YYYY-MM-DDTHH:MM:SS"; nothing when the text is not a valid date and time.
std::optional<DateTime> parseDateTime(std::string_view text);
std::string formatDateTime(const DateTime& dt);
// The machine's local date and time now.
std::int64_t localNowTicks();

}  // namespace eng
