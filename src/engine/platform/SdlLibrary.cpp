// SdlLibrary: dlopen of SDL2 by its soname, each function looked up once.
#include "engine/platform/SdlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace eng {

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

struct Opened {
    std::optional<SdlApi> api;
    std::string error;
};

Opened open() {
    // Never closed: SDL keeps threads and handlers of its own until the process ends.
    void* library = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        return {std::nullopt, std::string("cannot load ") + kSdlLibrary + (why ? std::string(": ") + why : "")};
    }
    SdlApi api;
    std::string missing;
#define CUBETRAIL_SDL_LOOK_UP(name)                                                                \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, "SDL_" #name));                \
    if (!api.name && missing.empty()) missing = "SDL_" #name;
    CUBETRAIL_SDL_FUNCTIONS(CUBETRAIL_SDL_LOOK_UP)
#undef CUBETRAIL_SDL_LOOK_UP
    if (!missing.empty()) return {std::nullopt, std::string(kSdlLibrary) + " has no " + missing};
    return {api, {}};
}

}  // namespace

const SdlApi* sdl(std::string* error) {
    static const Opened opened = open();
    if (!opened.api && error) *error = opened.error;
    return opened.api ? &*opened.api : nullptr;
}

}  // namespace eng
