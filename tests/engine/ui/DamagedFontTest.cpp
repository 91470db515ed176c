// Fonts cut short or damaged are refused with the file named, never read past their end.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace eng {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A font that cannot be opened gives an empty vector here; the size check at the start of the test
// is what catches that.
Bytes bundledFontBytes() {
    std::ifstream in(std::string(CUBETRAIL_SOURCE_CONTENT) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// TrueType numbers are big-endian, so the byte at the lowest position is the most significant: 00
// 01 00 00 reads as 65536.
std::uint32_t read32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}
void write16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void write32(Bytes& b, std::size_t at, std::uint32_t v) {
    write16(b, at, static_cast<std::uint16_t>(v >> 16));
    write16(b, at + 2, static_cast<std::uint16_t>(v));
}

// The table directory record of `tag` (its offset is at +8, its length at +12).
std::size_t recordOf(const Bytes& b, const std::string& tag) {
    // The header takes 12 bytes with the table count in bytes 4 and 5, and each directory record
    // after it takes 16, so record n starts at 12 + 16n.
    const std::size_t count = static_cast<std::size_t>(b[4] << 8 | b[5]);
    for (std::size_t r = 12; r < 12 + 16 * count; r += 16)
        if (std::string(b.begin() + static_cast<std::ptrdiff_t>(r), b.begin() + static_cast<std::ptrdiff_t>(r) + 4) == tag)
            return r;
    // Throwing stops a case from damaging the wrong bytes when a table is absent; tests call this
    // outside their try block, so it fails the test.
    throw std::logic_error("the bundled font has no " + tag);
}
std::size_t tableOf(const Bytes& b, const std::string& tag) { return read32(b, recordOf(b, tag) + 8); }

TEST(DamagedFontTest, IsRefusedNamingTheFileAndWhatIsWrong) {
    const Bytes font = bundledFontBytes();
    ASSERT_GT(font.size(), 100000u);
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"header only", [](Bytes& b) { b.resize(12); }, "table directory"},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, "runs past the end of the file"},
        {"one byte short", [](Bytes& b) { b.pop_back(); }, "runs past the end of the file"},
        {"random after the header",
         [](Bytes& b) {
             // The fixed seed gives the same bytes on every run. Bytes 0 to 3 stay, so the version
             // tag is still valid and the loader gets as far as the garbage that follows.
             std::uint32_t x = 12345;
             for (std::size_t i = 4; i < 4096; ++i) b[i] = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
             b.resize(4096);
         },
         "not a usable TrueType font"},
        {"a table longer than the file", [](Bytes& b) { write32(b, recordOf(b, "head") + 12, 0x7fffffffu); },
         "table 'head'"},
        {"no glyf", [](Bytes& b) { b[recordOf(b, "glyf")] = 'x'; }, "has no 'glyf' table"},
        {"a cmap subtable past the table",
         [](Bytes& b) {
             // Every subtable record is overwritten, so whichever one the loader picks points far
             // outside. Records are 8 bytes from cmap + 4, with the subtable offset in their
             // second half.
             const std::size_t cmap = tableOf(b, "cmap");
             for (std::size_t r = cmap + 4; r < cmap + 4 + 8u * (b[cmap + 2] << 8 | b[cmap + 3]); r += 8)
                 write32(b, r + 4, 0x00fffff0u);
         },
         "cmap"},
        {"more metrics than glyphs", [](Bytes& b) { write16(b, tableOf(b, "hhea") + 34, 0xffff); }, "hhea"},
        {"a composite glyph made of itself",
         [](Bytes& b) {
             // Glyph 0 (the box drawn for a missing character) becomes a composite of itself.
             const std::size_t loca = tableOf(b, "loca"), glyf = tableOf(b, "glyf");
             // The low byte of the 16-bit field at head + 50 is 1 for 32-bit loca entries. Short
             // entries store half the byte offset, hence the doubling on the next line.
             const bool longOffsets = b[tableOf(b, "head") + 51] == 1;
             const std::size_t at = glyf + (longOffsets ? read32(b, loca) : 2u * (b[loca] << 8 | b[loca + 1]));
             // A contour count of -1 marks a composite. The part list follows the 10-byte glyph
             // header: flags 0x0002 lack the 0x0020 "more parts" bit, so the list ends after one
             // part, glyph 0.
             write16(b, at, 0xffff);
             write16(b, at + 10, 0x0002);
             write16(b, at + 12, 0);
         },
         "glyph 0: its composite parts refer back to it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so no damage carries over to the next.
        Bytes damaged = font;
        c.damage(damaged);
        try {
            Font::fromMemory(damaged, "fonts/Damaged.ttf");
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the file name.
            EXPECT_EQ(message.rfind("fonts/Damaged.ttf: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace eng
