// checkTrueType: the structure of a TrueType file, checked before stb_truetype reads it.
//
// stb_truetype trusts every offset and count in a font, so a file cut short or damaged would send
// it reading past the end of the data. This walks what it reads: the table directory and every
// table's bounds, the tables it needs (head, hhea, maxp, hmtx, loca, glyf, cmap) and their sizes,
// the character maps it may pick, every glyph outline (points, flags, coordinates, composite
// parts), and the kerning it looks up ('kern' and the pair adjustments of 'GPOS').
// Depends on: nothing.
#pragma once

#include <cstdint>
#include <span>

namespace eng {

// The largest glyph, in em squares a side, and the most points one glyph may draw (its
// composite parts included): a text face's glyphs are far smaller, and a bigger one would make
// baking its distance field take minutes.
inline constexpr int kMaxGlyphEms = 8;
inline constexpr int kMaxGlyphPoints = 4096;

// Throws std::runtime_error saying what is wrong (without a file name) when `bytes` is not a
// TrueType font whose every read stays inside it. Collections and CFF outlines are refused.
void checkTrueType(std::span<const std::uint8_t> bytes);

}  // namespace eng
