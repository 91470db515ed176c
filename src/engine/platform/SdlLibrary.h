// SdlLibrary: SDL2, opened the first time a window, an offscreen picture or a game controller
// needs it instead of being linked. A headless run then never loads it: with the display, sound
// and input libraries it brings along, loading it was a quarter of a headless launch.
//
//   const SdlApi* api = sdl(&error);   // null when libSDL2 cannot be opened; `error` says why
//   if (api) api->InitSubSystem(SDL_INIT_VIDEO);
//
// Only the functions the engine calls are here; SDL's types and constants come from its header
// as before. Depends on: SDL2's headers, SharedLibrary.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace eng {

#define CUBETRAIL_SDL_FUNCTIONS(X)                                                                        \
    X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetError) X(SetHint) X(GetCurrentVideoDriver)         \
    X(PollEvent) X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(SetWindowSize) X(GetWindowID)        \
    X(GL_ResetAttributes) X(GetDisplayBounds)                                                           \
    X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext) X(GL_MakeCurrent)                      \
    X(GL_GetDrawableSize) X(GL_SwapWindow) X(GL_SetSwapInterval) X(NumJoysticks) X(IsGameController)   \
    X(GameControllerOpen) X(GameControllerClose) X(GameControllerGetAttached) X(GameControllerRumble)

// One pointer per function, named as SDL names it without its prefix: api->CreateWindow(...).
struct SdlApi {
#define CUBETRAIL_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    CUBETRAIL_SDL_FUNCTIONS(CUBETRAIL_SDL_POINTER)
#undef CUBETRAIL_SDL_POINTER
};

// Opens SDL on the first call (from any thread; later calls get the same answer). Null, with the
// reason in `*error` when it is given, when the library or one of its functions is missing.
const SdlApi* sdl(std::string* error = nullptr);

}  // namespace eng
