// BakedFontFile: a font's baked distance atlas and glyph table kept as files beside it, so a
// launch loads an image instead of baking the face (~100 ms) every time.
//
// For "fonts/NAME.ttf" they are "fonts/NAME.atlas.png" (1 channel) and "fonts/NAME.glyphs.json":
// the metrics at the bake size, one row per glyph [code point, advance, offset x, offset y,
// width, height, u min, v min, u max, v max], and the size and FNV-1a hash of the TrueType file
// they were baked from, so an atlas left behind by a changed font is refused at load rather than
// drawn wrong. tools/bake_font writes them; the generator test checks they are up to date.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace eng {

struct BakedFontPaths {
    std::filesystem::path atlas, glyphs;
};
BakedFontPaths bakedFontPaths(const std::filesystem::path& fontFile);

// Writes both files for `fontFile` (whose bytes are `data`) into `folder`; false with `error`
// set when a file cannot be written.
bool writeBakedFont(const BakedFace& baked, const std::filesystem::path& fontFile,
                    const std::vector<std::uint8_t>& data, const std::filesystem::path& folder,
                    std::string& error);

// The baked face kept beside `fontFile`. Throws std::runtime_error naming the file and the
// field when the files are unreadable, malformed, or baked from other bytes than `data` or
// with other bake settings.
BakedFace readBakedFont(const std::filesystem::path& fontFile, const std::vector<std::uint8_t>& data);

}  // namespace eng
