// checkTrueType: a walk over every part of a TrueType file that stb_truetype reads, each read
// checked against the bounds of its table.
#include "engine/render/TrueTypeCheck.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Nothing in this file catches the exception, so the first failed check ends the whole walk and
// its message reaches the caller of checkTrueType().
[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

// Packs four characters with the first in the highest byte, the order u32() reads them in, so
// "OTTO" gives 0x4F54544F. Going through unsigned char keeps a character above 127 from spreading
// its sign bit.
constexpr std::uint32_t tagOf(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// A stretch of the file; every read is checked against its end. Offsets are from its start.
class Range {
public:
    // The constructor checks nothing itself: from() and part() check their bounds before they call
    // it, and the range for the whole file starts at 0 with the full size.
    Range(Bytes file, std::uint64_t offset, std::uint64_t length, std::string name)
        : file_(file), offset_(offset), length_(length), name_(std::move(name)) {}

    std::uint64_t size() const { return length_; }
    const std::string& name() const { return name_; }

    // Subtracting from length_ instead of adding at + bytes means that huge values cannot wrap
    // around. With 10 bytes, a read of 4 at 8 is refused since 4 > 2, while 0 bytes at 10 pass.
    void need(std::uint64_t at, std::uint64_t bytes) const {
        if (at > length_ || bytes > length_ - at)
            refuse(name_ + " ends too soon (" + std::to_string(bytes) + " bytes at " + std::to_string(at) + " of " +
                   std::to_string(length_) + ")");
    }
    std::uint8_t u8(std::uint64_t at) const {
        need(at, 1);
        return file_[offset_ + at];
    }
    std::uint16_t u16(std::uint64_t at) const {
        need(at, 2);
        // The high byte comes first: 0x01 0x02 reads as 258.
        return static_cast<std::uint16_t>(file_[offset_ + at] << 8 | file_[offset_ + at + 1]);
    }
    std::int16_t i16(std::uint64_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::uint64_t at) const {
        return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
    }
    // The part from `at` to this range's end, under another name.
    Range from(std::uint64_t at, std::string name) const {
        // Asking for 0 bytes allows an empty range right at the end but not a start beyond it,
        // which would make length_ - at wrap.
        need(at, 0);
        return Range(file_, offset_ + at, length_ - at, std::move(name));
    }
    Range part(std::uint64_t at, std::uint64_t bytes, std::string name) const {
        need(at, bytes);
        return Range(file_, offset_ + at, bytes, std::move(name));
    }

private:
    Bytes file_;
    std::uint64_t offset_, length_;
    std::string name_;
};

std::string tagText(const Range& file, std::uint64_t at) {
    std::string tag;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(file.u8(at + static_cast<std::uint64_t>(i)));
        // Bytes that are not printable ASCII become '?', so a damaged tag can still be shown in an
        // error message.
        tag += c >= ' ' && c <= '~' ? c : '?';
    }
    return tag;
}

// The table directory: the first record of a tag wins, as it does for stb_truetype.
std::map<std::string, Range> readTables(const Range& file) {
    const std::uint32_t version = file.u32(0);
    if (version == tagOf("ttcf")) refuse("a font collection; only single TrueType fonts are read");
    if (version == tagOf("OTTO")) refuse("CFF outlines; only TrueType (glyf) outlines are read");
    if (version != 0x00010000u && version != tagOf("true")) refuse("not a TrueType font");
    const std::uint16_t count = file.u16(4);
    // The header takes 12 bytes and each record 16, so 10 tables need 172 bytes. With this checked
    // once, the loop below stays inside the file.
    if (12 + 16ull * count > file.size())
        refuse("the table directory (" + std::to_string(count) + " tables) runs past the end of the file");
    std::map<std::string, Range> tables;
    for (std::uint64_t record = 12; record < 12 + 16ull * count; record += 16) {
        const std::string tag = tagText(file, record);
        // Both are 32-bit in the file but held in 64 bits, so their sum below cannot wrap to a
        // small number and pass.
        const std::uint64_t offset = file.u32(record + 8), length = file.u32(record + 12);
        if (offset + length > file.size())
            refuse("table '" + tag + "' (" + std::to_string(length) + " bytes at " + std::to_string(offset) +
                   ") runs past the end of the file (" + std::to_string(file.size()) + " bytes)");
        tables.emplace(tag, file.part(offset, length, "table '" + tag + "'"));
    }
    return tables;
}

// The outlines: loca's offsets into glyf, and each glyph read as stb_truetype reads it.
class GlyphCheck {
public:
    GlyphCheck(const Range& loca, const Range& glyf, std::uint16_t count, bool longOffsets, int unitsPerEm)
        : loca_(loca), glyf_(glyf), count_(count), longOffsets_(longOffsets),
          largest_(kMaxGlyphEms * unitsPerEm), points_(count, kUnknown) {}

    void run() {
        // loca holds one entry more than there are glyphs, the extra one giving the end of the
        // last glyph. Three glyphs need 4 entries: 8 bytes in the short format, 16 in the long
        // one.
        loca_.need(0, (count_ + 1ull) * (longOffsets_ ? 4 : 2));
        std::uint64_t previous = 0;
        for (std::uint32_t g = 0; g <= count_; ++g) {
            const std::uint64_t at = start(g);
            if (at < previous) refuse("loca: glyph " + std::to_string(g) + " starts before the one before it");
            previous = at;
        }
        // The offsets never decrease, so checking the last one against the size of glyf bounds
        // them all.
        if (previous > glyf_.size()) refuse("loca: the glyphs run past the end of table 'glyf'");
        for (std::uint16_t g = 0; g < count_; ++g) pointsOf(g, 0);
    }

private:
    static constexpr int kUnknown = -1, kVisiting = -2;
    static constexpr int kMaxNesting = 16;

    std::uint64_t start(std::uint32_t g) const {
        // The short format stores half the byte offset: a stored 50 means byte 100.
        return longOffsets_ ? loca_.u32(4ull * g) : 2ull * loca_.u16(2ull * g);
    }

    // Returns the glyph's point count, composite parts included, and keeps it in points_ so that a
    // part shared by many glyphs is walked once. run() starts at nesting 0 and compositePoints()
    // comes back here one level deeper for each part.
    int pointsOf(std::uint16_t g, int nesting) {
        const std::string name = "glyph " + std::to_string(g);
        if (points_[g] >= 0) return points_[g];
        // Meeting a glyph still marked kVisiting means a cycle, such as glyph 5 using 7 which uses
        // 5. The nesting limit bounds how deep this recursion goes.
        if (points_[g] == kVisiting || nesting > kMaxNesting)
            refuse(name + ": its composite parts refer back to it or nest too deep");
        points_[g] = kVisiting;
        const std::uint64_t at = start(g), end = start(g + 1u);
        int points = 0;
        // Equal offsets mean a glyph with no outline, such as a space; it counts 0 points and no
        // header is read.
        if (end > at) {
            // From here on reads are held to the glyph's own bytes, so an outline cannot run on
            // into the next glyph.
            const Range outline = glyf_.part(at, end - at, name);
            outline.need(0, 10);
            const int xMin = outline.i16(2), yMin = outline.i16(4), xMax = outline.i16(6), yMax = outline.i16(8);
            if (xMin > xMax || yMin > yMax) refuse(name + ": its box is upside down");
            if (xMax - xMin > largest_ || yMax - yMin > largest_)
                refuse(name + ": larger than " + std::to_string(kMaxGlyphEms) + " em");
            const int contours = outline.i16(0);
            // A negative contour count marks a composite glyph, built from other glyphs.
            points = contours >= 0 ? simplePoints(outline, contours) : compositePoints(outline, nesting);
        }
        if (points > kMaxGlyphPoints) refuse(name + ": more than " + std::to_string(kMaxGlyphPoints) + " points");
        points_[g] = points;
        return points;
    }

    // Each contour stores the index of its last point, so the final one gives the total: ends 3
    // and 7 mean 8 points. Starting last at -1 lets the first contour end at point 0.
    int simplePoints(const Range& outline, int contours) {
        if (contours == 0) return 0;
        std::uint64_t at = 10;
        int last = -1;
        for (int c = 0; c < contours; ++c, at += 2) {
            const int end = outline.u16(at);
            if (end <= last) refuse(outline.name() + ": its contours' ends are out of order");
            last = end;
        }
        const int points = last + 1;
        if (points > kMaxGlyphPoints)
            refuse(outline.name() + ": more than " + std::to_string(kMaxGlyphPoints) + " points");
        // Skips the 2-byte length and the instructions it counts. A length that is too large is
        // caught by the next checked read.
        at += 2 + outline.u16(at);  // the instructions
        // The buffer is shared by all glyphs to save allocations. That works because this method
        // never recurses, so no other glyph's flags are in use.
        std::vector<std::uint8_t>& flags = flags_;
        flags.clear();
        while (flags.size() < static_cast<std::size_t>(points)) {
            const std::uint8_t flag = outline.u8(at++);
            flags.push_back(flag);
            if ((flag & 8) == 0) continue;
            // Bit 8 says that a repeat count follows: flag 9 with a count of 3 covers four points.
            // Repeats beyond the glyph's point count are cut off, so the list never outgrows it.
            for (int repeat = outline.u8(at++); repeat > 0 && flags.size() < static_cast<std::size_t>(points); --repeat)
                flags.push_back(flag);
        }
        std::uint64_t coordinates = 0;
        for (std::uint8_t flag : flags) {
            // For x, bit 2 means one byte; without it, bit 16 means no bytes and otherwise two.
            // Bits 4 and 32 do the same for y. A flag of 0 takes 4 bytes, and a flag of 34 takes
            // 1.
            coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
            coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
        }
        outline.need(at, coordinates);
        return points;
    }

    // Walks the list of parts, adding up their points. A part used twice counts twice, and the
    // limit is tested after each part, so a long list stops early instead of building up a huge
    // sum.
    int compositePoints(const Range& outline, int nesting) {
        int points = 0;
        std::uint64_t at = 10;
        for (bool more = true; more;) {
            const std::uint16_t flags = outline.u16(at);
            const std::uint16_t part = outline.u16(at + 2);
            if ((flags & 2) == 0) refuse(outline.name() + ": a part placed by matching points (not supported)");
            // Flags and glyph index take 4 bytes, and the offsets 4 or 2 more depending on bit 1.
            // At most one scale form follows. With flags 35 the record is 8 bytes, taking at from
            // 10 to 18, and bit 32 says another part follows.
            at += 4 + ((flags & 1) ? 4 : 2);
            if (flags & 8) at += 2;
            else if (flags & 64) at += 4;
            else if (flags & 128) at += 8;
            outline.need(0, at);
            // This must precede pointsOf(), which indexes points_ with the part number unchecked.
            if (part >= count_)
                refuse(outline.name() + ": a part is glyph " + std::to_string(part) + ", past the font's " +
                       std::to_string(count_) + " glyphs");
            points += pointsOf(part, nesting + 1);
            if (points > kMaxGlyphPoints)
                refuse(outline.name() + ": more than " + std::to_string(kMaxGlyphPoints) + " points");
            more = (flags & 32) != 0;
        }
        return points;
    }

    Range loca_, glyf_;
    std::uint16_t count_;
    bool longOffsets_;
    int largest_;
    std::vector<int> points_;  // per glyph, with its parts; kUnknown until read
    std::vector<std::uint8_t> flags_;  // of the glyph being read
};

// Format 4: segments found by a binary search whose steps come from the file, so they must be
// the ones the segment count gives.
void checkSegments(const Range& map) {
    const std::uint16_t doubled = map.u16(6);
    if (doubled == 0 || doubled % 2 != 0) refuse("cmap: a segment count of " + std::to_string(doubled) + " / 2");
    const std::uint64_t segments = doubled / 2u;
    // Finds the largest power of two not above the segment count. For 39 segments (doubled 78)
    // that is 32 with log 5, so the three fields must be 64, 5 and 14.
    std::uint64_t power = 1, log = 0;
    while (power * 2 <= segments) power *= 2, ++log;
    if (map.u16(8) != 2 * power || map.u16(10) != log || map.u16(12) != doubled - 2 * power)
        refuse("cmap: the search steps do not match the segment count");
    // Four arrays of 2 bytes per segment, plus 2 bytes of padding after the first: 39 segments
    // need 314 bytes from 14 on.
    map.need(14, 2 + 8 * segments);
    for (std::uint64_t i = 0; i < segments; ++i) {
        const std::uint16_t end = map.u16(14 + 2 * i), start = map.u16(16 + doubled + 2 * i);
        const std::uint64_t rangeOffset = 16 + 3ull * doubled + 2 * i;
        const std::uint16_t offset = map.u16(rangeOffset);
        // A non-zero offset counts from its own position in the file, not from the start of the
        // map. Characters 65 to 90 then need 2 * 25 + 2 = 52 bytes there. With a zero offset no
        // glyph array is read.
        if (offset != 0 && start <= end) map.need(rangeOffset + offset, 2ull * (end - start) + 2);
    }
}

// The maps stb_truetype picks from (Unicode ones); the last such record wins, so all are checked.
void checkCharacterMaps(const Range& cmap) {
    const std::uint16_t count = cmap.u16(2);
    cmap.need(4, 8ull * count);
    for (std::uint64_t record = 4; record < 4 + 8ull * count; record += 8) {
        const std::uint16_t platform = cmap.u16(record), encoding = cmap.u16(record + 2);
        // Other records are skipped before their offset is followed, so an unsupported format in
        // one of them does not refuse the font.
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        const Range map = cmap.from(cmap.u32(record + 4), "cmap");
        const std::uint16_t format = map.u16(0);
        switch (format) {
            case 0: map.need(0, map.u16(2)); break;
            case 4: checkSegments(map); break;
            case 6: map.need(10, 2ull * map.u16(8)); break;
            // Groups are 12 bytes each from byte 16. The 64-bit product keeps a huge 32-bit count
            // from wrapping to a small size.
            case 12:
            case 13: map.need(16, 12ull * map.u32(12)); break;
            default: refuse("cmap: character map format " + std::to_string(format) + " is not supported");
        }
    }
}

void checkKern(const Range& kern) {
    // Only the first subtable is looked at, and only when its coverage field is 1; anything else
    // is let through because stb_truetype does not read its pairs. Each pair takes 6 bytes, so 100
    // pairs need 600 from byte 18.
    if (kern.u16(2) < 1) return;
    if (kern.u16(8) == 1) kern.need(18, 6ull * kern.u16(10));
}

// The largest index a coverage table gives.
std::uint64_t checkCoverage(const Range& coverage) {
    const std::uint16_t format = coverage.u16(0), count = coverage.u16(2);
    // The result is one past the highest index, which is the number of entries an array indexed by
    // this coverage must have; 0 means nothing is covered.
    std::uint64_t largest = 0;
    if (format == 1) {
        coverage.need(4, 2ull * count);
        return count;
    }
    if (format != 2) refuse("GPOS: coverage format " + std::to_string(format) + " is not supported");
    coverage.need(4, 6ull * count);
    for (std::uint64_t r = 4; r < 4 + 6ull * count; r += 6) {
        const std::uint16_t first = coverage.u16(r), last = coverage.u16(r + 2);
        // Glyphs 10 to 14 starting at index 3 take indexes 3 to 7, giving 3 + 4 + 1 = 8. A
        // reversed range covers nothing and is ignored.
        if (first <= last) largest = std::max<std::uint64_t>(largest, coverage.u16(r + 4) + (last - first) + 1ull);
    }
    return largest;
}

void checkClasses(const Range& classes) {
    const std::uint16_t format = classes.u16(0);
    // Format 1 lists a 2-byte class per glyph from byte 6; format 2 lists 6-byte glyph ranges from
    // byte 4.
    if (format == 1) classes.need(6, 2ull * classes.u16(4));
    else if (format == 2) classes.need(4, 6ull * classes.u16(2));
    else refuse("GPOS: class definition format " + std::to_string(format) + " is not supported");
}

void checkPairAdjustment(const Range& pair) {
    const std::uint16_t format = pair.u16(0);
    // The coverage is checked before the value formats are looked at, so it has to be sound even
    // for a subtable passed over below.
    const std::uint64_t covered = checkCoverage(pair.from(pair.u16(2), "GPOS coverage"));
    // Only horizontal advances of the first glyph are read; other pairs are passed over.
    if (pair.u16(4) != 4 || pair.u16(6) != 0) return;
    if (format == 1) {
        const std::uint16_t sets = pair.u16(8);
        // A coverage index picks the set, so the offset array must reach every index the coverage
        // can give, even past the stated count. With 8 covered and 5 sets, 16 bytes are needed.
        pair.need(10, 2 * std::max<std::uint64_t>(covered, sets));
        for (std::uint64_t s = 0; s < sets; ++s) {
            const Range set = pair.from(pair.u16(10 + 2 * s), "GPOS pair set");
            set.need(2, 4ull * set.u16(0));
        }
    } else if (format == 2) {
        checkClasses(pair.from(pair.u16(8), "GPOS class definition"));
        checkClasses(pair.from(pair.u16(10), "GPOS class definition"));
        // One 2-byte advance for each pair of classes: 3 first classes and 4 second ones take 24
        // bytes.
        pair.need(16, 2ull * pair.u16(12) * pair.u16(14));
    } else {
        refuse("GPOS: pair adjustment format " + std::to_string(format) + " is not supported");
    }
}

void checkPositioning(const Range& gpos) {
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return;  // a version stb_truetype passes over
    const Range lookups = gpos.from(gpos.u16(8), "GPOS lookup list");
    const std::uint16_t count = lookups.u16(0);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Offsets are relative to the table that holds them: a lookup's to the lookup list, a
        // subtable's to its lookup. Each from() therefore starts at the parent range.
        const Range lookup = lookups.from(lookups.u16(2 + 2 * i), "GPOS lookup");
        const std::uint16_t type = lookup.u16(0), subtables = lookup.u16(4);
        if (type != 2) continue;
        for (std::uint64_t s = 0; s < subtables; ++s)
            checkPairAdjustment(lookup.from(lookup.u16(6 + 2 * s), "GPOS pair adjustment"));
    }
}

}  // namespace

// Returns normally when every check passes and throws std::runtime_error at the first that fails.
// head and maxp are read early because the unit size, offset format and glyph count they give are
// needed by the later checks.
void checkTrueType(Bytes bytes) {
    const Range file(bytes, 0, bytes.size(), "the file");
    if (bytes.size() < 12) refuse("too short to be a font (" + std::to_string(bytes.size()) + " bytes)");
    const std::map<std::string, Range> tables = readTables(file);
    // For tables the font must have. The reference points into the map, so it holds as long as
    // tables does.
    auto table = [&tables](const char* tag) -> const Range& {
        auto it = tables.find(tag);
        if (it == tables.end()) refuse(std::string("has no '") + tag + "' table");
        return it->second;
    };
    const Range& head = table("head");
    head.need(0, 54);
    const int unitsPerEm = head.u16(18);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        refuse("head: " + std::to_string(unitsPerEm) + " units per em (16 to 16384 are allowed)");
    const int locationFormat = head.i16(50);
    if (locationFormat != 0 && locationFormat != 1)
        refuse("head: glyph location format " + std::to_string(locationFormat) + " (0 or 1 are allowed)");
    const Range& maxp = table("maxp");
    const std::uint16_t glyphs = maxp.u16(4);
    if (glyphs == 0) refuse("maxp: the font has no glyphs");
    const Range& hhea = table("hhea");
    hhea.need(0, 36);
    const std::uint16_t metrics = hhea.u16(34);
    // Having no more metrics than glyphs also keeps glyphs - metrics below from going negative.
    if (metrics == 0 || metrics > glyphs)
        refuse("hhea: " + std::to_string(metrics) + " horizontal metrics for " + std::to_string(glyphs) + " glyphs");
    // Full metrics take 4 bytes, and each remaining glyph has just a 2-byte side bearing: 10
    // glyphs with 4 metrics need 16 + 12 = 28 bytes.
    table("hmtx").need(0, 4ull * metrics + 2ull * (glyphs - metrics));
    GlyphCheck(table("loca"), table("glyf"), glyphs, locationFormat == 1, unitsPerEm).run();
    checkCharacterMaps(table("cmap"));
    // Kerning is optional, so a font with neither kern nor GPOS passes.
    if (auto kern = tables.find("kern"); kern != tables.end()) checkKern(kern->second);
    if (auto gpos = tables.find("GPOS"); gpos != tables.end()) checkPositioning(gpos->second);
}

}  // namespace eng
