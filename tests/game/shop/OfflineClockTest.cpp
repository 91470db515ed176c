// The tick arithmetic of the time away: what no launch can reach with a real clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "game/shop/OfflineClock.h"

namespace {

using namespace game::offline;

// Calls the tick functions directly with values at the edges of 64 bits and of the hour and day.
// The span from elapsedTicks is what earnings turns into gems and formatSpan into text, so all
// three must cope with negative and extreme spans.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMinute = kTicksPerHour / 60;

TEST(OfflineClock, ASpanPastTheRangeIsNoSpan) {
    // The span is the first time minus the second. Here 0 - kMin would be one more than kMax, so
    // there is no result, while kMax - 0 still fits exactly.
    EXPECT_EQ(elapsedTicks(0, kMin), std::nullopt);
    EXPECT_EQ(elapsedTicks(kMin, 1), std::nullopt);
    EXPECT_EQ(elapsedTicks(kMax, 0), kMax);
    EXPECT_EQ(elapsedTicks(0, kMax), -kMax);
}

TEST(OfflineClock, EarningsCountWholeHoursUpToADayAndStayInTheGemRange) {
    struct Case {
        std::int64_t elapsed;
        std::int32_t rate, gems;
    };
    // Part hours are dropped before the rate applies: 5 h 59 min at 100 pays 5 * 100 = 500. The
    // cap is 24 hours, and a product above the 32-bit range stops at its maximum. A negative span
    // gives a negative amount and not 0, so a caller has to check the sign.
    const Case cases[] = {
        {5 * kTicksPerHour + 59 * kMinute, 100, 500}, {kTicksPerDay - kMinute, 100, 2300},
        {kTicksPerDay, 100, 2400},                    {kMax, 100, 2400},
        {59 * kMinute, 100, 0},                       {-3 * kTicksPerHour, 100, -300},
        {kTicksPerDay, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) EXPECT_EQ(earnings(c.elapsed, c.rate), c.gems) << c.elapsed;
}

TEST(OfflineClock, TheSpanReadsAsDaysHoursMinutesSeconds) {
    EXPECT_EQ(formatSpan(5 * kTicksPerHour + 59 * kMinute), "05:59:00");
    EXPECT_EQ(formatSpan(kTicksPerDay + 3 * kTicksPerHour + 1), "1.03:00:00.0000001");
    EXPECT_EQ(formatSpan(-kMinute), "-00:01:00");
    // kMin has no positive counterpart in 64 bits, so its digits cannot be had by simply negating
    // it.
    EXPECT_EQ(formatSpan(kMin), "-10675199.02:48:05.4775808");
}

// What the payout panel says: whole hours under a day, then whole days (a payout is shown only
// for 2 gems or more, so never for a clock set back).
TEST(OfflineClock, TheTimeAwayReadsInWholeHoursThenDays) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {5 * kTicksPerHour + 59 * kMinute, "you were away 5 h"}, {kTicksPerDay - kMinute, "you were away 23 h"},
        {kTicksPerDay + 3 * kTicksPerHour, "you were away 1 day"}, {6 * kTicksPerDay, "you were away 6 days"},
    };
    for (const auto& [elapsed, caption] : cases) EXPECT_EQ(awayCaption(elapsed), caption) << elapsed;
}

}  // namespace
