// BakedFontFile: writing and reading a font's baked atlas and glyph table.
#include "engine/render/BakedFontFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/render/ImageIo.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 64-bit FNV-1a: the xor comes before the multiply, which wraps modulo 2^64. The text is 16 hex
// digits with leading zeros, plus the terminator, hence 17. No bytes at all give
// "cbf29ce484222325". Changing this makes readBakedFont refuse the files already baked.
std::string fnv1a(const std::vector<std::uint8_t>& data) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : data) h = (h ^ b) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Floats go through double, whose shortest form reads back as the very same float.
json glyphRow(const Glyph& g) {
    // The column order is shared with glyphOf, which reads by index; change both together and bake
    // again.
    return json::array({static_cast<std::uint32_t>(g.codepoint), g.advance, g.offset.x, g.offset.y, g.size.x,
                        g.size.y, g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y});
}

Glyph glyphOf(const json& row) {
    if (!row.is_array() || row.size() != 10) throw std::runtime_error("a glyph row is not 10 numbers");
    // Checked before any conversion because json's own exceptions are not std::runtime_error and
    // would slip past the catch in readBakedFont that names the file.
    for (const json& v : row)
        if (!v.is_number()) throw std::runtime_error("a glyph row is not 10 numbers");
    auto f = [&](std::size_t i) { return row[i].get<float>(); };
    Glyph g;
    g.codepoint = row[0].get<std::uint32_t>();
    g.advance = f(1);
    g.offset = {f(2), f(3)};
    g.size = {f(4), f(5)};
    g.uvMin = {f(6), f(7)};
    g.uvMax = {f(8), f(9)};
    return g;
}

// A required field. A missing name and a wrong type both become std::runtime_error, which
// readBakedFont catches to put the file's name in front.
template <class T>
T field(const json& table, const char* name) {
    auto it = table.find(name);
    if (it == table.end()) throw std::runtime_error(std::string("has no \"") + name + "\"");
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(std::string(name) + ": of the wrong type");
    }
}

}  // namespace

// Drops just the last extension: "a/B.c.ttf" gives "a/B.c.atlas.png". A bare file name has no
// parent path, so bare names come back.
BakedFontPaths bakedFontPaths(const fs::path& fontFile) {
    fs::path stem = fontFile.parent_path() / fontFile.stem();
    return {stem.string() + ".atlas.png", stem.string() + ".glyphs.json"};
}

bool writeBakedFont(const BakedFace& baked, const fs::path& fontFile, const std::vector<std::uint8_t>& data,
                    const fs::path& folder, std::string& error) {
    // Bare names, so they can be joined to `folder` and the atlas is recorded without a path;
    // readBakedFont looks for it beside the font.
    const BakedFontPaths names = bakedFontPaths(fontFile.filename());
    if (!writePng(baked.atlas, folder / names.atlas, error)) return false;
    std::ostringstream text;
    text << "{\n";
    text << " \"font\": " << json(fontFile.filename().string()).dump() << ",\n";
    text << " \"fontBytes\": " << data.size() << ",\n";
    text << " \"fontHash\": " << json(fnv1a(data)).dump() << ",\n";
    // Dumped through json, since a stream's default six digits could round the float and
    // readBakedFont compares it exactly.
    text << " \"bakeSize\": " << json(Font::kBakeSize).dump() << ",\n";
    text << " \"spread\": " << Font::kSpread << ",\n";
    text << " \"atlas\": " << json(names.atlas.string()).dump() << ",\n";
    text << " \"ascent\": " << json(baked.ascent).dump() << ",\n";
    text << " \"descent\": " << json(baked.descent).dump() << ",\n";
    text << " \"lineHeight\": " << json(baked.lineHeight).dump() << ",\n";
    text << " \"glyphs\": [\n";
    // JSON allows no comma after the last row.
    for (std::size_t i = 0; i < baked.glyphs.size(); ++i)
        text << "  " << glyphRow(baked.glyphs[i]).dump() << (i + 1 < baked.glyphs.size() ? ",\n" : "\n");
    text << " ]\n}\n";
    const fs::path glyphs = folder / names.glyphs;
    std::ofstream out(glyphs, std::ios::binary);
    // Writing to a stream that did not open fails too, so one test covers both.
    if (!(out << text.str())) {
        error = "cannot write " + glyphs.string();
        return false;
    }
    return true;
}

// The checks run before the atlas is loaded: a stale or malformed table is refused without
// decoding an image.
BakedFace readBakedFont(const fs::path& fontFile, const std::vector<std::uint8_t>& data) {
    const BakedFontPaths paths = bakedFontPaths(fontFile);
    const std::string shown = paths.glyphs.string();
    try {
        std::ifstream in(paths.glyphs, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        std::ostringstream text;
        text << in.rdbuf();
        json table;
        try {
            table = parseJsonText(shown, text.str());
        } catch (const ContentError& e) {
            throw std::runtime_error(e.what());  // already names the file
        }
        if (!table.is_object()) throw std::runtime_error("not a JSON object");
        const std::string stale = " differs from " + fontFile.filename().string() +
                                  "'s: the font changed since it was baked (run bake_font)";
        // The size goes first: a different length is found without hashing the whole font.
        if (field<std::size_t>(table, "fontBytes") != data.size()) throw std::runtime_error("fontBytes" + stale);
        if (field<std::string>(table, "fontHash") != fnv1a(data)) throw std::runtime_error("fontHash" + stale);
        if (field<float>(table, "bakeSize") != Font::kBakeSize || field<int>(table, "spread") != Font::kSpread)
            throw std::runtime_error("bakeSize or spread is not the engine's (run bake_font)");
        BakedFace baked;
        baked.ascent = field<float>(table, "ascent");
        baked.descent = field<float>(table, "descent");
        baked.lineHeight = field<float>(table, "lineHeight");
        const json rows = field<json>(table, "glyphs");
        if (!rows.is_array()) throw std::runtime_error("glyphs: not a list");
        // The order and number of rows are not checked here; Font::take does that when the face is
        // put to use.
        for (const json& row : rows) baked.glyphs.push_back(glyphOf(row));
        baked.atlas = loadImageFile(fontFile.parent_path() / field<std::string>(table, "atlas"), true);
        return baked;
    } catch (const std::runtime_error& e) {
        // A parse error that already starts with the file's name passes unchanged; others gain it,
        // as in "fonts/NAME.glyphs.json: cannot be read".
        const std::string what = e.what();
        throw std::runtime_error(what.rfind(shown + ": ", 0) == 0 ? what : shown + ": " + what);
    }
}

}  // namespace eng
