#include <gtest/gtest.h>

#include <optional>

#include "UiFixture.h"
#include "engine/input/Pointer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Pixels inside (or outside) `area` whose red channel is above `above` (or, negative, below -above).
int pixelsWhere(const Image& shot, const ScreenRect& area, bool inside, int above) {
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            bool in = area.contains(glm::vec2(x + 0.5f, y + 0.5f));
            int red = shot.at(x, y)[0];
            if (in == inside && (above >= 0 ? red > above : red < -above)) ++count;
        }
    return count;
}
int brightPixels(const Image& shot, const ScreenRect& area, bool inside) {
    return pixelsWhere(shot, area, inside, 200);
}
int darkPixels(const Image& shot, const ScreenRect& area) { return pixelsWhere(shot, area, true, -80); }

// A UI scene drawn offscreen at 360x640.
struct DrawnUi {
    DrawnUi() : renderer(ui.engine.addSystem(std::make_unique<Renderer>())) {
        renderer.setRenderSize({360, 640});
        ui.engine.addSystem(std::make_unique<Pointer>());
        ui.engine.addSystem(std::make_unique<UiSystem>(testing::bundledFont()));
    }
    // Runs a frame and draws it; nothing without OpenGL.
    std::optional<Image> frame() {
        ui.engine.runFrame(1.0f / 60.0f);
        ui.engine.render();
        return renderer.capture();
    }
    testing::UiScene ui;
    Renderer& renderer;
};

TEST(UiScreenshotTest, ALabelsTextIsDrawnInsideItsRectangle) {
    DrawnUi drawn;
    testing::UiScene& ui = drawn.ui;
    // A dark panel under the label: only the glyphs are bright.
    SceneObject* panel = ui.element("Panel", {600, 200}, {0, 200});
    panel->addComponent<UiImage>()->color = {0.1f, 0.1f, 0.3f, 1};
    SceneObject* label = ui.element("LevelText", {600, 200}, {0, 0}, panel);
    auto* text = label->addComponent<Text>();
    text->fontSize = 90;
    text->setText("LEVEL 7");

    auto shot = drawn.frame();
    if (!shot) GTEST_SKIP() << "no OpenGL here: " << drawn.renderer.lastError();

    ASSERT_EQ(shot->width, 360);
    const ScreenRect rect = label->getComponent<RectLayout>()->rect();
    EXPECT_GT(brightPixels(*shot, rect, true), 500);
    EXPECT_EQ(brightPixels(*shot, rect, false), 0);

    // The same label hidden leaves nothing bright.
    label->setActive(false);
    shot = drawn.frame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(brightPixels(*shot, rect, true), 0);
}

// White on white shows nothing; the outline and the shadow draw the glyphs dark around it.
TEST(UiScreenshotTest, AnOutlinedLabelReadsOnGroundOfItsOwnColour) {
    DrawnUi drawn;
    SceneObject* panel = drawn.ui.element("Track", {600, 200});
    panel->addComponent<UiImage>()->color = {1, 1, 1, 1};
    SceneObject* label = drawn.ui.element("Hint", {600, 200}, {0, 0}, panel);
    auto* text = label->addComponent<Text>();
    text->fontSize = 90;
    text->setText("START");
    auto darkAfterAFrame = [&] {
        auto shot = drawn.frame();
        return shot ? darkPixels(*shot, label->getComponent<RectLayout>()->rect()) : -1;
    };

    const int plain = darkAfterAFrame();
    if (plain < 0) GTEST_SKIP() << "no OpenGL here: " << drawn.renderer.lastError();
    EXPECT_EQ(plain, 0);
    text->outlineWidth = 4.0f;
    text->outlineColor = {0.1f, 0.1f, 0.2f, 1};
    const int outlined = darkAfterAFrame();
    EXPECT_GT(outlined, 300);
    text->shadowOffset = {4, -6};
    EXPECT_GT(darkAfterAFrame(), outlined + 50) << "the shadow shows beside the outline";
}

}  // namespace
}  // namespace eng
