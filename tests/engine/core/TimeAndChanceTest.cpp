/*
 * Checks the random number source for its bounds and repeatability, and the date functions for
 * conversion to and from ticks and for strict parsing.
 */
#include <gtest/gtest.h>

#include "engine/core/LocalTime.h"
#include "engine/core/Random.h"

namespace eng {
namespace {

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundAndFloatsIncludeBoth) {
    // A fixed seed makes the counts below the same in each run.
    Random r(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    // An even spread gives about 1000 of each value in 3000 draws, so 800 leaves ample room.
    for (int n : seen) EXPECT_GT(n, 800);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(-3, -2), -3);
    for (int i = 0; i < 1000; ++i) {
        float f = r.range(0.9f, 1.1f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.1f);
    }
}

TEST(RandomTest, SameSeedSameNumbers) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // One difference in 100 draws is enough, as two seeds may agree on single numbers by
        // chance.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(LocalTimeTest, TicksMatchKnownDates) {
    struct Case {
        DateTime dt;
        std::int64_t ticks;
    };
    // Ticks count from the first day of year 1. One day is 864,000,000,000 ticks, or 10,000,000 a
    // second.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0, 0}, 864'000'000'000},
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
        {{2000, 2, 29, 12, 30, 15, 5}, 630'874'242'150'000'005},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticksFromDateTime(c.dt), c.ticks) << formatDateTime(c.dt);
        DateTime back = dateTimeFromTicks(c.ticks);
        EXPECT_EQ(formatDateTime(back), formatDateTime(c.dt));
        // The formatted text stops at whole seconds, so the remaining ticks are compared on their
        // own.
        EXPECT_EQ(back.tick, c.dt.tick);
    }
}

TEST(LocalTimeTest, ParsesOnlyValidDateTimes) {
    ASSERT_TRUE(parseDateTime("2026-12-23T10:09:34"));
    EXPECT_EQ(formatDateTime(*parseDateTime("2024-02-29T23:59:59")), "2024-02-29T23:59:59");
    // 2023 is no leap year, so its 29 February is refused, while that of 2024 passes above.
    for (const char* bad : {"2023-02-29T00:00:00", "2026-13-01T00:00:00", "2026-12-23 10:09:34", "2026-12-23T24:00:00",
                            "", "yesterday", "2026-1-1T1:1:1"})
        EXPECT_FALSE(parseDateTime(bad)) << bad;
}

}  // namespace
}  // namespace eng
