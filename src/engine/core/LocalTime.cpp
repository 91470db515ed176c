// Local date and time <-> 100-ns ticks since 0001-01-01, on the proleptic Gregorian calendar.
#include "engine/core/LocalTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {

// Converts date fields, tick counts and text into one another, treating whole days and the time of
// day separately. The day count comes from daysFromCivil and its inverse civilFromDays, which
// share a year that begins on 1 March, so a leap day is the last day of its year. parseDateTime
// checks ranges before it returns, while ticksFromDateTime and formatDateTime take the fields as
// given.
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Days since 0001-01-01 of a civil date, counting in 400-year eras from 1 March of year 0.
std::int64_t daysFromCivil(int year, int month, int day) {
    // January and February belong to the year before: 2024-02-29 gets y 2023, mp 11 and doy 365.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to keep yoe within
    // 0..399: y -1 gives era -1 and yoe 399.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before month mp: 31 for April (mp 1), 61 for May (mp 2).
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    std::int64_t sinceMarch0 = era * 146097 + doe;
    return sinceMarch0 - 306;  // 0001-01-01 is day 306 after 0000-03-01
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day) {
    std::int64_t z = days + 306;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. On an era's last day, doe 146096, this is
    // 145999 / 365 = 399; without the final term it would reach 400.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::int64_t ticksFromDateTime(const DateTime& dt) {
    std::int64_t seconds = dt.hour * 3600 + dt.minute * 60 + dt.second;
    return daysFromCivil(dt.year, dt.month, dt.day) * kTicksPerDay + seconds * kTicksPerSecond + dt.tick;
}

DateTime dateTimeFromTicks(std::int64_t ticks) {
    // Rounds down for negative ticks too, so rest is never negative: tick -1 falls on day -1, one
    // tick before its end.
    std::int64_t days = ticks >= 0 ? ticks / kTicksPerDay : (ticks - kTicksPerDay + 1) / kTicksPerDay;
    std::int64_t rest = ticks - days * kTicksPerDay;
    DateTime dt;
    civilFromDays(days, dt.year, dt.month, dt.day);
    std::int64_t seconds = rest / kTicksPerSecond;
    dt.tick = static_cast<int>(rest % kTicksPerSecond);
    dt.hour = static_cast<int>(seconds / 3600);
    dt.minute = static_cast<int>(seconds / 60 % 60);
    dt.second = static_cast<int>(seconds % 60);
    return dt;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    // The length test comes first, because the fixed positions read after it need all 19
    // characters.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto number = [&](std::size_t at, std::size_t len, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    DateTime dt;
    if (!number(0, 4, dt.year) || !number(5, 2, dt.month) || !number(8, 2, dt.day) || !number(11, 2, dt.hour) ||
        !number(14, 2, dt.minute) || !number(17, 2, dt.second))
        return std::nullopt;
    // The month is checked before daysInMonth uses it as an array index.
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > daysInMonth(dt.year, dt.month) ||
        dt.hour > 23 || dt.minute > 59 || dt.second > 59)
        return std::nullopt;
    return dt;
}

std::string formatDateTime(const DateTime& dt) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour,
                  dt.minute, dt.second);
    return buffer;
}

std::int64_t localNowTicks() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
    auto sub = now - std::chrono::system_clock::from_time_t(secs);
    // The tm fields stop at whole seconds, so the fraction comes from the clock: 250 ms is
    // 250,000,000 ns, or 2,500,000 ticks.
    dt.tick = static_cast<int>(std::chrono::duration_cast<std::chrono::nanoseconds>(sub).count() / 100 %
                               kTicksPerSecond);
    return ticksFromDateTime(dt);
}

}  // namespace eng
