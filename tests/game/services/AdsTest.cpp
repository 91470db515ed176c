// Interstitials and rewarded videos through the services, under each headless ad mode.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "ServicesTestSupport.h"
#include "game/services/AdProvider.h"
#include "game/services/ServiceKeys.h"

namespace {

using game::HeadlessAdMode;
using servicestest::Launch;
using servicestest::ScratchDir;

// Requests ads from the services on a clock the tests control, and checks when each callback
// fires, how often, and whether the ad covers the host. A test assigns host.now to place a request
// at a chosen moment and calls advance to let an ad play out. A refused request runs its callback
// before returning and leaves the host uncovered; an accepted one covers the host and holds its
// callback until the ad ends. That is why the checks pair a counter or result list with
// host.covering. The scratch directory holds the store, through which a later Launch learns what
// an earlier one has shown.
struct AdsTest : ::testing::Test {
    ScratchDir dir;
};

TEST_F(AdsTest, NoneModeEndsEveryRequestBeforeReturning) {
    Launch launch(dir.path(), HeadlessAdMode::None);
    auto& s = *launch.services;
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    // Well past the 30 s wait of a fresh install, so the refusals below come from the mode and not
    // from pacing.
    launch.host.now = 100.0;
    EXPECT_FALSE(s.IsRewardedVideoAvailable());

    int interstitials = 0;
    std::vector<bool> rewards;
    for (int i = 0; i < 3; ++i) {
        s.ShowInterstitial([&] { ++interstitials; }, false, std::nullopt);
        // Checked straight after each request, since a count taken only at the end would also
        // accept a callback that came late.
        EXPECT_EQ(interstitials, i + 1);
        s.ShowRewardedVideo([&](bool r) { rewards.push_back(r); }, std::nullopt);
        EXPECT_EQ(rewards.size(), static_cast<std::size_t>(i + 1));
    }
    launch.advance(20.0);
    EXPECT_EQ(interstitials, 3);
    EXPECT_EQ(rewards, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(launch.host.covering);
    // The key must be absent, not merely zero: a request that showed nothing leaves no mark in the
    // store.
    EXPECT_FALSE(launch.store->hasKey(game::keys::kEverShownInterstitial));
    for (const auto& t : launch.host.adTraces("rewarded")) {
        EXPECT_EQ(t["shown"], false);
        EXPECT_EQ(t["result"], false);
    }
}

TEST_F(AdsTest, WatchedInterstitialPausesThenCompletesOnceAndIsStored) {
    Launch launch(dir.path(), HeadlessAdMode::Watch);
    auto& s = *launch.services;
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);

    int done = 0;
    launch.host.now = 29.0;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    EXPECT_EQ(done, 1) << "refused in the first 30 s of a fresh install";

    // The wait is inclusive: 29.0 was refused and exactly 30.0 is accepted. The counter stays at 1
    // because the ad is now up and its callback is still pending.
    launch.host.now = 30.0;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(launch.host.covering);
    EXPECT_TRUE(s.isAdCovering());
    // 4.9 s and then 0.2 s more fall on either side of the five seconds a watched interstitial
    // lasts.
    launch.advance(4.9);
    EXPECT_EQ(done, 1);
    launch.advance(0.2);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(launch.host.covering);
    EXPECT_EQ(launch.store->getInt(game::keys::kEverShownInterstitial), 1);
    // Time running on after the close must not complete the request a second time.
    launch.advance(10.0);
    EXPECT_EQ(done, 2);

    const auto shown = launch.host.adTraces("interstitial");
    // The refused request is traced as well, so the two entries follow the order of the two
    // requests.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["shown"], false);
    EXPECT_EQ(shown[1]["shown"], true);
}

TEST_F(AdsTest, AfterOneInterstitialRefusedUntilThirtySecondsOrThreeGames) {
    Launch launch(dir.path(), HeadlessAdMode::Watch);
    auto& s = *launch.services;
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    launch.host.now = 30.0;
    int done = 0;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    // Long enough for the five second ad to end, yet far short of 30 s, so the time limit stays
    // closed for the rest of the test.
    launch.advance(6.0);
    ASSERT_EQ(done, 1);

    // Refused: at once.
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(launch.host.covering);

    // Two finish reports for one level count two games.
    s.OnGameFinished(true, 0.0f, "4", std::nullopt);
    s.OnGameFinished(true, 0.0f, "4", std::nullopt);
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    // Two games are still too few, so this request completes at once and takes the count from 2 to
    // 3.
    EXPECT_EQ(done, 3);
    s.OnGameFinished(true, 0.0f, "5", std::nullopt);
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    // The third game opens the way although the clock has not moved since the last refusal. The
    // count holds at 3 until the ad has run.
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(launch.host.covering);
    launch.advance(6.0);
    EXPECT_EQ(done, 4);
}

TEST_F(AdsTest, EverShownFlagSurvivesARestart) {
    {
        // The inner scope destroys this launch before the next one opens the same directory, as a
        // restart would.
        Launch first(dir.path(), HeadlessAdMode::Watch);
        first.services->SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
        first.host.now = 31.0;
        first.services->ShowInterstitial([] {}, false, std::nullopt);
        first.advance(6.0);
    }
    Launch second(dir.path(), HeadlessAdMode::Watch);
    auto& s = *second.services;
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    EXPECT_TRUE(s.pacing().everShown());
    // With the flag stored, the ordinary limits apply instead of the fresh install's wait. Three
    // games meet the games limit, so the early clock time does not matter.
    for (int i = 0; i < 3; ++i) s.OnGameFinished(true, 0.0f, "1", std::nullopt);
    second.host.now = 6.0;  // before the 30 s a fresh install would need
    int done = 0;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    EXPECT_TRUE(second.host.covering);
    second.advance(6.0);
    EXPECT_EQ(done, 1);
}

struct RewardedCase {
    HeadlessAdMode mode;
    // Every report expected, in order, so a single entry also demands that the callback runs just
    // once.
    std::vector<bool> results;
    double endsAfter;  // seconds from the request to the result
};

class RewardedModes : public ::testing::TestWithParam<RewardedCase> {
protected:
    ScratchDir dir;
};

TEST_P(RewardedModes, ReportsOnceAfterTheAdAndHoldsOffInterstitials) {
    const auto& c = GetParam();
    Launch launch(dir.path(), c.mode);
    auto& s = *launch.services;
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    launch.host.now = 100.0;
    ASSERT_TRUE(s.IsRewardedVideoAvailable());

    std::vector<bool> results;
    s.ShowRewardedVideo([&](bool r) { results.push_back(r); }, std::nullopt);
    EXPECT_TRUE(results.empty()) << "nothing before the ad has run";
    EXPECT_TRUE(launch.host.covering);
    EXPECT_FALSE(s.IsRewardedVideoAvailable()) << "one ad at a time";
    // Checks 0.1 s before the expected end and, after the next step, 0.1 s past it: 9.9 and 10.1 s
    // for Watch, 0.9 and 1.1 s for Abort.
    launch.advance(c.endsAfter - 0.1);
    EXPECT_TRUE(results.empty());
    launch.advance(0.2);
    EXPECT_EQ(results, c.results);
    EXPECT_FALSE(launch.host.covering);
    // Brings the total to 30.1 s after the request in either mode, leaving ample time for a stray
    // second report.
    launch.advance(30.0 - c.endsAfter);
    EXPECT_EQ(results, c.results) << "closing afterwards does not report again";
    const auto traced = launch.host.adTraces("rewarded");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["shown"], true);
    EXPECT_EQ(traced[0]["result"], c.results[0]);
}

TEST_P(RewardedModes, NoInterstitialWithinFiveSecondsOfTheResult) {
    const auto& c = GetParam();
    Launch launch(dir.path(), c.mode);
    auto& s = *launch.services;
    // The flag and the three finished games clear the other limits, so the refusal below can only
    // come from the gap after the rewarded video.
    launch.store->setInt(game::keys::kEverShownInterstitial, 1);
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    for (int i = 0; i < 3; ++i) s.OnGameFinished(true, 0.0f, "1", std::nullopt);
    launch.host.now = 100.0;

    double resultAt = -1.0;
    s.ShowRewardedVideo([&](bool) { resultAt = launch.host.now; }, std::nullopt);
    launch.advance(c.endsAfter + 0.1);
    ASSERT_GT(resultAt, 0.0);

    int done = 0;
    // Counted from the time noted in the callback, not from the request, because the gap starts at
    // the result. 4.9 s is refused and exactly 5.0 s is accepted.
    launch.host.now = resultAt + 4.9;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(launch.host.covering);
    launch.host.now = resultAt + 5.0;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    // Still 1: this request was accepted, so its callback waits for the ad to end.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(launch.host.covering);
}

// None has no place here, as it never has a rewarded video available and the first assertion would
// stop the test.
INSTANTIATE_TEST_SUITE_P(Modes, RewardedModes,
                         ::testing::Values(RewardedCase{HeadlessAdMode::Watch, {true}, 10.0},
                                           RewardedCase{HeadlessAdMode::Abort, {false}, 1.0}),
                         [](const ::testing::TestParamInfo<RewardedCase>& param) {
                             // Whatever is not Watch is named Abort. Test names within a suite
                             // must be unique, so a further mode needs a name of its own.
                             return std::string(param.param.mode == HeadlessAdMode::Watch ? "Watch" : "Abort");
                         });

// An ad network's video may report the reward and close much later (the viewer stays on its end
// card), or fail part way. This one reports at set times on the application clock.
class TimedAdProvider final : public game::AdProvider {
public:
    // `closeAt` none: the video is loaded but will not start.
    TimedAdProvider(std::optional<double> rewardAt, std::optional<double> closeAt, bool fails)
        : rewardAt_(rewardAt), closeAt_(closeAt), fails_(fails) {}
    // Ready even when no close time is set, so that the request gets as far as show and is turned
    // down there.
    bool isReady(game::AdKind) const override { return !showing_; }
    bool show(game::AdKind kind, game::AdListener listener) override {
        // Returns before the listener is stored, so neither of its callbacks will come and the
        // services must report the result themselves. Interstitials are let through, which the
        // later part of the same test needs.
        if (kind == game::AdKind::Rewarded && !closeAt_) return false;
        listener_ = std::move(listener);
        showing_ = true;
        return true;
    }
    bool isShowing() const override { return showing_; }
    // Reward and close are separate events. With a reward at 100 and a close at 120, onRewarded
    // runs at the first update from 100 on, the ad stays up through the updates in between, and
    // onClosed follows at the first one from 120 on.
    void update(double now) override {
        if (!showing_) return;
        if (rewardAt_ && now >= *rewardAt_) {
            // Cleared before the call, so that later updates, with the ad still up, do not reward
            // again.
            rewardAt_.reset();
            listener_.onRewarded();
        }
        // Without a close time this does not hold the ad open: an interstitial shown in that case
        // closes at its first update.
        if (closeAt_ && now < *closeAt_) return;
        showing_ = false;
        // The state is cleared and the listener moved out before onClosed runs, because that
        // callback may ask for another ad. show can then store a new listener without it being
        // overwritten here or the running one being replaced.
        game::AdListener done = std::exchange(listener_, {});
        done.onClosed(fails_);
    }

private:
    std::optional<double> rewardAt_;
    std::optional<double> closeAt_;
    bool fails_;
    bool showing_ = false;
    game::AdListener listener_;
};

// Times are absolute on the host clock, and the video is requested at 99.0. The test turns
// refusedAt and allowedAt into distances from resultAt before using them.
struct ReportCase {
    const char* name;
    std::optional<double> rewardAt;
    std::optional<double> closeAt;
    bool fails;
    bool result;
    double resultAt;
    std::optional<double> refusedAt;  // an interstitial asked for then is refused
    double allowedAt;                 // and from then on it is shown
};

// GoogleTest finds this through the type's namespace and prints the case's name in place of its
// raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class RewardedReportTime : public ::testing::TestWithParam<ReportCase> {
protected:
    ScratchDir dir;
};

// The rewarded video's time is taken once, when its result is reported, whatever the result; a
// close after the reward does not take it again.
TEST_P(RewardedReportTime, InterstitialGapCountsFromTheResult) {
    const ReportCase& c = GetParam();
    Launch launch(dir.path(), std::make_unique<TimedAdProvider>(c.rewardAt, c.closeAt, c.fails));
    auto& s = *launch.services;
    launch.store->setInt(game::keys::kEverShownInterstitial, 1);
    s.SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    launch.host.now = 99.0;

    std::vector<bool> results;
    double resultAt = -1.0;
    s.ShowRewardedVideo(
        [&](bool r) {
            results.push_back(r);
            resultAt = launch.host.now;
        },
        std::nullopt);
    // Runs to just past the close, for example from 99.0 to 120.05. Without a close time value_or
    // falls back to the present, so only 0.05 s pass; the result is then already in.
    launch.advance(c.closeAt.value_or(launch.host.now) - launch.host.now + 0.05, 0.05);
    ASSERT_EQ(results, std::vector<bool>{c.result});
    // The report comes at an update, which may fall slightly after the set time; the tolerance
    // covers a delay of 0.05 s.
    EXPECT_NEAR(resultAt, c.resultAt, 0.051);
    ASSERT_FALSE(launch.host.covering);

    int done = 0;
    if (c.refusedAt) {
        // Shifted to the measured result, so a late update does not eat into the gap: 124.9 -
        // 120.0 asks 4.9 s after it, wherever it fell.
        launch.host.now = resultAt + (*c.refusedAt - c.resultAt);
        s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
        EXPECT_EQ(done, 1) << "refused, so completed at once";
        EXPECT_FALSE(launch.host.covering);
    }
    // For a reward at 100 closed at 120 this is 20.1 s after the result but only about 0.1 s after
    // the close. A gap counted from the close would refuse it, so being shown proves the count
    // starts at the reward.
    launch.host.now = resultAt + (c.allowedAt - c.resultAt);
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    EXPECT_TRUE(launch.host.covering) << "shown " << c.allowedAt - c.resultAt << " s after the result";
}

// The first case has no refused time because its video is still up five seconds after the reward.
// The others ask 4.9 s and 5.0 s after the result, which for the video that would not start is the
// moment of the request itself.
INSTANTIATE_TEST_SUITE_P(
    Reports, RewardedReportTime,
    ::testing::Values(ReportCase{"RewardThenCloseLater", 100.0, 120.0, false, true, 100.0, std::nullopt, 120.1},
                      ReportCase{"ClosedWithoutReward", std::nullopt, 120.0, false, false, 120.0, 124.9, 125.0},
                      ReportCase{"FailedPartWay", std::nullopt, 103.0, true, false, 103.0, 107.9, 108.0},
                      ReportCase{"WouldNotStart", std::nullopt, std::nullopt, false, false, 99.0, 103.9, 104.0}),
    [](const ::testing::TestParamInfo<ReportCase>& param) { return std::string(param.param.name); });

TEST_F(AdsTest, SecondRequestWhileAnAdIsUpEndsAtOnceAndTheFirstStillEndsOnce) {
    Launch launch(dir.path(), HeadlessAdMode::Watch);
    auto& s = *launch.services;
    launch.host.now = 100.0;
    std::vector<bool> first;
    std::vector<bool> second;
    int interstitial = 0;
    s.ShowRewardedVideo([&](bool r) { first.push_back(r); }, std::nullopt);
    s.ShowRewardedVideo([&](bool r) { second.push_back(r); }, std::nullopt);
    s.ShowInterstitial([&] { ++interstitial; }, true, std::nullopt);
    // Both later requests have ended before any time passes, the video with no reward since it
    // never ran.
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(interstitial, 1);
    // Past the ten seconds of the first video. The second list is checked again to show that the
    // first video's result went to its own callback only.
    launch.advance(11.0);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdsTest, CallbackMayAskForTheNextAd) {
    Launch launch(dir.path(), HeadlessAdMode::Watch);
    auto& s = *launch.services;
    launch.host.now = 100.0;
    std::vector<bool> rewards;
    int interstitials = 0;
    s.ShowRewardedVideo(
        [&](bool r) {
            rewards.push_back(r);
            // The ad is already gone, so this one starts.
            s.ShowInterstitial([&] { ++interstitials; }, true, std::nullopt);
        },
        std::nullopt);
    // The video ends about 10 s in and its callback starts the interstitial, which has run for
    // only half a second when the checks follow.
    launch.advance(10.5);
    ASSERT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(interstitials, 0);
    EXPECT_TRUE(launch.host.covering);
    // Takes the interstitial past its own five seconds, counted from the end of the video.
    launch.advance(5.5);
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(launch.host.covering);
}

TEST_F(AdsTest, AbortedInterstitialStillCountsAsShown) {
    Launch launch(dir.path(), HeadlessAdMode::Abort);
    auto& s = *launch.services;
    launch.host.now = 40.0;
    int done = 0;
    s.ShowInterstitial([&] { ++done; }, false, std::nullopt);
    // An interstitial's callback carries no result, so the abort shows only in the timing: it ends
    // after one second, between 0.9 and 1.1, where a watched one takes five.
    launch.advance(0.9);
    EXPECT_EQ(done, 0);
    launch.advance(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(s.pacing().everShown());
    EXPECT_EQ(s.pacing().gamesSinceInterstitial(), 0);
}

}  // namespace
