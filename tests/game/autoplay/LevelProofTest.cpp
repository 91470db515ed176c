// Every level of the loop can be won: the built-in player rides each of the 70 level scenes, in
// the default cohort and in "UpperRoad", headless with a fixed seed, and must win each run. Each
// run is a launch of its own in a child process (a launch holds process-wide state, such as the
// store behind StoredBool), two at a time, so the whole set stays within a few minutes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "engine/path/PathFollower.h"
#include "game/levelflow/FlowFixture.h"
#include "game/run/Player.h"

namespace {

using flowtest::FlowRun;

constexpr int kScenes = 35;
constexpr int kAtOnce = 2;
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
    if (out.won) return "";
    std::ostringstream line;
    line << c.scene << " (cohort " << (c.cohort.empty() ? "none" : c.cohort) << "): ";
    if (!out.launched) line << "did not launch";
    else line << (out.failed ? "lost" : "not won in time") << " at " << out.reached << " along the path with " << out.cubes
                     << " cubes";
    return line.str();
}

// Rides `c` in a child process; the child writes its verdict (empty: won) into the pipe.
pid_t rideInChild(const Case& c, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string text = verdict(c, ride(c));
        const ssize_t written = write(fds[1], text.data(), text.size());
        _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

TEST(LevelProofTest, TheBuiltInPlayerWinsEveryLevelInBothEnds) {
    std::vector<Case> cases;
    std::vector<std::string> lost;
    for (const char* cohort : {"", "UpperRoad"})
        for (const char* prefix : {"HLevel", "SLevel"})
            for (int n = 1; n <= kScenes; ++n) cases.push_back({prefix + std::to_string(n), cohort});

    std::map<pid_t, std::pair<const Case*, int>> running;  // child: its case and its pipe
    std::size_t next = 0;
    while (next < cases.size() || !running.empty()) {
        while (next < cases.size() && static_cast<int>(running.size()) < kAtOnce) {
            int readEnd = -1;
            const pid_t pid = rideInChild(cases[next], readEnd);
            ASSERT_GT(pid, 0) << "fork";
            running[pid] = {&cases[next++], readEnd};
        }
        int status = 0;
        const pid_t done = wait(&status);
        ASSERT_GT(done, 0) << "wait";
        auto [c, readEnd] = running.at(done);
        running.erase(done);
        // The verdict is short and written just before the child exits, so it fits in the pipe.
        const std::string text = readAll(readEnd);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            lost.push_back(c->scene + " (cohort " + (c->cohort.empty() ? "none" : c->cohort) + "): the run crashed");
        else if (!text.empty())
            lost.push_back(text);
    }
    for (const auto& line : lost) ADD_FAILURE() << line;
}

}  // namespace
