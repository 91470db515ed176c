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
// Which elements drawUi draws: all, or those of one side of the 3D scene (UiNode::behindScene).
enum class UiLayer { All, BehindScene, OverScene };
void drawUi(const UiTree& tree, const Font* defaultFont, Overlay& overlay, UiLayer layer = UiLayer::All);

}  // namespace eng
