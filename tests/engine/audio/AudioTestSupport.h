// Helpers for the audio tests: WAV images built in memory, a scratch folder, the trace read back.
#pragma once

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace audiotest {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, low byte first as RIFF files store numbers: 0x1234 becomes 34 12.
// Higher bits are dropped without notice, so put32 splits its value into two calls.
inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

inline Bytes chunk(const char* tag, const Bytes& body) {
    Bytes b;
    putTag(b, tag);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, so an odd body gets a zero byte that the size above
    // leaves out: a body of 3 bytes has size 3 but makes a chunk of 12.
    if (body.size() % 2) b.push_back(0);
    return b;
}

inline Bytes fmtBody(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes b;
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, multiplied before the division: 44100 * 2 * 16 / 8 = 176400. The field
    // after it is the size of one frame, 2 * 16 / 8 = 4 for the same sound.
    put32(b, rate * channels * bits / 8);
    put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    put16(b, bits);
    return b;
}

inline Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    putTag(body, "WAVE");
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putTag(b, "RIFF");
    // Counts the WAVE tag and the chunks but not this header's own tag and size, so it is the file
    // length less 8.
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A 16-bit mono tone of `frames` samples at 8 kHz.
inline Bytes tone(std::uint32_t frames, std::uint32_t rate = 8000) {
    Bytes data;
    // A square wave with a period of 16 samples, 500 Hz at the default rate. The cast stores -8000
    // as its two's complement, 0xE0C0.
    for (std::uint32_t i = 0; i < frames; ++i) put16(data, (i % 16 < 8) ? 8000u : static_cast<std::uint16_t>(-8000));
    return riff({chunk("fmt ", fmtBody(1, 1, rate, 16)), chunk("data", data)});
}

// A scratch folder that can also write a file of bytes into itself.
class ScratchDir : public testsupport::ScratchDir {
public:
    std::filesystem::path write(const std::string& name, const Bytes& bytes) const {
        std::filesystem::path file = path() / name;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
};

// Every event of kind `ev` in a trace file.
inline std::vector<nlohmann::json> traceEvents(const std::filesystem::path& file, const std::string& ev) {
    std::vector<nlohmann::json> found;
    std::ifstream in(file);
    // One JSON object per line. A file that can't be opened gives an empty result, while a blank
    // or malformed line, or one without "ev", throws.
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        if (j.at("ev") == ev) found.push_back(std::move(j));
    }
    return found;
}

}  // namespace audiotest
