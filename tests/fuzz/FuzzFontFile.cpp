// Fuzz target: a TrueType file as the font loader reads it (no baked table beside it). Loading
// gives a font or a std::runtime_error naming the file; a loaded font then lays out and measures
// text, which reads its kerning. Anything else (a crash, a read past the data, a hang) is a bug.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto font = eng::Font::fromMemory(std::vector<std::uint8_t>(data, data + size), "fuzz.ttf");
        (void)font->layout("AVATAR Wa\xc3\xa9y\n?", 32.0f, {0.0f, 0.0f});
        (void)font->measure("To LEVEL 12", 20.0f);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
