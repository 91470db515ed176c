// BrowserLoop: a page's frame loop. The browser calls each frame (requestAnimationFrame) and the
// page's script talks to the game through a few fields of the emscripten Module:
//   Module.cubetrailBack     back presses waiting (the browser's back button), read each frame;
//   Module.cubetrailSaved()  called when the save store should reach IndexedDB now (a scene load,
//                            a store transaction such as a purchase);
//   Module.cubetrailFrame(ms, scene)  after each frame: its time and the active scene's name.
#pragma once

#include <functional>

namespace eng {

class Engine;

// Hands `frame` to the browser, called once per animation frame until it returns false; then
// `finish` runs and the loop is over. Does not return: the calling function's stack stays as it
// is, so what `frame` refers to there lives on.
[[noreturn]] void runBrowserLoop(Engine& engine, std::function<bool()> frame, std::function<void()> finish);

}  // namespace eng
