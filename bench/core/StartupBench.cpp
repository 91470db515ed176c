// Start-up to first frame: the built game launched as a player launches it, once per iteration,
// each time on a fresh data folder, and timed from the spawn to its exit after one frame
// (--frames 1). Counters p50_ms and p99_ms are over the iterations of one run.
//
// The program is the cubetrail of this build unless CUBETRAIL_PROGRAM names another (an older
// build, to compare like for like). The windowed cases use SDL's offscreen video driver.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string program() {
    const char* chosen = std::getenv("CUBETRAIL_PROGRAM");
    return chosen && *chosen ? chosen : CUBETRAIL_PROGRAM;
}

// The environment of this process, with SDL's video driver set for a windowed launch.
std::vector<std::string> childEnvironment(bool windowed) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
    if (windowed) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// One launch, its output thrown away; the seconds from spawn to exit.
double launch(std::vector<std::string> args, std::vector<std::string>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " did not exit 0");
    return std::chrono::duration<double>(end - start).count();
}

double percentile(std::vector<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

void startup(benchmark::State& state, bool windowed, std::vector<std::string> extra) {
    std::vector<std::string> env = childEnvironment(windowed);
    const fs::path scratch = fs::temp_directory_path() / ("cubetrail-startup-" + std::to_string(::getpid()));
    std::vector<double> samples;
    int n = 0;
    for (auto _ : state) {
        const fs::path dataDir = scratch / std::to_string(n++);
        fs::create_directories(dataDir);
        std::vector<std::string> args = {program(), "--data-dir", dataDir.string(), "--frames", "1"};
        if (!windowed) args.insert(args.begin() + 1, "--headless");
        args.insert(args.end(), extra.begin(), extra.end());
        double seconds = 0;
        try {
            seconds = launch(args, env);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    fs::remove_all(scratch);
    if (samples.empty()) return;
    state.counters["p50_ms"] = percentile(samples, 0.50);
    state.counters["p99_ms"] = percentile(samples, 0.99);
}

void BM_StartupHeadlessLevel(benchmark::State& state) { startup(state, false, {"--scene", "HLevel1"}); }
void BM_StartupHeadlessSplash(benchmark::State& state) { startup(state, false, {}); }
void BM_StartupHeadlessTraced(benchmark::State& state) {
    const fs::path trace = fs::temp_directory_path() / ("cubetrail-startup-trace-" + std::to_string(::getpid()));
    startup(state, false, {"--scene", "HLevel1", "--trace", trace.string()});
    fs::remove(trace);
}
void BM_StartupWindowedSplash(benchmark::State& state) { startup(state, true, {}); }
void BM_StartupWindowedLevel(benchmark::State& state) { startup(state, true, {"--scene", "HLevel1"}); }

// 25 launches of each (over a second of launching): their p99 is the slowest of them.
constexpr int kLaunches = 25;

}  // namespace

BENCHMARK(BM_StartupHeadlessLevel)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupHeadlessSplash)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupHeadlessTraced)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWindowedSplash)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupWindowedLevel)->Iterations(kLaunches)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
