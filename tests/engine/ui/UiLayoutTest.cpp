#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiTree.h"

namespace eng {
namespace {

void expectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST(UiLayoutTest, CanvasScalesTheReferenceResolutionToFit) {
    Canvas canvas;
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{720, 1280}, 1.0f}, {{1080, 1920}, 1.5f}, {{1080, 1600}, 1.25f}, {{360, 1280}, 0.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(canvas.scaleFor(c.screen), c.scale);
}

TEST(UiLayoutTest, AnchorsPivotAndPositionPlaceElementsInScreenPixels) {
    testing::UiScene ui;
    // Centred 200x100, moved 50 right and 100 up (y up in layout, y down on screen).
    SceneObject* centred = ui.element("Centred", {200, 100}, {50, 100});
    // Stretched along the bottom edge, 80 tall.
    SceneObject* bar = ui.element("Bar", {0, 80});
    auto* barLayout = bar->getComponent<RectLayout>();
    barLayout->anchorMin = {0, 0};
    barLayout->anchorMax = {1, 0};
    barLayout->pivot = {0.5f, 0};
    // Top-right corner, pivot at its own top-right, 20 in from both edges.
    SceneObject* corner = ui.element("Corner", {60, 40}, {-20, -20});
    auto* cornerLayout = corner->getComponent<RectLayout>();
    cornerLayout->anchorMin = cornerLayout->anchorMax = cornerLayout->pivot = {1, 1};
    // A child of the bar filling it, doubled by its scale about the bar's centre.
    SceneObject* fill = ui.element("Fill", {0, 0}, {0, 0}, bar);
    fill->getComponent<RectLayout>()->stretchToParent();

    UiTree tree;
    tree.build(ui.scene(), {1440, 2560});  // scale 2
    expectRect(tree.find(*centred)->rect, {2 * (360 + 50 - 100), 2 * (640 - 100 - 50)},
               {2 * (360 + 50 + 100), 2 * (640 - 100 + 50)});
    expectRect(tree.find(*bar)->rect, {0, 2560 - 160}, {1440, 2560});
    expectRect(tree.find(*corner)->rect, {1440 - 40 - 120, 40}, {1440 - 40, 40 + 80});
    expectRect(tree.find(*fill)->rect, {0, 2560 - 160}, {1440, 2560});
    EXPECT_FLOAT_EQ(tree.find(*fill)->pixelScale, 2.0f);
    // The layout component keeps the result for game code.
    expectRect(centred->getComponent<RectLayout>()->rect(), tree.find(*centred)->rect.min,
               tree.find(*centred)->rect.max);

    fill->transform().setLocalScale({0.5f, 0.5f, 1});
    fill->getComponent<RectLayout>()->pivot = {0.5f, 0.5f};
    tree.build(ui.scene(), {1440, 2560});
    expectRect(tree.find(*fill)->rect, {360, 2560 - 120}, {1080, 2560 - 40});
    EXPECT_FLOAT_EQ(tree.find(*fill)->pixelScale, 1.0f);
}

TEST(UiLayoutTest, DrawingOrderIsDepthFirstAndSkipsHiddenBranches) {
    testing::UiScene ui;
    SceneObject* a = ui.element("A", {10, 10});
    SceneObject* a1 = ui.element("A1", {10, 10}, {}, a);
    SceneObject* b = ui.element("B", {10, 10});
    ui.element("B1", {10, 10}, {}, b);
    SceneObject* c = ui.element("C", {10, 10});
    ui.element("A2", {10, 10}, {}, a);
    b->setActive(false);
    // A later canvas with a lower sort order draws first.
    SceneObject* back = ui.scene().spawn("Back");
    back->addComponent<Canvas>()->sortOrder = -1;
    ui.element("BackChild", {10, 10}, {}, back);

    UiTree tree;
    tree.build(ui.scene(), {720, 1280});
    std::vector<std::string> order;
    for (const UiNode& n : tree.nodes()) order.push_back(n.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Back", "BackChild", "Canvas", "A", "A1", "A2", "C"}));
    EXPECT_EQ(tree.find(*b), nullptr);
    (void)a1;
    (void)c;
}

// Notches and system bars: elements that ask for the safe area keep clear of the insets, at the
// scale of the canvas; the rest (full-screen dims) still cover the whole screen.
TEST(UiLayoutTest, SafeAreaLayoutsKeepInsideTheScreensInsets) {
    testing::UiScene ui;
    auto anchored = [&](const char* name, glm::vec2 corner, glm::vec2 position, bool safe) {
        SceneObject* o = ui.element(name, {100, 50}, position);
        auto* layout = o->getComponent<RectLayout>();
        layout->anchorMin = layout->anchorMax = layout->pivot = corner;
        layout->safeArea = safe;
        return o;
    };
    SceneObject* topRight = anchored("TopRight", {1, 1}, {-10, -10}, true);
    SceneObject* bottomLeft = anchored("BottomLeft", {0, 0}, {10, 10}, true);
    SceneObject* unsafe = anchored("Unsafe", {1, 1}, {-10, -10}, false);
    SceneObject* dim = ui.element("Dim", {0, 0});
    dim->getComponent<RectLayout>()->stretchToParent();
    // A child of a safe element lays out in its parent, which is inside already.
    SceneObject* inner = ui.element("Inner", {0, 0}, {0, 0}, topRight);
    inner->getComponent<RectLayout>()->stretchToParent();
    inner->getComponent<RectLayout>()->safeArea = true;

    struct Case {
        ScreenInsets insets;
        glm::vec2 topRightMin, bottomLeftMin;
    };
    // 1080x2340: 1.5 pixels a unit; the element is 150x75 pixels, 15 in from the safe corner.
    const Case cases[] = {
        {{}, {1080 - 15 - 150, 15}, {15, 2340 - 15 - 75}},
        {{30, 120, 40, 90}, {1080 - 40 - 15 - 150, 120 + 15}, {30 + 15, 2340 - 90 - 15 - 75}},
    };
    for (const Case& c : cases) {
        UiTree tree;
        tree.build({ui.canvas->getComponent<Canvas>()}, {1080, 2340}, c.insets);
        expectRect(tree.find(*topRight)->rect, c.topRightMin, c.topRightMin + glm::vec2(150, 75));
        expectRect(tree.find(*bottomLeft)->rect, c.bottomLeftMin, c.bottomLeftMin + glm::vec2(150, 75));
        expectRect(tree.find(*inner)->rect, c.topRightMin, c.topRightMin + glm::vec2(150, 75));
        expectRect(tree.find(*unsafe)->rect, {1080 - 15 - 150, 15}, {1080 - 15, 15 + 75});
        expectRect(tree.find(*dim)->rect, {0, 0}, {1080, 2340});
    }
}

}  // namespace
}  // namespace eng
