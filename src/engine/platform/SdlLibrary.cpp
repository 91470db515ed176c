// SdlLibrary: SDL2 opened by its soname, each function looked up once.
#include "engine/platform/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng {

const SdlApi* sdl(std::string* error) {
    auto fill = [](void* library, SdlApi& api, std::string& missing) {
#define CUBETRAIL_SDL_LOOK_UP(name) CUBETRAIL_LOOK_UP_FUNCTION("SDL_", name)
        CUBETRAIL_SDL_FUNCTIONS(CUBETRAIL_SDL_LOOK_UP)
#undef CUBETRAIL_SDL_LOOK_UP
        return true;
    };
    static const FunctionTable<SdlApi> table("libSDL2-2.0.so.0", fill);
    return table.get(error);
}

}  // namespace eng
