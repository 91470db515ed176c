// UiDraw: turning images and labels into overlay quads.
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichMarkup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTree.h"

namespace eng {

namespace {

// Picks the element that shows the button's state: the image if the node has one, otherwise the
// label. The other gets white, which changes nothing when multiplied.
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
        // The quad keeps its size; growth comes from moving the edge within the distance field. It
        // is worked out per glyph because a rich label can mix sizes.
        quad.edge = Font::edgeGrownBy(grow, g.size);
        out.push_back(quad);
    }
}

}  // namespace

// The node must have an image. Nothing is added when the result would be invisible, through zero
// alpha or zero fill.
void appendImageQuad(const UiNode& node, std::vector<OverlayQuad>& out) {
    const UiImage& image = *node.image;
    OverlayQuad quad;
    quad.min = node.rect.min;
    quad.max = node.rect.max;
    quad.color = image.color * tintFor(node, true);
    if (quad.color.a <= 0.0f) return;
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (image.fill == UiImage::Fill::Horizontal) {
        // The quad and its texture range are cut by the same share, so the sprite is cropped, not
        // squeezed: a fill of 0.25 on 200 pixels shows the left 50.
        quad.max.x = quad.min.x + (quad.max.x - quad.min.x) * fill;
        quad.uvMax.x = fill;
    } else {
        // Screen y points down, so holding max.y makes the fill rise from the bottom; at 0.25 the
        // texture range starts at 0.75.
        quad.min.y = quad.max.y - (quad.max.y - quad.min.y) * fill;
        quad.uvMin.y = 1.0f - fill;
    }
    quad.texture = image.sprite;
    quad.mode = image.sprite ? OverlayQuad::Mode::Texture : OverlayQuad::Mode::Color;
    out.push_back(quad);
}

// Builds a label in steps: spans from its text, glyphs placed by layoutText, then up to three
// layers of quads from the same block. The node must have a text; without a font or any characters
// nothing is added.
void appendTextQuads(const UiNode& node, const Font* defaultFont, std::vector<OverlayQuad>& out) {
    const Text& text = *node.text;
    const Font* font = text.font ? text.font.get() : defaultFont;
    if (!font || text.text().empty()) return;
    // A plain label becomes a single span with no colour of its own, so its tags stay visible and
    // both kinds share one path.
    std::vector<TextSpan> spans = text.rich() ? parseRichText(text.text(), text.fontSize)
                                              : std::vector<TextSpan>{{text.text(), {}, text.fontSize, false}};
    TextStyle style;
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    style.pixelScale = node.pixelScale;
    style.color = text.color * tintFor(node, false);
    if (style.color.a <= 0.0f) return;
    TextBlock block = layoutText(*font, spans, node.rect, style);
    // Each layer whole under the next, so no glyph's outline covers its neighbour's fill.
    const float grow = text.outlineColor.a > 0.0f ? text.outlineWidth * node.pixelScale : 0.0f;
    // The offset is in canvas units with y up, the screen has y down: (2, -3) at a scale of 1.5
    // becomes (3, 4.5) pixels.
    const glm::vec2 shift = glm::vec2(text.shadowOffset.x, -text.shadowOffset.y) * node.pixelScale;
    // A shadow without offset would lie right under the glyphs, so it is skipped. It grows with
    // the outline to match the outlined shape.
    if (text.shadowColor.a > 0.0f && shift != glm::vec2(0.0f))
        appendGlyphLayer(block, *font, grow, shift, fadedBy(text.shadowColor, style.color.a), out);
    if (grow > 0.0f)
        appendGlyphLayer(block, *font, grow, glm::vec2(0.0f), fadedBy(text.outlineColor, style.color.a), out);
    // The fill goes in last, with no colour passed, so each glyph keeps the one its span gave it.
    appendGlyphLayer(block, *font, 0.0f, glm::vec2(0.0f), std::nullopt, out);
}

void drawUi(const UiTree& tree, const Font* defaultFont, Overlay& overlay, UiLayer layer) {
    std::vector<OverlayQuad> quads;
    for (const UiNode& node : tree.nodes()) {
        // For a single layer, a node passes only if its behindScene flag matches the layer asked
        // for.
        if (layer != UiLayer::All && node.behindScene != (layer == UiLayer::BehindScene)) continue;
        // The image goes in before the text, so a node's label follows its own background in the
        // overlay.
        if (node.image) appendImageQuad(node, quads);
        if (node.text) appendTextQuads(node, defaultFont, quads);
    }
    for (const OverlayQuad& quad : quads) overlay.add(quad);
}

}  // namespace eng
