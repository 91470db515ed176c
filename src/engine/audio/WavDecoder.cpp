// WavDecoder: chunk walk over the RIFF container and PCM conversion to 16-bit.
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <optional>

namespace eng {

namespace {

// Turns the bytes of a WAV file into interleaved 16-bit samples, or throws a WavError through
// fail(). decodeWav() walks the chunks until it has both the format and the sample data, in
// whichever order they come, and only then converts. readFormat() vets the format first, and the
// conversion relies on its checks: one or two channels, 8 or 16 bits and a block align that is
// never zero. The small read helpers do no bounds checks, so their callers must test the length
// before calling.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t read16(std::span<const std::uint8_t> b, std::size_t at) {
    // WAV numbers are little-endian, low byte first: the bytes 44 AC in hex give AC44, which is
    // 44100.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened before its shift, because a plain byte becomes a signed int and a shift
    // by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint16_t blockAlign;
    std::uint16_t bits;
};

[[noreturn]] void fail(std::string_view where, std::string fault) { throw WavError(where, std::move(fault)); }

Format readFormat(std::span<const std::uint8_t> chunk, std::string_view where) {
    if (chunk.size() < 16) fail(where, "fmt chunk is " + std::to_string(chunk.size()) + " bytes, needs 16");
    std::uint16_t tag = read16(chunk, 0);
    if (tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 26) fail(where, "fmt chunk: extensible format is missing its sub-format");
        // The sub-format starts at offset 24, hence the need for 26 bytes above. From here on the
        // extensible kind is judged like a plain one.
        tag = read16(chunk, 24);
    }
    if (tag != kFormatPcm)
        fail(where, "fmt chunk: format " + std::to_string(tag) + " is not supported (PCM only)");
    Format f{read16(chunk, 2), read32(chunk, 4), read16(chunk, 12), read16(chunk, 14)};
    if (f.channels != 1 && f.channels != 2)
        fail(where, "fmt chunk: " + std::to_string(f.channels) + " channels is not supported (1 or 2)");
    if (f.bits != 8 && f.bits != 16)
        fail(where, "fmt chunk: " + std::to_string(f.bits) + " bits per sample is not supported (8 or 16)");
    if (f.sampleRate < 1000 || f.sampleRate > 384000)
        fail(where, "fmt chunk: sample rate " + std::to_string(f.sampleRate) + " is out of range");
    // With the channels and bits checked above, the align can only be 1, 2 or 4; 16-bit stereo
    // gives 2 * 2 = 4. decodeWav() divides by it.
    if (f.blockAlign != f.channels * (f.bits / 8))
        fail(where, "fmt chunk: block align " + std::to_string(f.blockAlign) + " does not match " +
                        std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

}  // namespace

PcmSound decodeWav(std::span<const std::uint8_t> bytes, std::string_view where) {
    if (bytes.size() < 12) fail(where, "too short for a RIFF header (" + std::to_string(bytes.size()) + " bytes)");
    if (!tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) fail(where, "not a RIFF/WAVE file");

    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk without an error. This also
    // covers the padding step, which can put the position one past the end.
    while (at + 8 <= bytes.size()) {
        std::string tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
        std::uint32_t size = read32(bytes, at + 4);
        std::size_t body = at + 8;
        // Compared by subtraction because body + size could wrap where size_t has 32 bits. The
        // loop condition guarantees that body is not past the end, so the subtraction itself
        // cannot wrap.
        if (size > bytes.size() - body)
            fail(where, "chunk '" + tag + "' claims " + std::to_string(size) + " bytes but only " +
                            std::to_string(bytes.size() - body) + " remain (truncated file?)");
        auto chunk = bytes.subspan(body, size);
        if (tag == "fmt ")
            format = readFormat(chunk, where);
        else if (tag == "data")
            data = chunk;
        // Chunks after this point are not looked at, so damage behind them goes unnoticed. If one
        // kind repeats before the other turns up, the last one counts.
        if (format && data) break;
        // A 5-byte chunk is followed by one pad byte, so the next header is 6 bytes after the body
        // starts.
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    if (!format) fail(where, "no fmt chunk");
    if (!data) fail(where, "no data chunk");
    if (data->empty()) fail(where, "data chunk holds no samples");
    if (data->size() % format->blockAlign != 0)
        fail(where, "data chunk of " + std::to_string(data->size()) + " bytes is not a whole number of " +
                        std::to_string(format->blockAlign) + "-byte frames");

    PcmSound sound;
    sound.channels = format->channels;
    sound.sampleRate = static_cast<int>(format->sampleRate);
    const auto& pcm = *data;
    if (format->bits == 8) {
        sound.samples.reserve(pcm.size());
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (std::uint8_t v : pcm) sound.samples.push_back(static_cast<std::int16_t>((v - 128) * 256));
    } else {
        sound.samples.reserve(pcm.size() / 2);
        // The frame check above makes the size even, so no byte is left over. The cast to signed
        // turns FFFF in hex into -1.
        for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
            sound.samples.push_back(static_cast<std::int16_t>(read16(pcm, i)));
    }
    return sound;
}

}  // namespace eng
