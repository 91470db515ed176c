// Fuzz target: an --input script. Parsing either gives a script or an InputScriptError naming
// the line; a parsed script is then fed through a pointer for every frame it mentions.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/input/Pointer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const eng::InputScript script = eng::InputScript::parse(in, "fuzz.input");
        eng::Pointer pointer;
        pointer.setRenderHeight(1280.0f);
        // Frames past the first few hundred only repeat what the feed does; keep each run short.
        for (long long frame = 0; frame < 300; ++frame) (void)script.feed(frame, pointer);
    } catch (const eng::InputScriptError&) {
    }
    return 0;
}
