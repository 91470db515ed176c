// AudioClip: construction from decoded PCM and from WAV bytes or files.
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "engine/audio/WavDecoder.h"

namespace eng {

// Channels and sample rate are raised to at least 1 because frames() and duration() divide by
// them: 0 channels become 1.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels < 1 ? 1 : channels), sampleRate_(sampleRate < 1 ? 1 : sampleRate),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, std::string name) {
    // The name is lent to the decoder for its errors first and moved into the clip only
    // afterwards.
    PcmSound pcm = decodeWav(bytes, name);
    return std::make_shared<AudioClip>(std::move(name), pcm.channels, pcm.sampleRate, std::move(pcm.samples));
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw WavError(file.string(), "cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here, so only bad(), a real read error, counts as
    // failure.
    if (in.bad()) throw WavError(file.string(), "read failed");
    // Decoding errors carry the file's path even when the caller gave a name.
    PcmSound pcm = decodeWav(bytes, file.string());
    if (name.empty()) name = file.string();
    return std::make_shared<AudioClip>(std::move(name), pcm.channels, pcm.sampleRate, std::move(pcm.samples));
}

}  // namespace eng
