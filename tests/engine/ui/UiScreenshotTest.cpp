#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Pointer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

int brightPixels(const Image& shot, const ScreenRect& area, bool inside) {
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            bool in = area.contains(glm::vec2(x + 0.5f, y + 0.5f));
            if (in == inside && shot.at(x, y)[0] > 200) ++count;
        }
    return count;
}

TEST(UiScreenshotTest, ALabelsTextIsDrawnInsideItsRectangle) {
    testing::UiScene ui;
    auto& renderer = ui.engine.addSystem(std::make_unique<Renderer>());
    renderer.setRenderSize({360, 640});
    ui.engine.addSystem(std::make_unique<Pointer>());
    ui.engine.addSystem(std::make_unique<UiSystem>(testing::bundledFont()));

    // A dark panel under the label: only the glyphs are bright.
    SceneObject* panel = ui.element("Panel", {600, 200}, {0, 200});
    panel->addComponent<UiImage>()->color = {0.1f, 0.1f, 0.3f, 1};
    SceneObject* label = ui.element("LevelText", {600, 200}, {0, 0}, panel);
    auto* text = label->addComponent<Text>();
    text->fontSize = 90;
    text->setText("LEVEL 7");

    ui.engine.runFrame(1.0f / 60.0f);
    ui.engine.render();
    auto shot = renderer.capture();
    if (!shot) GTEST_SKIP() << "no OpenGL here: " << renderer.lastError();

    ASSERT_EQ(shot->width, 360);
    const ScreenRect rect = label->getComponent<RectLayout>()->rect();
    EXPECT_GT(brightPixels(*shot, rect, true), 500);
    EXPECT_EQ(brightPixels(*shot, rect, false), 0);

    // The same label hidden leaves nothing bright.
    label->setActive(false);
    ui.engine.runFrame(1.0f / 60.0f);
    ui.engine.render();
    shot = renderer.capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(brightPixels(*shot, rect, true), 0);
}

}  // namespace
}  // namespace eng
