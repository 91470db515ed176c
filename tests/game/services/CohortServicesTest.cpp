// The cohort across launches of one install: drawn once, stored, overridden only in memory.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "game/services/ServiceKeys.h"

namespace {

using game::HeadlessAdMode;
using servicestest::Launch;
using servicestest::ScratchDir;

// The default override leaves the drawn or stored cohort in force. Outbox and platform settings
// stay at their defaults unless a test changes them.
game::ServicesOptions optionsFor(const char* country, game::CohortOverride override = {}) {
    game::ServicesOptions options;
    options.cohorts = servicestest::twoTests();
    options.countryCode = country;
    options.cohortOverride = std::move(override);
    return options;
}

// The pointer is captured by value, so the count carries on across launches that share it. The
// counter has to outlive every services object holding the draw.
game::UnitDraw fixedDraw(double r, int* calls) {
    return [r, calls] {
        ++*calls;
        return r;
    };
}

// The folder and the counter belong to the whole test, so successive launches see the same store
// and add to the same count.
struct CohortServices : ::testing::Test {
    ScratchDir dir;
    int draws = 0;
};

TEST_F(CohortServices, DrawnAtTheFirstLaunchInUsAndKept) {
    {
        // The inner scope closes this launch and its store before the next one opens it. With a
        // share of 0.25, a draw of 0.3 falls in the second slice, NewParticles.
        Launch first(dir.path(), HeadlessAdMode::None, optionsFor("us"), fixedDraw(0.3, &draws));
        EXPECT_EQ(first.services->GetPlayerCohort(), "NewParticles");
        EXPECT_EQ(first.store->getString(game::keys::kCohort), "NewParticles");
    }
    // A draw of 0.1 would give Control 1, so a second draw would show in the name as well as in
    // the count.
    Launch second(dir.path(), HeadlessAdMode::None, optionsFor("us"), fixedDraw(0.1, &draws));
    EXPECT_EQ(draws, 1) << "no draw after the first launch";
    EXPECT_EQ(second.services->GetPlayerCohort(), "NewParticles");
    EXPECT_EQ(second.store->getInt(game::keys::kLaunchCount), 2);
}

TEST_F(CohortServices, NoneOutsideUsAndNeverLater) {
    { Launch first(dir.path(), HeadlessAdMode::None, optionsFor("gb"), fixedDraw(0.1, &draws)); }
    // Country and draw would both give a group now, but the chance went with the first launch,
    // which was counted although it drew nothing.
    Launch second(dir.path(), HeadlessAdMode::None, optionsFor("us"), fixedDraw(0.1, &draws));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(second.services->GetPlayerCohort(), std::nullopt);
}

TEST_F(CohortServices, PhonePlatformNeverDraws) {
    // Everything else here would allow a draw, so the platform switch alone has to prevent it.
    auto options = optionsFor("us");
    options.platformDrawsCohorts = false;
    Launch launch(dir.path(), HeadlessAdMode::None, std::move(options), fixedDraw(0.1, &draws));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(launch.services->GetPlayerCohort(), std::nullopt);
}

TEST_F(CohortServices, StoredGroupOfAnEndedTestIsNone) {
    {
        auto store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
        // Any earlier launch count makes the next launch a later one, so the stored name is judged
        // as it is and not replaced by a draw.
        store->setInt(game::keys::kLaunchCount, 4);
        store->setString(game::keys::kCohort, "RetiredTest");
    }
    Launch launch(dir.path(), HeadlessAdMode::None, optionsFor("us"), fixedDraw(0.1, &draws));
    EXPECT_EQ(launch.services->GetPlayerCohort(), std::nullopt);
    // Only the answer is held back; the name in the store is left alone.
    EXPECT_EQ(launch.store->getString(game::keys::kCohort), "RetiredTest");
}

TEST_F(CohortServices, NoneBeforeStart) {
    auto store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
    store->setInt(game::keys::kLaunchCount, 1);
    store->setString(game::keys::kCohort, "Control 1");
    servicestest::FakeHost host;
    // Built by hand because Launch calls start in its constructor, which would hide the state
    // before it. Ads, consent screen and draw are left empty, as none is needed to read a stored
    // cohort.
    game::Services services(host, *store, nullptr, nullptr, {}, optionsFor("us"));
    EXPECT_EQ(services.GetPlayerCohort(), std::nullopt);
    services.start();
    // Control 1 counts as a running group although the list of tests does not name it.
    EXPECT_EQ(services.GetPlayerCohort(), "Control 1");
}

TEST_F(CohortServices, OverridesAreNotStored) {
    {
        // The draw still takes place under the override: 0.1 gives Control 1, which is stored,
        // while the forced name is what callers see.
        Launch first(dir.path(), HeadlessAdMode::None, optionsFor("us", game::CohortOverride::forced("KeepItOrlose")),
                     fixedDraw(0.1, &draws));
        EXPECT_EQ(first.services->GetPlayerCohort(), "KeepItOrlose") << "forced even when not a running test";
        EXPECT_EQ(first.store->getString(game::keys::kCohort), "Control 1");
    }
    {
        Launch second(dir.path(), HeadlessAdMode::None, optionsFor("us", game::CohortOverride::cleared()),
                      fixedDraw(0.1, &draws));
        // A cleared override is not the same as no override: it hides the stored cohort for this
        // launch, and the third launch sees it again.
        EXPECT_EQ(second.services->GetPlayerCohort(), std::nullopt);
    }
    Launch third(dir.path(), HeadlessAdMode::None, optionsFor("us"), fixedDraw(0.1, &draws));
    EXPECT_EQ(third.services->GetPlayerCohort(), "Control 1");
}

TEST_F(CohortServices, TextInTheLaunchCountIsNotAFirstLaunch) {
    {
        auto store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
        // The key exists but holds no number. Reading it as a plain 0 would look like a fresh
        // install and draw for a player who has launched before, so a first launch has to be told
        // by more than the value. The count then starts over at 1.
        store->setString(game::keys::kLaunchCount, "garbage");
    }
    Launch launch(dir.path(), HeadlessAdMode::None, optionsFor("us"), fixedDraw(0.1, &draws));
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(launch.store->getInt(game::keys::kLaunchCount), 1);
}

}  // namespace
