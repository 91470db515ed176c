// OpenAlLibrary: OpenAL Soft opened by its soname, each function looked up once.
#include "engine/audio/OpenAlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace eng {

const OpenAlApi* openAl(std::string* error) {
    auto fill = [](void* library, OpenAlApi& api, std::string& missing) {
#define CUBETRAIL_OPENAL_LOOK_UP(name) CUBETRAIL_LOOK_UP_FUNCTION("", name)
        CUBETRAIL_OPENAL_FUNCTIONS(CUBETRAIL_OPENAL_LOOK_UP)
#undef CUBETRAIL_OPENAL_LOOK_UP
        return true;
    };
    static const FunctionTable<OpenAlApi> table("libopenal.so.1", fill);
    return table.get(error);
}

}  // namespace eng
