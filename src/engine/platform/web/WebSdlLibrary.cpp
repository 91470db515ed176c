// WebSdlLibrary: the browser build links SDL (there is no dlopen there), so the table holds SDL's
// own functions.
#include "engine/platform/SdlLibrary.h"

namespace eng {

const SdlApi* sdl(std::string*) {
    static const SdlApi api = [] {
        SdlApi linked;
#define CUBETRAIL_SDL_LINKED(name) linked.name = &::SDL_##name;
        CUBETRAIL_SDL_FUNCTIONS(CUBETRAIL_SDL_LINKED)
#undef CUBETRAIL_SDL_LINKED
        return linked;
    }();
    return &api;
}

}  // namespace eng
