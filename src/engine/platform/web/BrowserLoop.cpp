// BrowserLoop: emscripten's main loop around the app loop's frame.
#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <chrono>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/store/Store.h"

namespace eng {

namespace {

struct BrowserLoop {
    Engine* engine = nullptr;
    std::function<bool()> frame;
    std::function<void()> finish;
    std::string scene;
};

// The page's back button arrives as the phone's back key.
void pressBacks(Engine& engine) {
    const int backs = EM_ASM_INT({
        const n = Module.cubetrailBack | 0;
        Module.cubetrailBack = 0;
        return n;
    });
    if (auto* keyboard = engine.find<Keyboard>())
        for (int i = 0; i < backs; ++i) keyboard->press(Key::Back);
}

void askForSave() {
    EM_ASM({ if (Module.cubetrailSaved) Module.cubetrailSaved(); });
}

void runOne(void* state) {
    auto& loop = *static_cast<BrowserLoop*>(state);
    pressBacks(*loop.engine);
    const auto start = std::chrono::steady_clock::now();
    const bool more = loop.frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const std::string scene = loop.engine->activeSceneName();
    if (scene != loop.scene) {
        loop.scene = scene;
        askForSave();
    }
    EM_ASM({ if (Module.cubetrailFrame) Module.cubetrailFrame($0, UTF8ToString($1)); }, ms, scene.c_str());
    if (more) return;
    emscripten_cancel_main_loop();
    loop.finish();
    EM_ASM({ if (Module.cubetrailSaved) Module.cubetrailSaved(); if (Module.cubetrailQuit) Module.cubetrailQuit(); });
}

}  // namespace

// The page is going away (pagehide): the game quits as on closing its window, so that what is
// written at quit (the time offline earnings count from) is there to be flushed.
extern "C" EMSCRIPTEN_KEEPALIVE void cubetrail_page_hide(void* state) {
    auto& loop = *static_cast<BrowserLoop*>(state);
    emscripten_cancel_main_loop();
    loop.finish();
}

void runBrowserLoop(Engine& engine, std::function<bool()> frame, std::function<void()> finish) {
    // Lives as long as the page: the loop is never left but by closing it.
    auto* loop = new BrowserLoop{&engine, std::move(frame), std::move(finish), {}};
    EM_ASM({ Module.cubetrailLoop = $0; }, loop);
    // A purchase (the charge and what it buys) goes out in the frame it is made, not a second
    // later: a phone may end the tab while its draw is still being shown.
    if (auto* store = engine.find<Store>()) store->setTransactionListener(askForSave);
    emscripten_set_main_loop_arg(runOne, loop, 0, 1);
    __builtin_unreachable();
}

}  // namespace eng
