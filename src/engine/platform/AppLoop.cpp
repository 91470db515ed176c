// AppLoop: the frame loop over SDL (windowed) or over nothing at all (headless).
#include "engine/platform/AppLoop.h"

#include "engine/platform/SdlLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"
#include "engine/platform/FramePacer.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserLoop.h"
#endif
#include "engine/render/GlWindow.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr float kHeadlessDt = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (debugger, window drag) is not a leap in time

std::string noDisplay(const std::string& why) {
    return "cubetrail: no display available (SDL: " + why + "); use --headless to run without a window\n";
}

}  // namespace

// The window, its letterbox and the pointer mapping; SDL stays in here.
class WindowedPlatform {
public:
    WindowedPlatform() = default;
    ~WindowedPlatform() {
        if (renderer_) renderer_->attachSurface(nullptr);
        window_.reset();
        if (videoStarted_) sdl()->QuitSubSystem(SDL_INIT_VIDEO);
    }
    WindowedPlatform(const WindowedPlatform&) = delete;
    WindowedPlatform& operator=(const WindowedPlatform&) = delete;

    // False, with the line to print in `error`, when there is no display to open a window on.
    bool open(const AppConfig& config, std::string& error) {
        std::string why;
        if (!sdl(&why)) {
            error = noDisplay(why);
            return false;
        }
#if defined(__linux__) && !defined(__ANDROID__)
        // Probing for a display with none set makes the Wayland client print its own complaint;
        // say it once ourselves instead, and probe only the kind of display that is named.
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (!std::getenv("SDL_VIDEODRIVER")) {
            if (!x11 && !wayland) {
                error = noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
                return false;
            }
            if (!wayland) sdl()->SetHint(SDL_HINT_VIDEODRIVER, "x11");
        }
#endif
        if (sdl()->InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = noDisplay(sdl()->GetError());
            return false;
        }
        videoStarted_ = true;
        // SDL falls back to its offscreen or dummy driver when there is no display; a window
        // there would show nobody anything, so only take it when asked for by name.
        const char* driver = sdl()->GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && !(asked && std::strcmp(asked, driver) == 0)) {
            error = noDisplay(std::string("only the '") + driver + "' video driver is available");
            return false;
        }
        GlWindow::Options options;
        options.title = config.windowTitle;
        options.size = config.size;
        options.fullscreen = config.fullscreen;
        window_ = GlWindow::open(options, why);
        if (!window_) {
            error = noDisplay(why);
            return false;
        }
        return true;
    }

    // The engine's side, once it is there: drawing goes into the window, the pointer maps onto
    // the picture.
    void attach(Renderer& renderer, Pointer& pointer, Keyboard& keyboard, const AppConfig& config) {
        renderer_ = &renderer;
        pointer_ = &pointer;
        keyboard_ = &keyboard;
        tallest_ = config.tallestAspect;
        widest_ = config.widestAspect;
        renderer.attachSurface(window_.get());
        layout();
    }

    // After the first picture is shown: that one goes out at once instead of waiting for a
    // vertical blank, and the frames after it are paced by the display.
    void startVsync() {
        if (vsyncAsked_) return;
        vsyncAsked_ = true;
        vsync_ = window_->enableVsync();
    }

    // Window events of this frame; false once the window has been closed.
    void pollEvents(Engine& engine) {
        SDL_Event e;
        while (sdl()->PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: engine.requestQuit(); break;
                case SDL_WINDOWEVENT:
                    // A window made anew (see GlWindow::followResize) leaves the old one's last events.
                    if (e.window.windowID != window_->windowId()) break;
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_CLOSE: engine.requestQuit(); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: paused_ = true; break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: paused_ = false; break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            window_->followResize();
                            layout();
                            break;
                        default: break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE) keyboard_->press(Key::Escape);
                    if (e.key.keysym.sym == SDLK_AC_BACK) keyboard_->press(Key::Back);
                    break;
                // Touches also arrive as synthetic mouse events; the finger events stand for them.
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        pointer_->press(fromWindow({e.button.x, e.button.y}));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        pointer_->release(fromWindow({e.button.x, e.button.y}));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) pointer_->move(fromWindow({e.motion.x, e.motion.y}));
                    break;
                case SDL_FINGERDOWN:
                    if (!finger_) {
                        finger_ = e.tfinger.fingerId;
                        pointer_->press(fromTouch(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (finger_ && *finger_ == e.tfinger.fingerId) pointer_->move(fromTouch(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (finger_ && *finger_ == e.tfinger.fingerId) {
                        finger_.reset();
                        pointer_->release(fromTouch(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                default: break;
            }
        }
    }

    bool paused() const { return paused_; }
    bool vsync() const { return vsync_; }

private:
    // The picture fills the drawable, at full drawable resolution, at the portrait aspects the
    // game is laid out for, and is letterboxed at the nearest of them in any other.
    void layout() {
        box_ = Letterbox::fitBetween(window_->drawableSize(), tallest_, widest_);
        renderer_->setRenderSize(box_.size);
        pointer_->setRenderHeight(static_cast<float>(box_.size.y));
    }
    glm::vec2 fromWindow(glm::vec2 windowPoint) const {
        glm::vec2 win(window_->windowSize());
        glm::vec2 drawable(window_->drawableSize());
        glm::vec2 scale = glm::vec2(win.x > 0 ? drawable.x / win.x : 1.0f, win.y > 0 ? drawable.y / win.y : 1.0f);
        return box_.toPicture(windowPoint * scale, renderer_->renderSize());
    }
    glm::vec2 fromTouch(float x, float y) const {
        return fromWindow(glm::vec2(x, y) * glm::vec2(window_->windowSize()));
    }

    Renderer* renderer_ = nullptr;
    Pointer* pointer_ = nullptr;
    Keyboard* keyboard_ = nullptr;
    glm::ivec2 tallest_{1, 1}, widest_{1, 1};
    std::unique_ptr<GlWindow> window_;
    Letterbox box_;
    std::optional<SDL_FingerID> finger_;
    bool videoStarted_ = false;
    bool paused_ = false;
    bool vsyncAsked_ = false;
    bool vsync_ = false;
};

namespace {

// False when one of the frame's screenshots was not saved (each said on stderr).
bool saveScreenshots(const AppConfig& config, long long frame, Renderer& renderer) {
    bool saved = true;
    for (const auto& [at, path] : config.screenshots) {
        if (at != frame) continue;
        auto image = renderer.capture();
        std::string error = renderer.lastError();
        if (image && writePng(*image, path, error)) continue;
        std::cerr << "cubetrail: screenshot " << path.string() << " not saved ("
                  << (error.empty() ? "nothing was drawn" : error) << ")\n";
        saved = false;
    }
    return saved;
}

}  // namespace

AppWindow::AppWindow(std::unique_ptr<WindowedPlatform> platform) : platform_(std::move(platform)) {}

AppWindow::~AppWindow() = default;

std::unique_ptr<AppWindow> AppWindow::open(const AppConfig& config, std::string& error) {
    auto platform = std::make_unique<WindowedPlatform>();
    if (!platform->open(config, error)) return nullptr;
    return std::unique_ptr<AppWindow>(new AppWindow(std::move(platform)));
}

int runApp(Engine& engine, const AppConfig& config, const InputScript* script,
           std::function<void(const std::string& name)> onScriptClick) {
    std::unique_ptr<AppWindow> window;
    if (!config.headless) {
        std::string error;
        window = AppWindow::open(config, error);
        if (!window) {
            std::cerr << error;
            return 1;
        }
    }
    return runApp(engine, config, script, std::move(onScriptClick), std::move(window));
}

int runApp(Engine& engine, const AppConfig& appConfig, const InputScript* script,
           std::function<void(const std::string& name)> onClick, std::unique_ptr<AppWindow> opened) {
    Pointer* pointer = engine.find<Pointer>();
    if (!pointer) pointer = &engine.addSystem(std::make_unique<Pointer>());
    Keyboard* keyboard = engine.find<Keyboard>();
    if (!keyboard) keyboard = &engine.addSystem(std::make_unique<Keyboard>());
    Renderer* renderer = engine.find<Renderer>();
    if (!renderer) renderer = &engine.addSystem(std::make_unique<Renderer>());
    glm::ivec2 size = glm::max(appConfig.size, glm::ivec2(1));
    renderer->setRenderSize(size);
    pointer->setRenderHeight(static_cast<float>(size.y));

    // What the frames use lives on the heap: in a page the browser calls them after this
    // function's stack has been given back.
    struct Loop {
        AppConfig config;
        std::function<void(const std::string& name)> onScriptClick;
        // The window goes when the loop is over, taking the renderer's GL objects with its context.
        std::unique_ptr<WindowedPlatform> window;
        FramePacer pacer;
        long long frame = 0;
        bool screenshotsLost = false;
    };
    auto loop = std::make_shared<Loop>(Loop{appConfig, std::move(onClick), nullptr, {}, 0, false});
    if (opened) {
        loop->window = std::move(opened->platform_);
        opened.reset();
        loop->window->attach(*renderer, *pointer, *keyboard, loop->config);
    }
    loop->pacer.tick();

    // One frame; false once the loop is over.
    auto runFrame = [loop, &engine, script, pointer, keyboard, renderer]() -> bool {
        const AppConfig& config = loop->config;
        const auto& onScriptClick = loop->onScriptClick;
        auto& window = loop->window;
        FramePacer& pacer = loop->pacer;
        long long& frame = loop->frame;
        if (engine.hasQuit() || engine.quitRequested()) return false;
        if (config.frames && frame >= *config.frames) return false;
        if (config.beforeFrame) config.beforeFrame(frame);
        if (window) {
            window->pollEvents(engine);
            if (engine.quitRequested()) return false;
            if (window->paused()) {
                // No game time passes while the player is away; the clock restarts on return.
                pacer.idle();
                pacer.tick();
                return true;
            }
        }
        if (script) {
            engine.openFrame();
            for (const auto& e : script->feed(frame, *pointer, keyboard)) {
                if (e.kind == InputScript::Event::Kind::Click && onScriptClick) onScriptClick(e.name);
                if (e.kind == InputScript::Event::Kind::Quit) engine.requestQuit();
            }
        }

        float dt = kHeadlessDt;
        double real = pacer.tick();
        if (config.fixedDt) dt = *config.fixedDt;
        else if (window) dt = static_cast<float>(std::min(real, static_cast<double>(kLongestFrame)));
        bool shotDue = std::any_of(config.screenshots.begin(), config.screenshots.end(),
                                   [frame](const auto& s) { return s.first == frame; });
        engine.setDrawsThisFrame(window || shotDue);
        renderer->setCaptureNext(shotDue);
        engine.runFrame(dt);
        if (window || shotDue) engine.render();
        if (window) window->startVsync();
        if (shotDue && !saveScreenshots(config, frame, *renderer)) loop->screenshotsLost = true;
        ++frame;
        // After the last frame, or a quit, the run ends at once instead of waiting out the frame.
        const bool last = (config.frames && frame >= *config.frames) || engine.quitRequested();
        if (window && !last) pacer.wait(engine.targetFrameRate());
        return true;
    };
    auto finish = [loop, &engine] {
        if (!engine.hasQuit()) engine.quit();
        loop->window.reset();
    };
#ifdef __EMSCRIPTEN__
    // A page's frames are the browser's: this hands the loop over and does not return.
    if (loop->window) runBrowserLoop(engine, runFrame, finish);
#endif
    while (runFrame()) {
    }
    finish();
    return loop->screenshotsLost ? kExitScreenshotNotSaved : 0;
}

}  // namespace eng
