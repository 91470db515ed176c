// Offline earnings through pairs of launches on one data folder: the first quits from a level at
// a set time, the second starts later and is offered the hours away at the saved rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "ProgressionFixture.h"
#include "engine/core/LocalTime.h"
#include "game/shop/OfflineClock.h"

namespace {

using namespace progresstest;

constexpr int kRate100 = 1;  // the HUD's table: level 1 earns 100 an hour

std::int64_t ticksAt(const std::string& dateTime) { return eng::ticksFromDateTime(*eng::parseDateTime(dateTime)); }

// What the player saw of the payout panel. The defaults read as no offer, so a run that never
// reaches the watched frame cannot pass for one that made an offer.
struct Offer {
    bool shown = false;
    std::string text;
};

// Watches the payout panel at frame 10.
void watchOffer(FlowRun& run, Offer& offer) {
    // The callback keeps references and fires inside run.run(), so the offer must live until that
    // returns. Frame 10 comes before the collect click that the tests send at frame 20, which
    // closes the panel.
    run.everyFrame([&run, &offer](eng::Engine&, long long frame) {
        if (frame != 10) return;
        auto& earning = component<game::OfflineEarning>(run);
        offer = {shown(earning.panelOfflineEarning), earning.collectText->text()};
    });
}

TEST(OfflineEarning, TheQuitIsRecordedInLocalTicks) {
    FlowRun run("HLevel3", 10);
    run.now("2027-01-01T10:00:00");
    run.run();
    const auto ticks = game::offline::parseTicks(run.store().getString("LastShutdownTime"));
    ASSERT_TRUE(ticks);
    // The window of one second leaves room for the clock to move during the ten frames of the run.
    EXPECT_GE(*ticks, ticksAt("2027-01-01T10:00:00"));
    EXPECT_LT(*ticks, ticksAt("2027-01-01T10:00:01"));
    EXPECT_EQ(run.store().getInt("TimeToCheck", 0), 1);
    // The flag must be the last store write of the quit. Were it written before the time, a stop
    // between the two would leave a set flag beside an older time.
    EXPECT_EQ(run.trace("store").back()["key"], "TimeToCheck");
}

TEST(OfflineEarning, TheNextLaunchPaysTheWholeHoursAwayUpToADay) {
    struct Case {
        const char* relaunch;
        int paid;  // 0: no panel
    };
    // Only whole hours count: 10:00 to 15:59 is 5 hours, so 5 * 100 = 500. The relaunch at 13:00
    // the next day is 27 hours later but pays 24 * 100 = 2400.
    const Case cases[] = {
        {"2027-01-01T15:59:00", 500},  // 5 h 59 min
        {"2027-01-01T23:59:00", 1300}, {"2027-01-02T09:59:00", 2300},  // 13 h 59 min, 23 h 59 min
        {"2027-01-02T13:00:00", 2400}, {"2027-01-07T10:00:00", 2400},  // a day or more pays one day
        {"2027-01-01T10:59:00", 0},    {"2027-01-01T09:00:00", 0},     // 59 min; the clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relaunch);
        FlowRun first("HLevel3", 10);
        first.saved("OfflineEarning", kRate100);
        first.saved("Gem", 40);
        first.now("2027-01-01T10:00:00");
        first.run();

        FlowRun second("HLevel3", 30);
        second.after(first);
        second.now(c.relaunch);
        // The click is sent in the unpaid cases too, where the panel is hidden; the gems must then
        // stay at 40.
        second.input("20 click collectButton");
        Offer offer;
        watchOffer(second, offer);
        second.run();
        EXPECT_EQ(offer.shown, c.paid > 0);
        if (c.paid > 0) {
            EXPECT_EQ(offer.text, std::to_string(c.paid));
        }
        // The default of -1 tells a missing entry from a saved 0. For the first case the sum is 40
        // + 500 = 540.
        EXPECT_EQ(second.store().getInt("Gem", -1), 40 + c.paid);
        EXPECT_EQ(hud(second).GemText->text(), std::to_string(40 + c.paid));
        EXPECT_FALSE(shown(component<game::OfflineEarning>(second).panelOfflineEarning));
        // The first write is checked, not the final value, because the quit of this second launch
        // sets the flag to 1 again.
        EXPECT_EQ(second.storeWrites("TimeToCheck").front()["value"], 0);
        EXPECT_TRUE(second.logged("------Get time-------"));
    }
}

TEST(OfflineEarning, OnlyTheFirstLevelSceneOfALaunchPays) {
    FlowRun first("HLevel3", 10);
    first.saved("OfflineEarning", kRate100);
    first.now("2027-01-01T10:00:00");
    first.run();

    FlowRun second("HLevel3", 60);
    second.after(first);
    second.now("2027-01-01T15:59:00");
    second.input("20 click collectButton");
    // A second click on the collected offer must pay nothing: the total at the end is 500, not
    // 1000.
    second.input("22 click collectButton");
    second.input("25 click restartButton");
    // Starts as true, so the test fails if the callback never gets to look at frame 40, by which
    // time the restart at frame 25 has loaded the level again.
    bool offeredAgain = true;
    second.everyFrame([&](eng::Engine&, long long frame) {
        if (frame == 40) offeredAgain = shown(component<game::OfflineEarning>(second).panelOfflineEarning);
    });
    second.run();
    EXPECT_EQ(second.scenes(), (std::vector<std::string>{"HLevel3", "HLevel3"}));
    EXPECT_FALSE(offeredAgain);
    EXPECT_EQ(second.store().getInt("Gem", -1), 500);
}

// The quit record stays until the offer is collected, so a crash before the collect offers it
// again; leaving the scene without collecting lets it go, as collecting would.
TEST(OfflineEarning, AnOfferLeftUncollectedIsClearedWhenItsSceneEnds) {
    FlowRun run("HLevel3", 60);
    run.saved("OfflineEarning", kRate100);
    // The flag and the time are saved by hand, standing for an earlier quit, so one run is enough.
    run.saved("TimeToCheck", 1);
    run.savedString("LastShutdownTime", std::to_string(ticksAt("2027-01-01T10:00:00")));
    run.now("2027-01-01T15:59:00");
    run.input("25 click restartButton");
    Offer offer;
    bool offeredAgain = true;
    int timeToCheckWhileOffered = -1;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        if (frame == 10) {
            offer = {shown(component<game::OfflineEarning>(run).panelOfflineEarning), ""};
            // Read from the live store while the panel is up: showing the offer must not clear the
            // record yet.
            timeToCheckWhileOffered = engine.find<eng::Store>()->getInt("TimeToCheck", -1);
        }
        if (frame == 40) offeredAgain = shown(component<game::OfflineEarning>(run).panelOfflineEarning);
    });
    run.run();
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"HLevel3", "HLevel3"}));
    EXPECT_TRUE(offer.shown);
    EXPECT_EQ(timeToCheckWhileOffered, 1);
    EXPECT_FALSE(offeredAgain);
    // No write to the gems at all, so the offer was dropped and not quietly paid.
    EXPECT_TRUE(run.storeWrites("Gem").empty());
    ASSERT_FALSE(run.storeWrites("TimeToCheck").empty());
    EXPECT_EQ(run.storeWrites("TimeToCheck").front()["value"], 0);
    // The restart click comes at frame 25; an earlier write would mean that the record was cleared
    // by showing the offer and not by leaving the scene.
    EXPECT_GE(run.storeWrites("TimeToCheck").front()["frame"].get<long long>(), 25);
}

TEST(OfflineEarning, AQuitRecordThatIsNoTickCountPaysNothingAndIsCleared) {
    // Anything may have written the entry: only plain decimal digits within 64 bits are a time.
    // A time past every calendar (the largest count) is read as ticks, never as a date.
    const char* records[] = {"", "soon", "639343944000000000x", " 639343944000000000", "+639343944000000000",
                             "-1", "99999999999999999999", "-9223372036854775808", "9223372036854775807"};
    for (const char* record : records) {
        SCOPED_TRACE(record);
        FlowRun run("HLevel3", 30);
        run.saved("OfflineEarning", kRate100);
        // The flag has to be set, as after a real quit, so that the record beside it counts as one
        // to check.
        run.saved("TimeToCheck", 1);
        run.savedString("LastShutdownTime", record);
        run.now("2027-01-01T15:59:00");
        Offer offer;
        watchOffer(run, offer);
        run.run();
        // A record that cannot be read must not end the run with an error. The largest count can
        // be read, but it lies after the launch time, so the span is negative and pays nothing.
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(offer.shown);
        EXPECT_EQ(run.store().getInt("Gem", 0), 0);
        EXPECT_EQ(run.storeWrites("TimeToCheck").front()["value"], 0);
    }
}

TEST(OfflineEarning, ACollectNearTheTopOfTheGemRangeStaysThere) {
    FlowRun run("HLevel3", 30);
    run.saved("OfflineEarning", kRate100);
    // A full day at 100 an hour offers 2400 gems with room for only 1000. The sum must stop at the
    // largest 32-bit value, since a plain addition would overflow.
    run.saved("Gem", std::numeric_limits<std::int32_t>::max() - 1000);
    run.saved("TimeToCheck", 1);
    run.savedString("LastShutdownTime", std::to_string(ticksAt("2027-01-01T00:00:00")));
    run.now("2027-01-02T00:00:00");
    run.input("20 click collectButton");
    run.run();
    EXPECT_EQ(run.store().getInt("Gem", 0), std::numeric_limits<std::int32_t>::max());
}

TEST(OfflineEarning, TheRateIsBoughtWithGemsOrAVideoAndPaysFromTheNextScene) {
    struct Case {
        const char* name;
        int level, gems;
        app::AdMode ads;
        const char* click;
        int levelAfter, gemsAfter;
        const char* price;
        int rate;  // this scene's, whatever was bought
    };
    // Rates 25, 100, 200, 350, 550, 800: level 4 is the top.
    const Case cases[] = {
        {"enough gems", 1, 500, app::AdMode::None, "OfflineUpgradeBuy", 2, 300, "350", 100},
        {"short, a watched video", 1, 50, app::AdMode::Watch, "OfflineUpgradeVideo", 2, 50, "350", 100},
        {"the last level", 3, 1000, app::AdMode::None, "OfflineUpgradeBuy", 4, 450, "Max", 350},
        {"the last row, from a save", 5, 100000, app::AdMode::None, "OfflineUpgradeBuy", 5, 100000, "Max", 800},
        {"a saved level past the table", 99, 100000, app::AdMode::None, "OfflineUpgradeBuy", 99, 100000, "Max", 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run is long, 720 frames, so that the watched video can end and its reward arrive
        // before the checks.
        FlowRun run("HLevel3", 60 * 12);
        run.options.ads = c.ads;
        run.saved("OfflineEarning", c.level);
        run.saved("Gem", c.gems);
        run.input(std::string("10 click ") + c.click);
        run.run();
        auto& earning = component<game::OfflineEarning>(run);
        // A saved level past the table stays as it was saved: 99 is not written back as a lower
        // one, though it earns the last rate, 800.
        EXPECT_EQ(run.store().getInt("OfflineEarning", -1), c.levelAfter);
        // In the rows that buy with gems, the price is the rate of the level bought: 500 - 200 =
        // 300 for level 2, and 1000 - 550 = 450 for level 4. The video raises the level and leaves
        // the 50 gems alone.
        EXPECT_EQ(run.store().getInt("Gem", -1), c.gemsAfter);
        EXPECT_EQ(earning.priceText->text(), c.price);
        // The scene keeps the rate it began with: after buying level 2 it still reports 100, not
        // 200.
        EXPECT_EQ(earning.rate(), c.rate);
        EXPECT_EQ(hud(run).GemText->text(), std::to_string(c.gemsAfter));
    }
}

}  // namespace
