// A camera-mode canvas: its elements' world positions are where the camera shows them, on any
// screen shape and from any camera placement, and the 3D scene draws over it while an overlay
// canvas still draws over the 3D scene.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Checks a canvas in camera render mode by comparing two routes to the same pixel: the rectangle
// that layout computed for an element, and the element's world position projected through the
// camera. The constructor registers the systems, tags a camera and switches the fixture's canvas
// to camera mode. Tests then change the scene and call frame(), after which they read transforms
// and rectangles. The last test reads rendered pixels back instead, so it skips where no image can
// be captured.
class CameraCanvasTest : public ::testing::Test {
protected:
    CameraCanvasTest() {
        renderer.setRenderSize({360, 640});
        ui.engine.addSystem(std::make_unique<Pointer>());
        ui.engine.addSystem(std::make_unique<UiSystem>(testing::bundledFont()));
        SceneObject* cam = ui.scene().spawn("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<Camera>();
        camera->clearColor = {0, 0, 0, 1};
        canvas = ui.canvas->getComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::Camera;
        // The first test expects this distance back as the projected depth, and the last one
        // places its box at z = 1 to be nearer than the canvas.
        canvas->planeDistance = 2.0f;
    }

    void frame() { ui.engine.runFrame(1.0f / 60.0f); }

    // The world point's screen pixel, y down as the UI measures.
    glm::vec2 seenAt(glm::vec3 world) const {
        // The projected y grows upwards, so subtracting it from the pixel height flips it: on a
        // screen 1280 high, 1000 becomes 280.
        glm::vec3 s = camera->worldToScreenPoint(world);
        return {s.x, static_cast<float>(camera->pixelSize().y) - s.y};
    }

    testing::UiScene ui;
    // Initialised from ui.engine, so it must stay declared after ui. Member initialisers run
    // before the constructor body, which adds the Renderer to the engine ahead of Pointer and
    // UiSystem.
    Renderer& renderer = ui.engine.addSystem(std::make_unique<Renderer>());
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(CameraCanvasTest, AnElementIsSeenWhereItIsDrawn) {
    struct Case {
        const char* label;
        glm::ivec2 screen;
        glm::vec3 cameraAt;
        glm::vec3 cameraTurn;
    };
    const Case cases[] = {
        {"reference screen", {720, 1280}, {0, 0, -2}, {0, 0, 0}},
        {"wider screen", {1080, 1600}, {0, 0, -2}, {0, 0, 0}},
        {"taller screen, camera moved and turned", {720, 1600}, {3, 1, -5}, {10, 30, 0}},
    };
    // The half-scaled parent brings nested scale into the check: the coin's offset (-50, 40)
    // shrinks to (-25, 20), which puts it at (175, 320) from the group's anchor.
    SceneObject* group = ui.element("Group", {300, 300}, {200, 300});
    group->transform().setLocalScale({0.5f, 0.5f, 1});
    SceneObject* coin = ui.element("Coin", {60, 60}, {-50, 40}, group);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The screen size and camera placement must be set before frame(), because the rectangle
        // and world position read below are results of that frame.
        renderer.setRenderSize(c.screen);
        camera->transform().setPosition(c.cameraAt);
        camera->transform().setEulerAngles(c.cameraTurn);
        frame();
        const ScreenRect drawn = coin->getComponent<RectLayout>()->rect();
        const glm::vec2 seen = seenAt(coin->transform().position());
        EXPECT_NEAR(seen.x, drawn.center().x, 0.05f);
        EXPECT_NEAR(seen.y, drawn.center().y, 0.05f);
        // The depth is measured along the view direction, so an element away from the centre still
        // gives planeDistance exactly.
        EXPECT_NEAR(camera->worldToScreenPoint(coin->transform().position()).z, 2.0f, 1e-3f);
    }
}

TEST_F(CameraCanvasTest, AWorldPositionSetByCodeMovesTheDrawnElement) {
    // Places the canvas in front of the camera first, so the world positions exchanged below are
    // already on its plane.
    frame();
    SceneObject* coin = ui.element("Coin", {60, 60}, {0, 0});
    SceneObject* target = ui.element("Target", {60, 60}, {150, -200});
    // Only the world position is written, so the next frame has to work the coin's rectangle out
    // from it.
    coin->transform().setPosition(target->transform().position());
    frame();
    const ScreenRect moved = coin->getComponent<RectLayout>()->rect();
    const ScreenRect wanted = target->getComponent<RectLayout>()->rect();
    EXPECT_NEAR(moved.center().x, wanted.center().x, 0.05f);
    EXPECT_NEAR(moved.center().y, wanted.center().y, 0.05f);
}

TEST_F(CameraCanvasTest, TheWorldDrawsOverItAndAnOverlayCanvasOverTheWorld) {
    SceneObject* back = ui.element("Back", {720, 1280});
    back->addComponent<UiImage>()->color = {0, 0, 1, 1};
    // A red box in front of the canvas plane, at the screen's centre.
    SceneObject* box = ui.scene().spawn("Box");
    box->transform().setPosition({0, 0, 1});
    box->transform().setLocalScale(glm::vec3(0.2f));
    auto red = std::make_shared<Material>(glm::vec4(1, 0, 0, 1));
    // Unlit, so the pixel check can expect pure red in a scene without lights.
    red->setUnlit(true);
    box->addComponent<MeshRenderer>(Mesh::box(), red);
    // An overlay canvas with a green square at the top left.
    SceneObject* hud = ui.scene().spawn("Hud");
    hud->addComponent<Canvas>();
    SceneObject* badge = ui.scene().spawn("Badge", hud);
    auto* layout = badge->addComponent<RectLayout>();
    layout->sizeDelta = {100, 100};
    // The 360 by 640 render is half the 720 by 1280 reference, so the badge's centre falls at
    // ((360 - 300) / 2, (640 - 560) / 2) = (30, 40), the pixel sampled for green below.
    layout->setAnchoredPosition({-300, 560});
    badge->addComponent<UiImage>()->color = {0, 1, 0, 1};

    frame();
    ui.engine.render();
    auto shot = renderer.capture();
    // The capture comes back empty when there is nothing to read from, so this has to precede the
    // lambda's dereference of shot.
    if (!shot) GTEST_SKIP() << "no OpenGL here: " << renderer.lastError();
    auto rgb = [&](int x, int y) { return glm::ivec3(shot->at(x, y)[0], shot->at(x, y)[1], shot->at(x, y)[2]); };
    EXPECT_EQ(rgb(180, 320), glm::ivec3(255, 0, 0)) << "the box over the canvas";
    // A point near the bottom left, clear of both the box and the badge.
    EXPECT_EQ(rgb(20, 600), glm::ivec3(0, 0, 255)) << "the canvas behind";
    EXPECT_EQ(rgb(30, 40), glm::ivec3(0, 255, 0)) << "the overlay over everything";
}

}  // namespace
}  // namespace eng
