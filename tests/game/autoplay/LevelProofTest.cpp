// Every level of the loop can be won: the built-in player rides each of the 70 level scenes, in
// the default cohort and in "UpperRoad", headless with a fixed seed, and must win each run. Each
// ride is a test of its own (LevelProof/LevelProofTest.TheBuiltInPlayerWins/HLevel7_UpperRoad),
// so ctest spreads them over the cores and a level that is not won is named by its test.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "engine/path/PathFollower.h"
#include "game/levelflow/FlowFixture.h"
#include "game/run/Player.h"

namespace {

using flowtest::FlowRun;

constexpr int kScenes = 35;
constexpr long long kFrameLimit = 60 * 100;  // longer than the longest level takes at speed 3

struct Case {
    std::string scene;
    std::string cohort;  // empty: none
};

struct Outcome {
    bool launched = false;
    bool won = false;
    bool failed = false;
    float reached = 0.0f;  // distance along the path when the run ended or the frames ran out
    int cubes = 0;         // the stack then
};

Outcome ride(const Case& c) {
    FlowRun run(c.scene, kFrameLimit, FlowRun::Content::GameOnly);
    run.options.seed = 7;
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    if (!c.cohort.empty()) run.cohort(c.cohort);
    Outcome out;
    bool started = false;
    run.everyFrame([&](eng::Engine& engine, long long) {
        eng::Scene* scene = engine.activeScene();
        if (!scene || scene->name() != c.scene) return;
        auto* player = scene->findComponent<game::Player>();
        if (!player || !player->pathFollower) return;
        out.reached = player->pathFollower->distance();
        if (!out.failed) out.cubes = player->NumberOfCubes();
        started = started || player->pathFollower->follow;
        if (player->CamRota) out.won = true;
        // Stopped short of the finish line: the run is lost.
        if (started && !player->pathFollower->follow && !player->isRewardPlaying) out.failed = true;
        if (out.won || out.failed) engine.requestQuit();
    });
    run.run();
    out.launched = run.exitCode >= 0;
    return out;
}

std::string verdict(const Case& c, const Outcome& out) {
    std::ostringstream line;
    line << c.scene << " (cohort " << (c.cohort.empty() ? "none" : c.cohort) << "): ";
    if (!out.launched) line << "did not launch";
    else line << (out.failed ? "lost" : "not won in time") << " at " << out.reached << " along the path with " << out.cubes
                     << " cubes";
    return line.str();
}

std::vector<Case> everyRide() {
    std::vector<Case> cases;
    for (const char* cohort : {"", "UpperRoad"})
        for (const char* prefix : {"HLevel", "SLevel"})
            for (int n = 1; n <= kScenes; ++n) cases.push_back({prefix + std::to_string(n), cohort});
    return cases;
}

std::string rideName(const testing::TestParamInfo<Case>& info) {
    return info.param.scene + "_" + (info.param.cohort.empty() ? "NoCohort" : info.param.cohort);
}

class LevelProofTest : public testing::TestWithParam<Case> {};

TEST_P(LevelProofTest, TheBuiltInPlayerWins) {
    const Outcome out = ride(GetParam());
    EXPECT_TRUE(out.won) << verdict(GetParam(), out);
}

INSTANTIATE_TEST_SUITE_P(LevelProof, LevelProofTest, testing::ValuesIn(everyRide()), rideName);

}  // namespace
