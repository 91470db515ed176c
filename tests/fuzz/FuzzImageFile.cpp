// Fuzz target: an image file as the texture loader decodes it. The first byte chooses whether a
// grey file stays one channel (the font atlas) or becomes RGBA (every other texture). Decoding
// gives an image of the size it says, at most kMaxImageSide a side, or a std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/render/ImageIo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool keepGrey = (data[0] & 1) != 0;
    try {
        const eng::Image image = eng::decodeImage(std::vector<std::uint8_t>(data + 1, data + size), "fuzz.png", keepGrey);
        const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        if (image.width <= 0 || image.height <= 0 || image.width > eng::kMaxImageSide ||
            image.height > eng::kMaxImageSide || image.pixels.size() != pixels * static_cast<std::size_t>(image.channels))
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
