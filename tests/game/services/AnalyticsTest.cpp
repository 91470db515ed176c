// Run reports: recorded to the durable outbox only with consent, and kept through a kill -9.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <set>

#include "ServicesTestSupport.h"
#include "game/services/AnalyticsOutbox.h"
#include "game/services/Consent.h"
#include "game/services/ServiceKeys.h"

namespace {

using game::HeadlessAdMode;
using servicestest::Launch;
using servicestest::ScratchDir;

// Holds the scratch folder for one test. The file name has to match the one Launch fills in when
// options.outboxFile is empty, or the tests would look at a file the services do not write.
struct AnalyticsTest : ::testing::Test {
    ScratchDir dir;
    std::filesystem::path outbox() const { return dir.path() / "outbox.jsonl"; }
};

TEST_F(AnalyticsTest, NothingRecordedWithoutConsent) {
    // The three launches share one store, so the order matters: -1 stores nothing and has to come
    // first, while the store still holds no answer. 0 and 5 are then written in turn by the later
    // passes.
    for (const int stored : {-1, 0, 5}) {  // unanswered, refused, garbage
        Launch launch(dir.path(), HeadlessAdMode::None);
        if (stored >= 0) launch.store->setInt(game::keys::kAnalyticsConsent, stored);
        launch.services->OnGameStarted("1");
        launch.services->OnGameFinished(true, 0.0f, "1", std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(outbox())) << stored;
        // Both calls are still traced when nothing is recorded, with recorded set to false. The
        // host is new in each pass, so the count is 2 every time and does not add up.
        ASSERT_EQ(launch.host.traces.size(), 2u);
        EXPECT_EQ(launch.host.traces[0]["recorded"], false);
        EXPECT_EQ(launch.host.traces[0]["call"], "OnGameStarted");
        EXPECT_EQ(launch.host.traces[0]["level"], "1");
    }
}

TEST_F(AnalyticsTest, EventsCarryIdsSessionTimeAndFields) {
    std::string firstSession;
    // Both launches append two events to the same outbox, which gives the four lines read below:
    // indexes 0 and 1 come from the first launch, 2 and 3 from the second.
    for (int run = 0; run < 2; ++run) {
        Launch launch(dir.path(), HeadlessAdMode::None);
        launch.services->consent().answer(true);
        launch.services->OnGameStarted("12");
        launch.services->OnGameFinished(true, 0.0f, "12", game::EventProperties{{"gems", std::int64_t{40}}, {"mode", "x"}});
        if (run == 0) firstSession = launch.services->sessionId();
        EXPECT_EQ(launch.host.traces.back()["levelComplete"], true);
        EXPECT_EQ(launch.host.traces.back()["score"], 0.0);
    }
    const auto events = game::readOutbox(outbox());
    ASSERT_EQ(events.size(), 4u);
    // A set drops duplicates, so a size of 4 proves that ids differ between launches as well as
    // within one.
    std::set<std::string> ids;
    for (const auto& e : events) {
        ids.insert(e["id"].get<std::string>());
        EXPECT_EQ(e["clientTime"], "2024-05-01T12:00:00.000");
        EXPECT_EQ(e["level"], "12");
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(events[0]["session"], firstSession);
    EXPECT_EQ(events[1]["session"], firstSession);
    EXPECT_NE(events[2]["session"], firstSession);
    EXPECT_EQ(events[0]["call"], "OnGameStarted");
    // Numbering starts at 1 and rises by one with each event of the launch.
    EXPECT_EQ(events[0]["seq"], 1);
    EXPECT_EQ(events[1]["seq"], 2);
    EXPECT_EQ(events[1]["call"], "OnGameFinished");
    EXPECT_EQ(events[1]["levelComplete"], true);
    EXPECT_EQ(events[1]["properties"]["gems"], 40);
    EXPECT_EQ(events[1]["properties"]["mode"], "x");
    // With no properties given, the key is left out of the record instead of being written as
    // null.
    EXPECT_FALSE(events[0].contains("properties"));
}

TEST_F(AnalyticsTest, BadTextAndNumbersDoNotLoseTheEvent) {
    Launch launch(dir.path(), HeadlessAdMode::None);
    launch.services->consent().answer(true);
    // NaN has no JSON form and the bytes FF and FE cannot occur in UTF-8, so either one could
    // spoil the record. The score is expected back as null, and each bad byte as one U+FFFD, which
    // is EF BF BD.
    launch.services->OnGameFinished(false, std::numeric_limits<float>::quiet_NaN(), "\xff\xfe", std::nullopt);
    const auto events = game::readOutbox(outbox());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0]["score"].is_null());
    EXPECT_EQ(events[0]["level"], "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, TornLastLineIsFencedOffAndSkipped) {
    {
        std::ofstream out(outbox(), std::ios::binary);
        // The second record stops inside a string and has no newline, as an interrupted write
        // would leave it.
        out << R"({"call":"OnGameStarted","level":"1"})" << "\n" << R"({"call":"OnGameFin)";
    }
    game::AnalyticsOutbox box(outbox(), {});
    ASSERT_TRUE(box.append({{"call", "OnGameStarted"}, {"level", "2"}}));
    const auto events = game::readOutbox(outbox());
    // Joined directly to the torn text, the new record would be unreadable too. Index 0 is the
    // intact first line, index 1 the appended one, and the torn piece between them is skipped.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["level"], "2");
}

TEST_F(AnalyticsTest, UnwritableOutboxIsReportedNotFatal) {
    // An ordinary file in the place of the parent folder makes the outbox path impossible to open,
    // whatever permissions the test runs with.
    std::ofstream(dir.path() / "blocker") << "a file where a folder should be";
    std::vector<std::string> lines;
    game::AnalyticsOutbox box(dir.path() / "blocker" / "outbox.jsonl", [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_FALSE(box.append({{"call", "OnGameStarted"}}));
    EXPECT_FALSE(box.append({{"call", "OnGameStarted"}}));
    // Each failed append logs its own line, so the first failure does not silence the second.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(AnalyticsTest, FinishReportSurvivesKillRightAfterIt) {
    // A separate process is needed because SIGKILL cannot be caught: no destructor runs and no
    // buffer held in the process is flushed. The event survives only if it was handed to the
    // system before OnGameFinished returned.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Built after the fork, so the store is opened by the child alone.
        Launch launch(dir.path(), HeadlessAdMode::None);
        launch.services->consent().answer(true);
        launch.services->OnGameFinished(true, 0.0f, "7", std::nullopt);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);  // not reached
    }
    int status = 0;
    // The outbox is read only once the child has ended. The signal check rules out a child that
    // failed earlier and left by itself.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    const auto events = game::readOutbox(outbox());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["call"], "OnGameFinished");
    EXPECT_EQ(events[0]["level"], "7");
}

}  // namespace
