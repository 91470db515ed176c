// Font: baking the distance atlas with stb_truetype and laying out runs of text.
#include "engine/render/Font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/render/Texture.h"
#include "engine/render/TrueTypeCheck.h"

namespace eng {

// stb_truetype's view of the font. `info` points into the font's data_ and copies nothing, so
// those bytes must stay in place as long as the face is used.
struct Font::Face {
    stbtt_fontinfo info{};
    float bakeScale = 1.0f;
};

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kGap = 1;  // empty pixels between glyphs so linear filtering does not bleed
constexpr unsigned char kOnEdge = 128;
// Change in value per atlas pixel of distance: from 128 on the outline, the value reaches 0 at
// kSpread pixels outside it.
constexpr float kDistanceScale = static_cast<float>(kOnEdge) / static_cast<float>(Font::kSpread);

// 95 code points from 32 to 126 and 96 from 160 to 255 make 191, which indexOf packs without a
// hole: 126 goes to 94, 160 to 95, 255 to 190. Ask this first, as indexOf has no meaning for other
// codes.
bool isBaked(char32_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 255); }
// A baked code point's place in the glyph table.
std::size_t indexOf(char32_t c) { return c <= 126 ? c - 32 : c - 160 + 95; }

// One glyph's distance field before packing. `pixels` is stb_truetype's allocation, released in
// Font::bake once copied; it is null for a blank glyph such as the space.
struct Bitmap {
    char32_t codepoint = 0;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* pixels = nullptr;
};

}  // namespace

// Decodes one UTF-8 character and moves `at` past it. `at` must be inside `s`. Every path advances
// it, so the callers' loops end. Bytes C3 A9: the lead leaves 3, then (3 << 6) | 0x29 is 0xE9, and
// `at` moves by 2.
char32_t nextCodepoint(std::string_view s, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // A continuation byte without a lead, or a byte that can start nothing: skip just this
        // one.
        ++at;
        return 0xFFFD;
    }
    // The last byte needed is at + extra; when the text ends before it, the rest is used up as one
    // U+FFFD.
    if (at + static_cast<std::size_t>(extra) >= s.size()) {
        at = s.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(at + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) {
            // Stops on the offending byte, not after it, so it is decoded next: C3 followed by 'A'
            // gives U+FFFD, then 'A'.
            at += static_cast<std::size_t>(i);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::shared_ptr<Font> Font::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open font file");
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    return fromMemory(std::move(data), path);
}

std::shared_ptr<Font> Font::fromMemory(std::vector<std::uint8_t> data, std::string name) {
    // Must come before the moves below, as it reads both `data` and `name`.
    BakedFace baked = bake(data, name);
    return fromBaked(std::move(data), std::move(name), std::move(baked));
}

// The name is set first for the error messages, and the bytes before openFace, which points the
// face into them. The face is needed even with a ready atlas, because kerning reads the font
// itself.
std::shared_ptr<Font> Font::fromBaked(std::vector<std::uint8_t> data, std::string name, BakedFace baked) {
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    font->data_ = std::move(data);
    font->openFace();
    font->take(std::move(baked));
    return font;
}

// Defined here, where Face is a complete type that face_ can delete.
Font::~Font() = default;

void Font::openFace() {
    face_ = std::make_unique<Face>();
    // stb_truetype trusts every offset in the file; a damaged one is refused here instead.
    try {
        checkTrueType(data_);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(name_ + ": not a usable TrueType font: " + e.what());
    }
    const unsigned char* bytes = data_.data();
    if (!stbtt_InitFont(&face_->info, bytes, 0)) throw std::runtime_error(name_ + ": not a TrueType font");
    // A glyph number past the font's glyphs would read past its metrics.
    for (char32_t c = 32; c <= 255; ++c) {
        // Covers the codes kerning is asked about by layout and measure, which pass it the code
        // points of baked glyphs.
        const int index = isBaked(c) ? stbtt_FindGlyphIndex(&face_->info, static_cast<int>(c)) : 0;
        if (index >= face_->info.numGlyphs)
            throw std::runtime_error(name_ + ": not a usable TrueType font: the character map gives code point " +
                                     std::to_string(static_cast<unsigned>(c)) + " glyph " + std::to_string(index) +
                                     ", past the font's " + std::to_string(face_->info.numGlyphs) + " glyphs");
    }
    // Font units to pixels at the bake size: with 2048 units to the em, an advance of 1024 becomes
    // half of kBakeSize.
    face_->bakeScale = stbtt_ScaleForMappingEmToPixels(&face_->info, kBakeSize);
}

// Takes over a face from bake or from files. glyph() indexes the table without looking at the code
// found there, so entry i must be the code point indexOf maps to i; nothing is stored until that
// holds.
void Font::take(BakedFace baked) {
    std::size_t expected = 0;
    for (char32_t c = 32; c <= 255; ++c) expected += isBaked(c) ? 1 : 0;
    bool inOrder = baked.glyphs.size() == expected;
    for (std::size_t i = 0; inOrder && i < baked.glyphs.size(); ++i)
        inOrder = isBaked(baked.glyphs[i].codepoint) && indexOf(baked.glyphs[i].codepoint) == i;
    if (!inOrder || baked.atlas.channels != 1 || baked.atlas.width <= 0 || baked.atlas.height <= 0)
        throw std::runtime_error(name_ + ": the baked glyph table does not hold code points 32-126 and 160-255 in order"
                                         " over a 1-channel atlas");
    ascent_ = baked.ascent;
    descent_ = baked.descent;
    lineHeight_ = baked.lineHeight;
    glyphs_ = std::move(baked.glyphs);
    // '?' is code 63, so entry 31.
    fallback_ = static_cast<std::size_t>('?' - 32);
    texture_ = Texture::fromImage(std::move(baked.atlas), true);
}

// The local Font serves only to open the face over its own copy of the bytes; the result keeps
// nothing that points into it.
BakedFace Font::bake(const std::vector<std::uint8_t>& data, const std::string& name) {
    Font font;
    font.name_ = name;
    font.data_ = data;
    font.openFace();
    stbtt_fontinfo& info = font.face_->info;
    const float s = font.face_->bakeScale;
    BakedFace baked;

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    baked.ascent = static_cast<float>(ascent) * s;
    baked.descent = static_cast<float>(descent) * s;
    // Descent is negative below the baseline, so subtracting it adds: 1900, -500 and a gap of 100
    // make 2500 units.
    baked.lineHeight = static_cast<float>(ascent - descent + gap) * s;

    std::vector<Bitmap> bitmaps;
    for (char32_t c = 32; c <= 255; ++c) {
        if (!isBaked(c)) continue;
        Bitmap b;
        b.codepoint = c;
        // The bitmap has kSpread pixels of padding on each side, already counted in its size and
        // offsets.
        b.pixels = stbtt_GetCodepointSDF(&info, s, static_cast<int>(c), kSpread, kOnEdge,
                                         kDistanceScale, &b.width, &b.height, &b.xoff, &b.yoff);
        // Width 0 marks a blank glyph for the packing and copying below.
        if (!b.pixels) b.width = b.height = 0;
        bitmaps.push_back(b);
    }

    // Shelf packing in code-point order: glyphs of one font vary little in height.
    struct Place {
        int x = 0, y = 0;
    };
    std::vector<Place> places(bitmaps.size());
    int x = kGap, y = kGap, shelf = 0;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        if (b.width == 0) continue;
        // A glyph 100 wide at x = 420 would need 521 of the 512 pixels, so it opens a new shelf;
        // with y = 1 and a shelf 30 high, that one starts at y = 32.
        if (x + b.width + kGap > kAtlasWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        places[i] = {x, y};
        x += b.width + kGap;
        shelf = std::max(shelf, b.height);
    }
    // The smallest power of two that holds the shelf still open as well: y = 200 with a shelf of
    // 40 needs 241 and gets 256.
    int height = 1;
    while (height < y + shelf + kGap) height *= 2;

    Image& atlas = baked.atlas;
    atlas.width = kAtlasWidth;
    atlas.height = height;
    atlas.channels = 1;
    // Zero reads as far outside an outline, so the gaps draw nothing.
    atlas.pixels.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height),
                         0);
    const glm::vec2 atlasSize(static_cast<float>(kAtlasWidth), static_cast<float>(height));

    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        Glyph g;
        g.codepoint = b.codepoint;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(b.codepoint), &advance, &bearing);
        g.advance = static_cast<float>(advance) * s;
        if (b.width > 0) {
            // Row by row, since the bitmap's rows are b.width apart and the atlas's kAtlasWidth.
            for (int row = 0; row < b.height; ++row)
                std::memcpy(&atlas.pixels[static_cast<std::size_t>(places[i].y + row) * kAtlasWidth +
                                           static_cast<std::size_t>(places[i].x)],
                            b.pixels + static_cast<std::ptrdiff_t>(row) * b.width,
                            static_cast<std::size_t>(b.width));
            // Measured from the pen on the baseline with y down: a yoff of -30 puts the top 30
            // pixels above it.
            g.offset = {static_cast<float>(b.xoff), static_cast<float>(b.yoff)};
            g.size = {static_cast<float>(b.width), static_cast<float>(b.height)};
            g.uvMin = glm::vec2(places[i].x, places[i].y) / atlasSize;
            g.uvMax = glm::vec2(places[i].x + b.width, places[i].y + b.height) / atlasSize;
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        baked.glyphs.push_back(g);
    }
    return baked;
}

// take moved the image into the texture, so it is read back from there.
const Image& Font::atlas() const { return texture_->image(); }

// Tells whether the code is in the baked ranges, not whether the font has a shape of its own for
// it.
bool Font::hasGlyph(char32_t c) const { return isBaked(c); }

// The atlas value, from 0 to 1, at which to draw the edge so that the outline grows by `pixels` in
// text of `pixelHeight`. At half the bake size, 1 pixel is 2 atlas pixels. The negated tests also
// send NaN to the plain edge, 0.5.
float Font::edgeGrownBy(float pixels, float pixelHeight) {
    if (!(pixels > 0.0f) || !(pixelHeight > 0.0f)) return 0.5f;
    // One atlas pixel short of the spread leaves room for the edge's smoothing.
    float atlasPixels = std::min(pixels * kBakeSize / pixelHeight, static_cast<float>(kSpread - 1));
    return 0.5f - atlasPixels * kDistanceScale / 255.0f;
}

const Glyph& Font::glyph(char32_t c) const {
    // Also where the U+FFFD of malformed text ends up: it is drawn as '?'.
    if (!isBaked(c)) return glyphs_[fallback_];
    return glyphs_[indexOf(c)];
}

float Font::kerning(char32_t left, char32_t right, float pixelHeight) const {
    int units = stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                              static_cast<int>(right));
    // Font units to bake-size pixels, then to the asked height.
    return static_cast<float>(units) * face_->bakeScale * scale(pixelHeight);
}

// `origin` is the pen's start on the first line's baseline, and y grows downwards. Quads include
// the padding around the glyph, so neighbours may overlap.
std::vector<GlyphQuad> Font::layout(std::string_view utf8, float pixelHeight,
                                    glm::vec2 origin) const {
    std::vector<GlyphQuad> quads;
    const float k = scale(pixelHeight);
    glm::vec2 pen = origin;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = nextCodepoint(utf8, at);
        if (c == '\n') {
            pen = {origin.x, pen.y + lineHeight(pixelHeight)};
            // No kerning across a line break.
            previous = 0;
            continue;
        }
        const Glyph& g = glyph(c);
        // Uses the drawn glyph's code, so a replaced character is kerned as '?'.
        if (previous) pen.x += kerning(previous, g.codepoint, pixelHeight);
        // A blank glyph moves the pen but makes no quad.
        if (g.size.x > 0.0f) {
            glm::vec2 min = pen + g.offset * k;
            quads.push_back({min, min + g.size * k, g.uvMin, g.uvMax, g.codepoint});
        }
        pen.x += g.advance * k;
        previous = g.codepoint;
    }
    return quads;
}

// Sums advances, not the extent of the quads. Its steps must match layout's, or text placed by
// this width would not line up with what is drawn.
float Font::measure(std::string_view utf8, float pixelHeight) const {
    const float k = scale(pixelHeight);
    float widest = 0.0f, width = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = nextCodepoint(utf8, at);
        if (c == '\n') {
            widest = std::max(widest, width);
            width = 0.0f;
            previous = 0;
            continue;
        }
        const Glyph& g = glyph(c);
        if (previous) width += kerning(previous, g.codepoint, pixelHeight);
        width += g.advance * k;
        previous = g.codepoint;
    }
    return std::max(widest, width);
}

}  // namespace eng
