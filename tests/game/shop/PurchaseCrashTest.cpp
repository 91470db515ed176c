// Every change that touches several saved entries (a purchase: the charge and what it buys; a
// prize; the lap and its level) is saved whole or not at all, wherever the process dies. Each one
// runs in a forked child that is killed just before one of its file writes, in turn before every
// write the change makes; the store reopened afterwards must hold the entries as they were before
// the change or as they are after it, nothing in between.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "engine/core/LocalTime.h"
#include "support/StoreFaults.h"

namespace {

using namespace progresstest;
namespace fs = std::filesystem;

struct Purchase {
    const char* name;
    const char* scene;
    long long frames;
    std::function<void(FlowRun&)> prepare;
    long long from, to;  // the frames [from, to) hold every write of the change
    std::vector<std::string> keys;
};

void PrintTo(const Purchase& purchase, std::ostream* out) { *out << purchase.name; }

std::vector<std::string> skinKeysAnd(std::vector<std::string> keys) {
    for (int skin = 1; skin < 9; ++skin) keys.push_back("isUnlockedNail" + std::to_string(skin));
    return keys;
}

void ownEverySkinBut(FlowRun& run, int locked) {
    for (int skin = 1; skin < 9; ++skin) run.saved("isUnlockedNail" + std::to_string(skin), skin == locked ? 0 : 1);
}

std::string ticksText(const std::string& dateTime) {
    return std::to_string(eng::ticksFromDateTime(*eng::parseDateTime(dateTime)));
}

const Purchase kPurchases[] = {
    {"ShopSkin", "ShopScene", 20, [](FlowRun& run) {
         run.saved("Gem", 3000);
         run.input("10 click ButtonUnlock");
     }, 10, 11, skinKeysAnd({"Gem"})},
    {"CubeUpgrade", "HLevel3", 20, [](FlowRun& run) {
         run.saved("Gem", 1000);
         run.input("10 click UpgradeCubeBuy");
     }, 10, 11, {"Gem", "UpgradeCubeLevel"}},
    {"OfflineUpgrade", "HLevel3", 20, [](FlowRun& run) {
         run.saved("OfflineEarning", 1);
         run.saved("Gem", 500);
         run.input("10 click OfflineUpgradeBuy");
     }, 10, 11, {"Gem", "OfflineEarning"}},
    // The payout is worked out when the level starts and paid by the collect button.
    {"OfflineCollect", "HLevel3", 30, [](FlowRun& run) {
         run.saved("OfflineEarning", 1);
         run.saved("Gem", 40);
         run.saved("TimeToCheck", 1);
         run.savedString("LastShutdownTime", ticksText("2027-01-01T10:00:00"));
         run.now("2027-01-01T15:59:00");
         run.input("20 click collectButton");
     }, 0, 22, {"Gem", "TimeToCheck"}},
    // Seed 9 draws the one locked skin for the first balloon.
    {"GiftSkin", "GiftScene", 130, [](FlowRun& run) {
         ownEverySkinBut(run, 5);
         run.saved("selectedSkin", 2);
         run.options.seed = 9;
         run.input("10 click BaloonObject3");
     }, 10, 120, skinKeysAnd({"selectedSkin", "lastSelectedSkin", "NewSkinUnlocked"})},
    {"KeepItOrLose", "HLevel3", 60 * 15, [](FlowRun& run) {
         run.cohort("KeepItOrlose");
         run.options.ads = app::AdMode::Watch;
         ownEverySkinBut(run, 5);
         run.saved("selectedSkin", 2);
         tapToStart(run);
         run.input("200 click keepIt");
     }, 200, 60 * 15 - 1, skinKeysAnd({"selectedSkin", "lastSelectedSkin"})},
    // After scene 35 the gift scene starts a new lap at scene 6, level 36.
    {"LapChange", "GiftScene", 200, [](FlowRun& run) {
         ownEverySkinBut(run, 0);
         run.saved("totalScene", 35);
         run.saved("GiftPreviousLevel", 35);
         run.saved("levelCurrent", 35);
         run.input("10 click BaloonObject1");
         run.input("40 click BaloonObject2");
         run.input("70 click BaloonObject3");
         run.input("190 click noThanks");
     }, 190, 199, {"Lap", "levelCurrent"}},
};

// Entries of another tool's, sorting between the game's keys ("Gem" < "H..." < "TimeToCheck",
// "Lap" < "h..." < "isUnlockedNail5" < "j..." < "lastSelectedSkin" < "m..." < "selectedSkin"), so that the entries a change writes lie on several pages of the
// database and its commit is several writes that a kill can come between.
void spreadOverPages(FlowRun& run) {
    const std::string filler(48, '.');
    for (const char* prefix : {"H", "h", "j", "m"})
        for (int i = 0; i < 80; ++i) run.savedString(prefix + std::to_string(1000 + i), filler);
}

// The keys' entries, one "key=value" a line ("key absent" when there is none).
std::string entriesOf(const eng::Store& store, const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        const auto value = store.get(key);
        if (!value) text += key + " absent\n";
        else if (const auto* number = std::get_if<std::int32_t>(&*value)) text += key + "=" + std::to_string(*number) + "\n";
        else text += key + "=\"" + std::get<std::string>(*value) + "\"\n";
    }
    return text;
}

class PurchaseCrashTest : public ::testing::TestWithParam<Purchase> {
protected:
    void SetUp() override {
        // One copy of the content for every child: the game's, with the tiny levels over it.
        const auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(CUBETRAIL_SOURCE_CONTENT, content_, copy);
        fs::copy(fs::path(CUBETRAIL_TEST_SCENES) / "flow" / "scenes", content_ / "scenes", copy);
        fs::create_directories(dir_.path() / "tmp");
    }

    struct Outcome {
        bool killed = false;
        int exitCode = -1;
        std::string report;  // from a child that reached `to`: entries before, after, writes
    };

    // Runs the purchase in a child on `dataDir`, killed just before its `killAt`th write from
    // `from` on (0: never).
    Outcome runChild(const fs::path& dataDir, std::size_t killAt) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            childRun(dataDir, killAt, fds[1]);
        }
        close(fds[1]);
        Outcome outcome;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) outcome.report.append(buffer, static_cast<std::size_t>(got));
        close(fds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
        return outcome;
    }

    [[noreturn]] void childRun(const fs::path& dataDir, std::size_t killAt, int reportFd) {
        // Whatever the launch leaves in the temp folder stays in this test's own.
        setenv("TMPDIR", (dir_.path() / "tmp").c_str(), 1);
        const Purchase& purchase = GetParam();
        testsupport::StoreFaults faults;
        FlowRun run(purchase.scene, purchase.frames, FlowRun::Content::GameOnly);
        run.options.contentDir = content_;
        run.options.dataDir = dataDir;
        purchase.prepare(run);
        spreadOverPages(run);
        std::string before;
        run.everyFrame([&](eng::Engine& engine, long long frame) {
            const eng::Store& store = *engine.find<eng::Store>();
            if (frame == purchase.from) {
                before = entriesOf(store, purchase.keys);
                faults.countWrites(killAt);
            }
            if (frame == purchase.to) {
                faults.stopCounting();
                const std::string report =
                    before + "--\n" + entriesOf(store, purchase.keys) + "--\n" + std::to_string(faults.writes());
                const bool sent = write(reportFd, report.data(), report.size()) == static_cast<ssize_t>(report.size());
                _exit(sent ? 0 : 3);
            }
        });
        run.run();
        _exit(2);  // the launch ended before `to`
    }

    testsupport::ScratchDir dir_;
    fs::path content_ = dir_.path() / "content";
};

TEST_P(PurchaseCrashTest, AKillBeforeAnyOfItsWritesLeavesAllOrNoneOfIt) {
    const Purchase& purchase = GetParam();
    const Outcome whole = runChild(dir_.path() / "whole", 0);
    ASSERT_EQ(whole.exitCode, 0) << "the launch without a kill did not reach frame " << purchase.to;
    const std::size_t firstCut = whole.report.find("--\n");
    const std::size_t secondCut = whole.report.find("--\n", firstCut + 3);
    ASSERT_NE(secondCut, std::string::npos) << whole.report;
    const std::string before = whole.report.substr(0, firstCut);
    const std::string after = whole.report.substr(firstCut + 3, secondCut - firstCut - 3);
    const std::size_t writes = std::stoul(whole.report.substr(secondCut + 3));
    ASSERT_NE(before, after) << "the change changed nothing";
    ASSERT_GT(writes, 0u);

    for (std::size_t killAt = 1; killAt <= writes; ++killAt) {
        SCOPED_TRACE("killed before write " + std::to_string(killAt) + " of " + std::to_string(writes));
        const fs::path dataDir = dir_.path() / ("killed-" + std::to_string(killAt));
        const Outcome cut = runChild(dataDir, killAt);
        ASSERT_TRUE(cut.killed) << "exit " << cut.exitCode;
        std::vector<std::string> recovery;
        auto store = eng::Store::open(dataDir / "store.db", [&](std::string_view line) { recovery.emplace_back(line); });
        ASSERT_TRUE(store);
        EXPECT_TRUE(recovery.empty()) << recovery.front();
        const std::string found = entriesOf(*store, purchase.keys);
        EXPECT_TRUE(found == before || found == after) << "found:\n" << found << "before:\n" << before << "after:\n" << after;
        store.reset();
        fs::remove_all(dataDir);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PurchaseCrashTest, ::testing::ValuesIn(kPurchases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
