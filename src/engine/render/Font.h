// Font: a TrueType face baked once into a signed-distance atlas (ASCII and Latin-1), and the
// layout of text runs into glyph quads that the overlay draws crisply at any size.
//
// Sizes are em heights in pixels. Positions are pixels with y down; a run's origin is the left end
// of its baseline. Depends on: stb_truetype (in Font.cpp only), Image, Texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace eng {

class Texture;

// One baked glyph, in atlas pixels at the bake size.
struct Glyph {
    char32_t codepoint = 0;
    float advance = 0.0f;
    glm::vec2 offset{0.0f};  // top-left of the bitmap from the pen on the baseline (y down)
    glm::vec2 size{0.0f};    // bitmap size; zero for blanks such as the space
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
    char32_t codepoint = 0;
};

// What baking a face makes: the distance atlas and the glyph table, at Font::kBakeSize.
struct BakedFace {
    Image atlas;                // 1 channel
    std::vector<Glyph> glyphs;  // every baked code point, in code-point order
    float ascent = 0.0f, descent = 0.0f, lineHeight = 0.0f;
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f;
    // Distance-field spread in atlas pixels on each side of the edge.
    static constexpr int kSpread = 6;

    // Throws std::runtime_error naming the file when it cannot be read or is not a font.
    static std::shared_ptr<Font> fromFile(const std::string& path);
    static std::shared_ptr<Font> fromMemory(std::vector<std::uint8_t> data, std::string name);
    // A face baked before (BakedFontFile): the TrueType data is kept for kerning only. Throws
    // std::runtime_error naming `name` when the data is not a font or the table is not a full
    // bake of it.
    static std::shared_ptr<Font> fromBaked(std::vector<std::uint8_t> data, std::string name, BakedFace baked);
    // Bakes the face in `data` (the slow part of fromMemory, ~100 ms). Throws as fromMemory.
    static BakedFace bake(const std::vector<std::uint8_t>& data, const std::string& name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // The 1-channel distance atlas (edge at 128), as a texture for DistanceField quads.
    const Image& atlas() const;
    const std::shared_ptr<const Texture>& texture() const { return texture_; }

    // The glyph for a code point, or the fallback '?' for one that was not baked.
    const Glyph& glyph(char32_t codepoint) const;
    bool hasGlyph(char32_t codepoint) const;
    float kerning(char32_t left, char32_t right, float pixelHeight) const;

    float scale(float pixelHeight) const { return pixelHeight / kBakeSize; }
    float ascent(float pixelHeight) const { return ascent_ * scale(pixelHeight); }
    float descent(float pixelHeight) const { return descent_ * scale(pixelHeight); }  // negative
    float lineHeight(float pixelHeight) const { return lineHeight_ * scale(pixelHeight); }
    // The distance value `pixels` outside a glyph's outline when drawn at `pixelHeight`: a
    // DistanceField quad with this edge shows the glyph grown by that much (an outline). The
    // field reaches a little less than kSpread atlas pixels out; growth stops there.
    static float edgeGrownBy(float pixels, float pixelHeight);

    // Glyph quads for the text; '\n' starts a new line one lineHeight lower. Blanks make no quad.
    std::vector<GlyphQuad> layout(std::string_view utf8, float pixelHeight,
                                  glm::vec2 origin) const;
    // Width of the widest line.
    float measure(std::string_view utf8, float pixelHeight) const;

private:
    struct Face;
    Font() = default;
    // Opens the face in data_; throws when it is not a font.
    void openFace();
    void take(BakedFace baked);

    std::string name_;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<Face> face_;
    std::vector<Glyph> glyphs_;       // sorted by code point
    std::size_t fallback_ = 0;
    float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f;  // at the bake size
    std::shared_ptr<const Texture> texture_;
};

// The next code point of a UTF-8 string, advancing `at`; U+FFFD for a malformed sequence.
char32_t nextCodepoint(std::string_view utf8, std::size_t& at);

}  // namespace eng
