// WavDecoder: RIFF/WAVE files of PCM samples, 8 or 16 bits, one or two channels.
//
// Every length read from the file is checked against the bytes actually there, so a truncated or
// damaged file is an error naming the file and the chunk at fault, never a read past the end.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// what() reads "FILE: FAULT"; fault() is the part after the file.
class WavError : public std::runtime_error {
public:
    WavError(std::string_view where, std::string fault)
        : std::runtime_error(std::string(where) + ": " + fault), fault_(std::move(fault)) {}
    const std::string& fault() const { return fault_; }

private:
    std::string fault_;
};

struct PcmSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved; 8-bit input is widened
};

// `where` names the file in error messages.
PcmSound decodeWav(std::span<const std::uint8_t> bytes, std::string_view where);

}  // namespace eng
