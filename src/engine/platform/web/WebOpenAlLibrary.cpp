// WebOpenAlLibrary: the browser build links emscripten's OpenAL (on Web Audio), so the table
// holds its own functions.
#include "engine/audio/OpenAlLibrary.h"

namespace eng {

const OpenAlApi* openAl(std::string*) {
    static const OpenAlApi api = [] {
        OpenAlApi linked;
#define CUBETRAIL_OPENAL_LINKED(name) linked.name = &::name;
        CUBETRAIL_OPENAL_FUNCTIONS(CUBETRAIL_OPENAL_LINKED)
#undef CUBETRAIL_OPENAL_LINKED
        return linked;
    }();
    return &api;
}

}  // namespace eng
