// Fuzz target: a WAV file as the sound loader decodes it. Decoding gives whole frames of samples
// or a WavError naming the file and the chunk at fault; never a read past the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const eng::PcmSound sound = eng::decodeWav(std::span<const std::uint8_t>(data, size), "fuzz.wav");
        if (sound.channels <= 0 || sound.samples.size() % static_cast<std::size_t>(sound.channels) != 0) std::abort();
    } catch (const eng::WavError&) {
    }
    return 0;
}
