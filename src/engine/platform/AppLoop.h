// AppLoop: runs an Engine frame by frame, in a window or headless, until it quits.
//
// Each frame: window events (close -> quit request; Escape and the back key -> Keyboard presses;
// focus lost -> paused: no frames run; resize -> a new render size: the whole drawable at the
// portrait aspects from `tallestAspect` to `widestAspect`, letterboxed at the nearest of them at
// any other, always at drawable pixels for high DPI), the
// pointer from mouse, touch and the input script, engine.runFrame(dt), drawing (every frame in a
// window; headless only when a screenshot is due), the screenshots of that frame. It stops after
// `frames` frames or on a quit request and always ends through engine.quit().
//
// Frames are counted from 0; a screenshot at frame F shows the picture drawn after frame F runs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Engine;
class InputScript;

struct AppConfig {
    bool headless = false;
    glm::ivec2 size{720, 1280};  // window size, or the render size headless
    bool fullscreen = false;
    // Width:height of the narrowest and the widest picture a window shows unboxed.
    glm::ivec2 tallestAspect{9, 21}, widestAspect{3, 4};
    std::optional<float> fixedDt;  // headless default 1/60; windowed default real time
    std::vector<std::pair<long long, std::filesystem::path>> screenshots;
    std::optional<long long> frames;
    std::string windowTitle = "Cubetrail";
    // Called before each frame's events are read (tests push synthetic SDL events here).
    std::function<void(long long frame)> beforeFrame;
};

// The command line's code for output that could not be written.
inline constexpr int kExitScreenshotNotSaved = 6;

class WindowedPlatform;

// The game's window and its GL context, opened ahead of runApp: starting the video system and the
// GL driver takes about as long as loading the content, so a launch can do both at once.
class AppWindow {
public:
    // Opens it on the calling thread, which must be the one that then calls runApp with it (SDL
    // wants its window's events on the thread that made it). Null, with the line runApp would
    // print in `error`, when no display can give a window.
    static std::unique_ptr<AppWindow> open(const AppConfig& config, std::string& error);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

private:
    explicit AppWindow(std::unique_ptr<WindowedPlatform> platform);
    friend int runApp(Engine&, const AppConfig&, const InputScript*, std::function<void(const std::string&)>,
                      std::unique_ptr<AppWindow>);
    std::unique_ptr<WindowedPlatform> platform_;
};

// Exit codes: 0 after a normal run; 1 when a window was asked for and no display can give one
// (one line on stderr says so); kExitScreenshotNotSaved when the run went on to its end but a
// screenshot could not be saved (a line on stderr names it and why). Adds a Pointer, a Keyboard and a Renderer to the engine if it has
// none.
int runApp(Engine& engine, const AppConfig& config, const InputScript* script,
           std::function<void(const std::string& name)> onScriptClick);
// The same in a window opened beforehand; a null window runs headless.
int runApp(Engine& engine, const AppConfig& config, const InputScript* script,
           std::function<void(const std::string& name)> onScriptClick, std::unique_ptr<AppWindow> window);

}  // namespace eng
