// The command line: `cubetrail [options]`, `cubetrail store ...`, `cubetrail validate ...`.
//
// Parsing never exits; it returns the options or the one-line error (naming the flag) that the
// caller prints before exiting with code 2.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

enum class Command { Play, Store, Validate, Help, Version };
enum class AdMode { Watch, Abort, None };

struct Screenshot {
    long long frame = 0;
    std::filesystem::path file;
};

// The largest --size side: an 8192 x 8192 render target is already half a gigabyte with its
// depth buffer.
inline constexpr int kMaxSizeSide = 8192;

struct LaunchOptions {
    Command command = Command::Play;
    bool headless = false;
    bool fullscreen = false;
    bool autoplay = false;
    // How the built-in player plays (--autoplay-reaction, --autoplay-error, --autoplay-lane).
    float autoplayReactionMin = 0.0f;
    float autoplayReactionMax = 0.0f;
    float autoplayError = 0.0f;
    std::optional<float> autoplayLane;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::string> scene;
    std::optional<long long> frames;
    std::optional<float> dt;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> cohort;  // forced cohort
    bool noCohort = false;
    std::optional<AdMode> ads;
    std::optional<std::int64_t> nowTicks;  // --now, as local ticks
    std::optional<std::filesystem::path> input;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> log;
    std::vector<Screenshot> screenshots;
    int width = 720;
    int height = 1280;
    std::vector<std::string> storeArgs;  // the words after `store`
};

struct ParseError {
    std::string message;
};

std::variant<LaunchOptions, ParseError> parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

// --data-dir, else $XDG_DATA_HOME/cubetrail, else ~/.local/share/cubetrail.
std::filesystem::path resolveDataDir(const std::optional<std::filesystem::path>& flag);
// The save store's file in a data directory.
inline std::filesystem::path storeFileIn(const std::filesystem::path& dataDir) { return dataDir / "store.db"; }

}  // namespace app
