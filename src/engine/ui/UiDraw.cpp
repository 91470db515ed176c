// UiDraw: turning images and labels into overlay quads.
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTree.h"

namespace eng {

namespace {

// Turns the nodes of a laid-out tree into overlay quads. drawUi walks the nodes in tree order and,
// for each one on the wanted side of the scene, appends its image's quads and then its label's to
// one list, which goes to the overlay in that same order. Image and label colours both pass
// through tintFor, which gives a button's tint to the image if there is one and to the label
// otherwise, so the two are not tinted twice. An element whose alpha comes out at 0 adds nothing.
glm::vec4 tintFor(const UiNode& node, bool isImage) {
    if (!node.button) return glm::vec4(1.0f);
    // Without an image of its own, a button tints its label.
    if (isImage || !node.image) return node.button->tint();
    return glm::vec4(1.0f);
}

glm::vec4 fadedBy(glm::vec4 color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

// The block's glyphs grown by `grow` pixels and moved by `shift`, in `color` or their own.
void appendGlyphLayer(const TextBlock& block, const Font& font, float grow, glm::vec2 shift,
                      std::optional<glm::vec4> color, std::vector<OverlayQuad>& out) {
    for (const PlacedGlyph& g : block.glyphs) {
        OverlayQuad quad;
        quad.min = g.min + shift;
        quad.max = g.max + shift;
        quad.uvMin = g.uvMin;
        quad.uvMax = g.uvMax;
        quad.color = color.value_or(g.color);
        quad.texture = font.texture();
        quad.mode = OverlayQuad::Mode::DistanceField;
        // Only the edge within the distance field moves; the quad keeps its size. It is worked out
        // per glyph because one block can mix sizes, and the same growth in pixels is a different
        // share of each em.
        quad.edge = Font::edgeGrownBy(grow, g.size);
        out.push_back(quad);
    }
}

// Nine slices of a bordered sprite: columns and rows at the border's edges, on screen and in the
// sprite. Corners keep one canvas unit a sprite pixel unless the rectangle is too small for them.
void appendSlicedQuads(const UiNode& node, const OverlayQuad& whole, const Texture& sprite, std::vector<OverlayQuad>& out) {
    const glm::vec4& border = node.image->border;  // left, bottom, right, top
    const glm::vec2 size = whole.max - whole.min;
    const glm::vec2 spriteSize(std::max(1, sprite.width()), std::max(1, sprite.height()));
    float scale = node.pixelScale;
    // Both axes share one scale, so corners keep their shape. With left and right borders of 20, a
    // pixel scale of 2 and a rectangle 60 pixels wide, 60 / 40 lowers the scale to 1.5: the
    // corners take 30 pixels each and nothing is left for the middle column. The test also keeps a
    // zero sum out of the division.
    if (border.x + border.z > 0.0f) scale = std::min(scale, size.x / (border.x + border.z));
    if (border.y + border.w > 0.0f) scale = std::min(scale, size.y / (border.y + border.w));
    // Screen y runs down and uv (0, 0) is the sprite's top-left: the top border comes first.
    const float xs[4] = {whole.min.x, whole.min.x + border.x * scale, whole.max.x - border.z * scale, whole.max.x};
    const float ys[4] = {whole.min.y, whole.min.y + border.w * scale, whole.max.y - border.y * scale, whole.max.y};
    const float us[4] = {0.0f, border.x / spriteSize.x, 1.0f - border.z / spriteSize.x, 1.0f};
    const float vs[4] = {0.0f, border.w / spriteSize.y, 1.0f - border.y / spriteSize.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            OverlayQuad quad = whole;
            quad.min = {xs[column], ys[row]};
            quad.max = {xs[column + 1], ys[row + 1]};
            // Drops slices without area: a side with no border, or a middle squeezed out by the
            // corners.
            if (quad.max.x <= quad.min.x || quad.max.y <= quad.min.y) continue;
            quad.uvMin = {us[column], vs[row]};
            quad.uvMax = {us[column + 1], vs[row + 1]};
            out.push_back(quad);
        }
    }
}

}  // namespace

void appendImageQuad(const UiNode& node, std::vector<OverlayQuad>& out) {
    const UiImage& image = *node.image;
    OverlayQuad quad;
    quad.min = node.rect.min;
    quad.max = node.rect.max;
    quad.color = image.color * tintFor(node, true);
    if (quad.color.a <= 0.0f) return;
    if (image.sprite && image.border != glm::vec4(0.0f)) {
        quad.texture = image.sprite;
        quad.mode = OverlayQuad::Mode::Texture;
        appendSlicedQuads(node, quad, *image.sprite, out);
        return;
    }
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (image.fill == UiImage::Fill::Horizontal) {
        // Position and uv are cut by the same share, so the sprite is cropped and not squeezed: at
        // 0.25 a bar 200 pixels wide ends 50 pixels from its left edge.
        quad.max.x = quad.min.x + (quad.max.x - quad.min.x) * fill;
        quad.uvMax.x = fill;
    } else {
        // The bottom edge is max.y, so the top moves instead: at 0.25 the quad keeps the lowest
        // quarter and its uv starts at 0.75.
        quad.min.y = quad.max.y - (quad.max.y - quad.min.y) * fill;
        quad.uvMin.y = 1.0f - fill;
    }
    quad.texture = image.sprite;
    quad.mode = image.sprite ? OverlayQuad::Mode::Texture : OverlayQuad::Mode::Color;
    out.push_back(quad);
}

void appendTextQuads(const UiNode& node, const Font* defaultFont, std::vector<OverlayQuad>& out) {
    const Text& text = *node.text;
    const Font* font = text.font ? text.font.get() : defaultFont;
    if (!font || text.text().empty()) return;
    // A plain label becomes one span with no colour of its own, so it takes style.color, and any
    // tags in it stay literal text.
    std::vector<TextSpan> spans = text.rich() ? parseRichText(text.text(), text.fontSize)
                                              : std::vector<TextSpan>{{text.text(), {}, text.fontSize, false}};
    TextStyle style;
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    style.pixelScale = node.pixelScale;
    style.color = text.color * tintFor(node, false);
    // Tested before layoutText, so an invisible label costs no layout.
    if (style.color.a <= 0.0f) return;
    TextBlock block = layoutText(*font, spans, node.rect, style);
    // Each layer whole under the next, so no glyph's outline covers its neighbour's fill.
    const float grow = text.outlineColor.a > 0.0f ? text.outlineWidth * node.pixelScale : 0.0f;
    // The offset has y up and the screen y down: (2, -3) at a pixel scale of 2 becomes (4, 6),
    // which is 6 pixels lower.
    const glm::vec2 shift = glm::vec2(text.shadowOffset.x, -text.shadowOffset.y) * node.pixelScale;
    // The shadow grows with the outline, so it matches the outlined shape. The fading alpha
    // already includes any button tint: 0.5 on a label at 0.5 gives 0.25.
    if (text.shadowColor.a > 0.0f && shift != glm::vec2(0.0f))
        appendGlyphLayer(block, *font, grow, shift, fadedBy(text.shadowColor, style.color.a), out);
    if (grow > 0.0f)
        appendGlyphLayer(block, *font, grow, glm::vec2(0.0f), fadedBy(text.outlineColor, style.color.a), out);
    appendGlyphLayer(block, *font, 0.0f, glm::vec2(0.0f), std::nullopt, out);
}

void drawUi(const UiTree& tree, const Font* defaultFont, Overlay& overlay, UiLayer layer) {
    std::vector<OverlayQuad> quads;
    for (const UiNode& node : tree.nodes()) {
        if (layer != UiLayer::All && node.behindScene != (layer == UiLayer::BehindScene)) continue;
        if (node.image) appendImageQuad(node, quads);
        if (node.text) appendTextQuads(node, defaultFont, quads);
    }
    // Quads are added to what the overlay already holds; clearing it first is the caller's part.
    for (const OverlayQuad& quad : quads) overlay.add(quad);
}

}  // namespace eng
