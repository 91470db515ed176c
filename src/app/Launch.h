// Launch: everything one run of the game needs, set up from the launch options, and its frame
// loop. main() uses it, and so do the behaviour tests, which drive whole scenes in-process.
//
//   auto opened = app::Launch::open(options, eng::runningProgram(argv[0]), std::cerr);
//   if (auto* code = std::get_if<int>(&opened)) return *code;
//   return std::get<std::unique_ptr<app::Launch>>(opened)->run();
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <variant>

#include "app/CommandLine.h"

namespace eng {
class Engine;
class Store;
}  // namespace eng

namespace app {

class Launch {
public:
    // Sets up content, log, trace, store, services and systems and loads the first scene. On
    // failure it writes the reason to `err` and returns the exit code instead. Windowed, the
    // window opens on the calling thread meanwhile and the loading runs on another; run() then
    // goes on in that window, or exits 1 with the no-display line as before.
    static std::variant<std::unique_ptr<Launch>, int> open(const LaunchOptions& options,
                                                           const std::filesystem::path& executable,
                                                           std::ostream& err);
    ~Launch();
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    // Runs frames until a quit or the --frames count, ends through the quit notification and
    // returns the exit code. The last scene stays loaded afterwards, for tests to look at.
    int run();

    // Called before each frame with its number (tests poke the game mid-run here).
    void setBeforeFrame(std::function<void(long long frame)> hook);

    eng::Engine& engine();
    eng::Store& store();
    const std::filesystem::path& contentRoot() const;

    struct State;  // what the launch owns; opaque outside Launch.cpp

private:
    // open()'s work on the calling thread: everything but the window.
    // Windowed, `windowOpened` says whether the window opened; nothing is written before it does.
    static std::variant<std::unique_ptr<Launch>, int> load(const LaunchOptions& options,
                                                           const std::filesystem::path& executable,
                                                           std::ostream& err, std::shared_future<bool> windowOpened);
    explicit Launch(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace app
