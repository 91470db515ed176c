#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTree.h"

namespace eng {
namespace {

class UiDrawTest : public ::testing::Test {
protected:
    // Returns the overlay's own list, which the next call clears and refills. Copy it when quads
    // from before and after a change are to be compared.
    const std::vector<OverlayQuad>& draw() {
        tree.build(ui.scene(), {720, 1280});
        overlay.clear();
        drawUi(tree, testing::bundledFont().get(), overlay);
        return overlay.quads();
    }
    testing::UiScene ui;
    UiTree tree;
    Overlay overlay;
};

TEST_F(UiDrawTest, ALabelsGlyphsLieInsideItsRectangle) {
    SceneObject* label = ui.element("Label", {400, 100}, {0, 300});
    label->addComponent<Text>()->setText("LEVEL 12");
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 7u);  // the space makes no quad
    // The node exists only once draw() has built the tree, so this lookup has to come after it.
    const ScreenRect rect = tree.find(*label)->rect;
    for (const OverlayQuad& q : quads) {
        EXPECT_EQ(q.mode, OverlayQuad::Mode::DistanceField);
        EXPECT_EQ(q.texture, testing::bundledFont()->texture());
        EXPECT_TRUE(rect.contains(ScreenRect{q.min, q.max})) << q.min.x << "," << q.min.y;
    }
}

TEST_F(UiDrawTest, RichLabelsColourTheirTaggedSpans) {
    SceneObject* label = ui.element("Label", {400, 100});
    auto* text = label->addComponent<RichText>();
    text->color = {1, 1, 1, 1};
    text->setText("a<color=#FF0000>b</color>");
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(quads[1].color, glm::vec4(1, 0, 0, 1));
}

// Under the glyphs, in this order: the shadow (the outlined glyphs moved), then the outline, each
// layer whole; both grow the glyphs through the distance edge and fade with the label.
TEST_F(UiDrawTest, ShadowThenOutlineThenGlyphs) {
    SceneObject* label = ui.element("Label", {400, 100});
    auto* text = label->addComponent<RichText>();
    text->color = {1, 1, 1, 0.5f};
    text->setText("a<color=#FF0000>b</color>");
    text->outlineWidth = 3.0f;
    text->outlineColor = {0.1f, 0.1f, 0.2f, 1.0f};
    text->shadowOffset = {2.0f, -4.0f};
    text->shadowColor = {0, 0, 0, 0.6f};
    // A copy, because the pointers below go into it and outline[0] is still read after further
    // draw() calls.
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 6u);
    // Two glyphs make each layer two quads long: 0 and 1 are the shadow, 2 and 3 the outline, 4
    // and 5 the glyphs themselves.
    const OverlayQuad* shadow = &quads[0];
    const OverlayQuad* outline = &quads[2];
    const OverlayQuad* fill = &quads[4];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The canvas is drawn at its reference size: one unit, one pixel; y down on screen.
        EXPECT_EQ(shadow[i].max - shadow[i].min, fill[i].max - fill[i].min);
        EXPECT_NEAR(shadow[i].min.x - fill[i].min.x, 2.0f, 1e-4f);
        // The offset's y is -4 in canvas units, where y grows upwards, so on screen the shadow
        // lies 4 pixels further down.
        EXPECT_NEAR(shadow[i].min.y - fill[i].min.y, 4.0f, 1e-4f);
        EXPECT_EQ(outline[i].min, fill[i].min);
        // An edge of 0.5 is the glyph's normal contour. A lower threshold takes in more of the
        // distance field and so makes the shape wider without enlarging its quad.
        EXPECT_EQ(fill[i].edge, 0.5f);
        EXPECT_LT(outline[i].edge, 0.45f);
        EXPECT_GT(outline[i].edge, 0.0f);
        EXPECT_EQ(shadow[i].edge, outline[i].edge);
        // The label's alpha scales the layer's own: 0.6 * 0.5 = 0.3. The red span's shadow and
        // outline keep the layer colour, since the same values hold for both glyphs.
        EXPECT_EQ(shadow[i].color, glm::vec4(0, 0, 0, 0.3f));
        EXPECT_EQ(outline[i].color, glm::vec4(0.1f, 0.1f, 0.2f, 0.5f));
    }
    EXPECT_EQ(fill[0].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(fill[1].color, glm::vec4(1, 0, 0, 0.5f));

    // A wider outline reaches further, up to what the distance field holds.
    text->outlineWidth = 4.0f;
    const float wider = draw()[2].edge;
    EXPECT_LT(wider, outline[0].edge);
    // Far wider than the field can show. The edge must stay above 0, where the threshold would
    // take in the whole quad.
    text->outlineWidth = 1000.0f;
    EXPECT_GT(draw()[2].edge, 0.0f);

    // Neither without a width, an offset or a colour.
    text->outlineWidth = 0.0f;
    // A zero offset turns the shadow off even though its colour is still visible, leaving just the
    // two glyph quads.
    text->shadowOffset = {0, 0};
    EXPECT_EQ(draw().size(), 2u);
    text->outlineWidth = 3.0f;
    // The opposite case: the width and offset are set, but a fully transparent colour drops each
    // layer.
    text->outlineColor.a = 0.0f;
    text->shadowOffset = {2.0f, -4.0f};
    text->shadowColor.a = 0.0f;
    EXPECT_EQ(draw().size(), 2u);
}

TEST_F(UiDrawTest, ImagesFillFromTheLeftOrBottomAndHiddenOnesDrawNothing) {
    SceneObject* bar = ui.element("Bar", {400, 20});
    auto* image = bar->addComponent<UiImage>();
    image->color = {0, 1, 0, 1};
    image->fillAmount = 0.25f;
    // Draws once so that the tree has a node for the bar, then copies its rectangle, which is the
    // full one whatever the fill amount.
    const ScreenRect rect = [&] { draw(); return tree.find(*bar)->rect; }();

    auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].mode, OverlayQuad::Mode::Color);
    EXPECT_FLOAT_EQ(quads[0].min.x, rect.min.x);
    // A quarter of 400 is 100. The texture coordinate stops at 0.25 as well, so a partial fill
    // crops the picture instead of squeezing it.
    EXPECT_FLOAT_EQ(quads[0].max.x, rect.min.x + 100.0f);
    EXPECT_FLOAT_EQ(quads[0].uvMax.x, 0.25f);

    image->fill = UiImage::Fill::Vertical;
    quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].max.y, rect.max.y);
    // A quarter of 20 is 5. With y growing downwards the bottom is max.y, so the fill rises from
    // there.
    EXPECT_FLOAT_EQ(quads[0].min.y, rect.max.y - 5.0f);

    image->fillAmount = 0.0f;
    EXPECT_TRUE(draw().empty());
    // Filled again, so that the empty result below can only come from the object being inactive.
    image->fillAmount = 1.0f;
    bar->setActive(false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(UiDrawTest, ButtonsTintTheirImageWhenPressedOrNotInteractable) {
    SceneObject* o = ui.element("Next", {200, 80});
    auto* image = o->addComponent<UiImage>();
    image->color = {1, 0.5f, 1, 1};
    auto* button = o->addComponent<Button>();
    SceneObject* label = ui.element("Label", {200, 80}, {}, o);
    label->addComponent<Text>()->setText("x");

    // The button's image is the first quad because a parent is drawn before its children, and the
    // label's glyph comes last.
    EXPECT_EQ(draw()[0].color, image->color);
    button->interactable = false;
    const auto& quads = draw();
    // The tint multiplies the image's colour component by component when drawing and leaves
    // image->color itself unchanged.
    EXPECT_EQ(quads[0].color, image->color * button->disabledTint);
    // Only the button's own graphic dims, not the label inside it.
    EXPECT_EQ(quads.back().color, glm::vec4(1));
}

// A bordered sprite in nine slices: the corners keep one canvas unit a sprite pixel, in their
// corner of the sprite, and shrink together when the rectangle is too small for them.
TEST_F(UiDrawTest, BorderedSpritesKeepTheirCornersWhenStretched) {
    Image pixels;
    pixels.width = 96;
    pixels.height = 64;
    pixels.channels = 4;
    pixels.pixels.assign(96 * 64 * 4, 255);
    const std::shared_ptr<const Texture> sprite = Texture::fromImage(std::move(pixels));
    struct Case {
        glm::vec2 size;      // canvas units (pixels at 720x1280)
        float corner;        // the drawn size of a 30-pixel corner
    };
    const Case cases[] = {{{400, 100}, 30.0f}, {{400, 40}, 20.0f}, {{30, 200}, 15.0f}};
    SceneObject* previous = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.x);
        if (previous) previous->setActive(false);
        SceneObject* button = previous = ui.element("Button", c.size);
        auto* image = button->addComponent<UiImage>();
        image->sprite = sprite;
        image->border = {30, 30, 30, 30};
        const auto& quads = draw();
        const ScreenRect rect = tree.find(*button)->rect;
        ASSERT_GE(quads.size(), 4u);
        float covered = 0.0f;
        for (const OverlayQuad& q : quads) covered += (q.max.x - q.min.x) * (q.max.y - q.min.y);
        EXPECT_NEAR(covered, c.size.x * c.size.y, 0.5f) << "the slices tile the rectangle";
        // The top-left corner: on screen and in the sprite.
        const OverlayQuad& corner = quads.front();
        EXPECT_NEAR(corner.min.x, rect.min.x, 1e-3f);
        EXPECT_NEAR(corner.max.x - corner.min.x, c.corner, 1e-3f);
        EXPECT_NEAR(corner.max.y - corner.min.y, c.corner, 1e-3f);
        EXPECT_NEAR(corner.uvMax.x, 30.0f / 96.0f, 1e-5f);
        EXPECT_NEAR(corner.uvMax.y, 30.0f / 64.0f, 1e-5f);
        EXPECT_EQ(quads.back().uvMax, glm::vec2(1.0f, 1.0f));
    }
}

}  // namespace
}  // namespace eng
