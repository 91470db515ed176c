// UiDraw: the overlay quads of a laid-out UI tree: image quads, then glyph quads, per element in
// drawing order. A button tints its own image (or, without one, its own label).
#pragma once

#include <vector>

#include "engine/render/Overlay.h"

namespace eng {

class Font;
class UiTree;
struct UiNode;

void appendImageQuad(const UiNode& node, std::vector<OverlayQuad>& out);
// Text in its rectangle, drawn with the label's font or `defaultFont`; nothing without either.
void appendTextQuads(const UiNode& node, const Font* defaultFont, std::vector<OverlayQuad>& out);
void drawUi(const UiTree& tree, const Font* defaultFont, Overlay& overlay);

}  // namespace eng
