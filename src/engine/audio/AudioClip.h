// AudioClip: a decoded sound, 16-bit interleaved PCM, named by its resource path.
//
// Clips are shared (std::shared_ptr) between sources and the output: a sound keeps its clip alive
// until it has finished, even if everyone else has let go of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    // Decodes a WAV image; throws WavError naming `name` and the fault.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, std::string name);
    // Reads and decodes a WAV file; errors name the file. `name` defaults to the file's path.
    static std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string name = {});

    // What the trace calls the clip: its resource path, such as "Sounds/pop".
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double duration() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

}  // namespace eng
