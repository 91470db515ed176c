/*
 * Feeds decodeWav WAV images built in memory and checks the samples it returns or the WavError it
 * throws. The images are assembled from the inside out: fmtBody and raw sample bytes go into
 * chunk, and the chunks go into riff, which fills in the sizes, so a test can spoil one field and
 * leave the rest valid. Accepted layouts come first, then faults with their messages, then the
 * prefixes of a good file. The last test goes through a real file and AudioClip::loadWav, which
 * reports a missing file as a WavError too.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavDecoder.h"

namespace eng {
namespace {

using namespace audiotest;

TEST(WavDecoderTest, DecodesEachSupportedLayout) {
    // 8-bit WAV samples are unsigned with silence at 128, and widen as (v - 128) * 256: 0 gives
    // -32768, 128 gives 0 and 255 gives 127 * 256 = 32512.
    Bytes mono8 = riff({chunk("fmt ", fmtBody(1, 1, 11025, 8)), chunk("data", {0, 128, 255})});
    PcmSound a = decodeWav(mono8, "mono8.wav");
    EXPECT_EQ(a.channels, 1);
    EXPECT_EQ(a.sampleRate, 11025);
    EXPECT_EQ(a.samples, (std::vector<std::int16_t>{-32768, 0, 32512}));

    Bytes data;
    // Two stereo frames, left sample first. 0xFFFF and 0x8000 check that 16-bit samples are read
    // as signed: -1 and -32768.
    for (std::uint16_t v : {1, 2, 0xFFFF, 0x8000}) put16(data, v);
    // Unknown chunks before the samples are skipped, odd ones with their pad byte.
    Bytes stereo16 =
        riff({chunk("LIST", {'a', 'b', 'c'}), chunk("fmt ", fmtBody(1, 2, 44100, 16)), chunk("data", data)});
    PcmSound b = decodeWav(stereo16, "stereo16.wav");
    EXPECT_EQ(b.channels, 2);
    EXPECT_EQ(b.samples, (std::vector<std::int16_t>{1, 2, -1, -32768}));

    // The extensible form puts 0xFFFE in the format field and the real format in the first two
    // bytes of a 16-byte GUID. The body grows from 16 to 40 bytes: 16 + 2 + 2 + 4 + 2 + 14.
    Bytes extensible = fmtBody(0xFFFE, 1, 22050, 16);
    put16(extensible, 22);              // extension size
    put16(extensible, 16);              // valid bits
    put32(extensible, 4);               // channel mask
    put16(extensible, 1);               // sub-format: PCM ...
    extensible.resize(extensible.size() + 14, 0);  // ... and the rest of the GUID
    PcmSound c = decodeWav(riff({chunk("fmt ", extensible), chunk("data", {0x10, 0x00})}), "ext.wav");
    EXPECT_EQ(c.sampleRate, 22050);
    EXPECT_EQ(c.samples, (std::vector<std::int16_t>{16}));
}

TEST(WavDecoderTest, BadFilesAreClearErrorsNamingFileAndFault) {
    const Bytes fmt16 = chunk("fmt ", fmtBody(1, 1, 8000, 16));
    Bytes good = tone(100);
    // tone(100) is 44 bytes of headers and 200 of samples, so dropping 50 leaves 150 behind a data
    // header that still claims 200.
    Bytes truncated(good.begin(), good.end() - 50);
    Bytes shortFmtBody = fmtBody(1, 1, 8000, 16);
    // Ten bytes end inside the byte rate, before the block align and bits fields. chunk writes the
    // size 10, so the chunk itself is whole and just its content is too short.
    shortFmtBody.resize(10);
    Bytes shortFmt = chunk("fmt ", shortFmtBody);
    Bytes badAlign = fmtBody(1, 1, 8000, 16);
    // Offset 12 is the low byte of the block align, after 2 + 2 + 4 + 4 bytes. Mono 16-bit sound
    // needs 2 there.
    badAlign[12] = 4;

    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // Each image has one fault, so the message can be tied to it. In "truncated header" the 30
    // bytes hold 12 of RIFF header, 8 of chunk header and 10 of the 16 that fmt claims.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not riff", Bytes(64, 'x'), "not a RIFF/WAVE"},
        {"truncated data", truncated, "chunk 'data' claims 200 bytes but only 150 remain"},
        {"truncated header", Bytes(good.begin(), good.begin() + 30), "chunk 'fmt ' claims 16 bytes"},
        {"no fmt", riff({chunk("data", {0, 0})}), "no fmt chunk"},
        {"no data", riff({fmt16}), "no data chunk"},
        {"empty data", riff({fmt16, chunk("data", {})}), "holds no samples"},
        {"half a frame", riff({fmt16, chunk("data", {1, 2, 3})}), "not a whole number of 2-byte frames"},
        {"short fmt", riff({shortFmt, chunk("data", {0, 0})}), "fmt chunk is 10 bytes"},
        {"float samples", riff({chunk("fmt ", fmtBody(3, 1, 8000, 32)), chunk("data", {0, 0, 0, 0})}), "format 3"},
        {"24 bits", riff({chunk("fmt ", fmtBody(1, 1, 8000, 24)), chunk("data", {0, 0, 0})}), "24 bits per sample"},
        {"three channels", riff({chunk("fmt ", fmtBody(1, 3, 8000, 16)), chunk("data", {0, 0})}), "3 channels"},
        {"zero rate", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), chunk("data", {0, 0})}), "sample rate 0"},
        {"wrong block align", riff({chunk("fmt ", badAlign), chunk("data", {0, 0})}), "block align 4"},
    };
    for (const Case& c : cases) {
        try {
            decodeWav(c.bytes, "Sounds/bad.wav");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const WavError& e) {
            std::string message = e.what();
            // rfind with start 0 can match at the beginning alone, so this is a prefix test: the
            // message must open with the name given to decodeWav.
            EXPECT_EQ(message.rfind("Sounds/bad.wav: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(WavDecoderTest, EveryCutOfAGoodFileIsRefusedCleanly) {
    // The data chunk comes last and has an even size, so there is no trailing pad byte and each
    // shorter prefix loses something that was declared. Cuts that leave a whole number of 4-byte
    // frames must be refused as well.
    Bytes good = riff({chunk("LIST", {'x'}), chunk("fmt ", fmtBody(1, 2, 8000, 16)), chunk("data", Bytes(64, 7))});
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(decodeWav(std::span(good.data(), n), "cut.wav"), WavError) << "cut at " << n;
    EXPECT_NO_THROW(decodeWav(good, "whole.wav"));
}

TEST(WavDecoderTest, ClipFromFileKnowsItsLengthAndName) {
    ScratchDir dir;
    // 4000 frames at the default 8000 Hz last 0.5 seconds.
    auto file = dir.write("pop.wav", tone(4000));
    auto clip = AudioClip::loadWav(file, "Sounds/pop");
    EXPECT_EQ(clip->name(), "Sounds/pop");
    EXPECT_EQ(clip->frames(), 4000u);
    EXPECT_DOUBLE_EQ(clip->duration(), 0.5);

    auto missing = dir.path() / "missing.wav";
    try {
        // Loaded without a name, so the message has to identify the sound by its file path.
        AudioClip::loadWav(missing);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const WavError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace eng
