// BackgroundWork: how work meant for a thread of its own is started. The browser build has no
// threads (a page would need cross-origin isolation for them), so there such work runs in turn,
// when its result is first asked for.
//
//   auto parsing = std::async(eng::kOwnThread, [file] { return readJsonFile(file); });
#pragma once

#include <future>

namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kOwnThread = std::launch::deferred;
#else
inline constexpr std::launch kOwnThread = std::launch::async;
#endif

}  // namespace eng
