// level_play: rides one level scene headless with one kind of player and prints what came of the
// run as one JSON line, for tools/level_report.py.
//
//   level_play --scene HLevel7 --player handsoff|lane:X|sloppy|builtin [--seed N] [--cohort NAME]
//              [--content DIR]
//
// hands off taps to start and never steers; lane:X holds the column at offset X; sloppy is the
// built-in player seeing 0.25-0.4 s late and aiming up to 20 % of the track's width wide; builtin is
// the built-in player as --autoplay plays. The line: {"scene", "player", "seed", "won", "cubes" (the
// stack at the finish line, 0 when it was not reached), "gems" (taken in the run), "multiplier"
// (the barrier or reward step where the last cube went, 0 when none paid), "seconds" (from the
// start tap to the finish line, or to the end of a lost run), "reached" (along the path)}.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/path/PathFollower.h"
#include "engine/store/Store.h"
#include "game/run/Player.h"

namespace {

constexpr long long kFrameLimit = 60 * 120;  // longer than any level takes at speed 3
constexpr int kTapFrame = 30;                 // the HUD is up by then

struct Args {
    std::string scene;
    std::string player;
    std::uint64_t seed = 7;
    std::string cohort;
    std::filesystem::path content;
};

struct Outcome {
    bool won = false;
    bool failed = false;
    bool started = false;
    int cubes = 0;
    int gems = 0;
    int multiplier = 0;
    double startedAt = 0.0;
    double seconds = 0.0;
    float reached = 0.0f;
};

// A folder of its own for the run's store and input, removed afterwards.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "level-play-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

bool parse(int argc, char** argv, Args& args) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--scene") args.scene = value;
        else if (flag == "--player") args.player = value;
        else if (flag == "--seed") args.seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (flag == "--cohort") args.cohort = value;
        else if (flag == "--content") args.content = value;
        else return false;
    }
    return argc % 2 == 1 && !args.scene.empty() && !args.player.empty();
}

// The launch options for the player named in `args`; false for an unknown player.
bool playerOptions(const Args& args, const Scratch& scratch, app::LaunchOptions& options) {
    const std::string& p = args.player;
    if (p == "handsoff") {
        const auto input = scratch.path() / "input.txt";
        std::ofstream(input) << kTapFrame << " tap " << options.width / 2 << " " << options.height * 72 / 100 << "\n";
        options.input = input;
    } else if (p.rfind("lane:", 0) == 0) {
        options.autoplay = true;
        options.autoplayLane = std::strtof(p.c_str() + 5, nullptr);
    } else if (p == "sloppy") {
        options.autoplay = true;
        options.autoplayReactionMin = 0.25f;
        options.autoplayReactionMax = 0.4f;
        options.autoplayError = 0.2f;
    } else if (p == "builtin") {
        options.autoplay = true;
    } else {
        return false;
    }
    return true;
}

void watch(eng::Engine& engine, const std::string& sceneName, Outcome& out) {
    eng::Scene* scene = engine.activeScene();
    if (!scene || scene->name() != sceneName) return;
    auto* player = scene->findComponent<game::Player>();
    if (!player || !player->pathFollower) return;
    const double now = engine.time().time;
    out.reached = player->pathFollower->distance();
    if (!out.started && player->pathFollower->follow) {
        out.started = true;
        out.startedAt = now;
    }
    if (!out.started) return;
    out.gems = player->totalCollectedGem;
    if (!player->isRewardPlaying) {
        out.cubes = player->NumberOfCubes();
        out.seconds = now - out.startedAt;
    }
    if (player->CamRota) out.won = true;
    // Stopped short of the finish line: the run is lost.
    if (!player->pathFollower->follow && !player->isRewardPlaying) out.failed = true;
    if (out.won || out.failed) engine.requestQuit();
}

// A barrier ramp saves the multiplier for the success panel to pay; a reward step pays the
// multiplied gems at once and saves nothing, so there it is read back from the gem count (the
// run's store starts empty: every gem taken is in it once, plus the step's payment).
int multiplierReached(const eng::Store& store, int gems) {
    const int saved = store.getInt("bonusMultiplier", 0);
    if (saved > 0 || gems <= 0) return saved;
    return (store.getInt("Gem", 0) - gems) / gems;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::cerr << "usage: level_play --scene NAME --player handsoff|lane:X|sloppy|builtin [--seed N] "
                     "[--cohort NAME] [--content DIR]\n";
        return 2;
    }
    Scratch scratch;
    app::LaunchOptions options;
    options.headless = true;
    options.dataDir = scratch.path() / "data";
    if (!args.content.empty()) options.contentDir = args.content;
    options.scene = args.scene;
    options.frames = kFrameLimit;
    options.dt = 1.0f / 60.0f;
    options.seed = args.seed;
    options.ads = app::AdMode::None;
    if (args.cohort.empty()) options.noCohort = true;
    else options.cohort = args.cohort;
    if (scratch.path().empty() || !playerOptions(args, scratch, options)) {
        std::cerr << "level_play: unknown player '" << args.player << "' or no scratch folder\n";
        return 2;
    }

    auto opened = app::Launch::open(options, argv[0], std::cerr);
    if (!std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) return std::get<int>(opened);
    auto& launch = std::get<std::unique_ptr<app::Launch>>(opened);
    Outcome out;
    launch->setBeforeFrame([&](long long) { watch(launch->engine(), args.scene, out); });
    const int code = launch->run();
    if (out.won) out.multiplier = multiplierReached(launch->store(), out.gems);
    if (!out.won) out.cubes = out.failed ? 0 : out.cubes;

    nlohmann::json line{{"scene", args.scene},  {"player", args.player},     {"seed", args.seed},
                        {"won", out.won},       {"cubes", out.won ? out.cubes : 0},
                        {"gems", out.gems},     {"multiplier", out.multiplier},
                        {"seconds", std::round(out.seconds * 100.0) / 100.0},
                        {"reached", std::round(static_cast<double>(out.reached) * 10.0) / 10.0}};
    std::cout << line.dump() << "\n";
    return code;
}
