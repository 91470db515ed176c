// The built-in player on the progression screens: it answers the skin offer as the seed says and
// goes on either way, and collects offline earnings before it starts the run.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/LocalTime.h"
#include "game/levelflow/FlowFixture.h"

namespace {

using flowtest::FlowRun;

// HLevel3 played by the built-in player in the offer's cohort.
void autoplayTheOffer(FlowRun& run, std::uint64_t seed, app::AdMode ads) {
    run.options.seed = seed;
    run.options.autoplay = true;
    run.options.ads = ads;
    run.cohort("KeepItOrlose");
}

bool reached(const FlowRun& run, const std::string& scene) {
    for (const auto& name : run.scenes())
        if (name == scene) return true;
    return false;
}

TEST(ProgressionPress, TheSkinOfferIsKeptOrDeclinedBySeedAndTheLoopGoesOn) {
    std::set<bool> answers;
    for (std::uint64_t seed = 1; seed <= 12 && answers.size() < 2; ++seed) {
        SCOPED_TRACE(seed);
        FlowRun run("HLevel3", 60 * 20);
        autoplayTheOffer(run, seed, app::AdMode::Watch);
        for (int skin = 1; skin < 8; ++skin) run.saved("isUnlockedNail" + std::to_string(skin), 1);
        run.run();
        const bool kept = run.store().getInt("isUnlockedNail8", 0) == 1;
        EXPECT_EQ(run.store().getInt("selectedSkin", 0), kept ? 8 : 0);
        EXPECT_TRUE(reached(run, "HLevel4"));
        answers.insert(kept);
    }
    EXPECT_EQ(answers.size(), 2u) << "some seeds keep the skin, others decline it";
}

// A seed that keeps the skin, with a video closed early: the offer is declined after it.
TEST(ProgressionPress, AVideoThatDoesNotPayEndsInADecline) {
    bool triedToKeep = false;
    for (std::uint64_t seed = 1; seed <= 12 && !triedToKeep; ++seed) {
        SCOPED_TRACE(seed);
        FlowRun run("HLevel3", 60 * 20);
        autoplayTheOffer(run, seed, app::AdMode::Abort);
        run.run();
        for (const auto& e : run.trace("ad")) triedToKeep = triedToKeep || e["kind"] == "rewarded";
        EXPECT_EQ(run.store().getInt("selectedSkin", 0), 0);
        EXPECT_TRUE(reached(run, "HLevel4"));
    }
    EXPECT_TRUE(triedToKeep);
}

TEST(ProgressionPress, OfflineEarningsAreCollectedBeforeTheRun) {
    FlowRun run("HLevel3", 60 * 25);
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    run.saved("OfflineEarning", 1);
    run.saved("TimeToCheck", 1);
    run.savedString("LastShutdownTime", std::to_string(eng::ticksFromDateTime(*eng::parseDateTime("2027-01-01T10:00:00"))));
    run.now("2027-01-01T15:59:00");
    run.run();
    const auto gems = run.storeWrites("Gem");
    ASSERT_FALSE(gems.empty());
    EXPECT_EQ(gems.front()["value"], 500);
    EXPECT_TRUE(reached(run, "HLevel4"));
}

}  // namespace
