// Camera mappings between the world and screen points (bottom-left pixels), and the main camera.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace eng {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene starts empty, so the cameras a test spawns are the only candidates for the
        // main camera.
        engine.setSceneBuilder([](Scene&) {});
        engine.loadSceneNow("Cameras");
    }
    Camera* spawnCamera(const std::string& name, glm::vec3 at, glm::vec3 euler = {}) {
        SceneObject* o = engine.activeScene()->spawn(name);
        o->transform().setPosition(at);
        o->transform().setEulerAngles(euler);
        auto* c = o->addComponent<Camera>();
        // A fixed size keeps the expected pixels independent of any window: the centre of 360 by
        // 640 is 180, 320.
        c->setPixelSize({360, 640});
        return c;
    }
    Engine engine;
};

TEST_F(CameraTest, WorldPointsLandWhereTheViewPutsThem) {
    Camera* cam = spawnCamera("Cam", {0.0f, 0.0f, -10.0f});
    struct Case {
        glm::vec3 world;
        bool right, above;
    } cases[] = {{{1, 1, 0}, true, true}, {{-1, 1, 0}, false, true}, {{1, -1, 0}, true, false}};
    // The camera stands at z = -10 and looks along +z, so the origin lands in the centre of the
    // view, and z returns its distance of 10.
    glm::vec3 centre = cam->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 180.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 320.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    for (const auto& c : cases) {
        glm::vec3 s = cam->worldToScreenPoint(c.world);
        EXPECT_EQ(s.x > centre.x, c.right) << c.world.x;
        EXPECT_EQ(s.y > centre.y, c.above) << c.world.y;  // y grows upwards on screen
    }
    // The top edge of the view at distance d is d * tan(fov / 2) up.
    float top = 10.0f * std::tan(glm::radians(cam->fieldOfView * 0.5f));
    // Reaching the full height of 640 here shows that fieldOfView is the vertical angle, in
    // degrees.
    EXPECT_NEAR(cam->worldToScreenPoint({0, top, 0}).y, 640.0f, 0.01f);
}

TEST_F(CameraTest, ScreenRaysPassThroughThePointsThatProjectThere) {
    Camera* cam = spawnCamera("Cam", {1.0f, 5.0f, -8.0f}, {30.0f, 20.0f, 0.0f});
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, -2, 4), glm::vec3(-5, 1, 10)}) {
        glm::vec3 s = cam->worldToScreenPoint(world);
        Ray ray = cam->screenPointToRay({s.x, s.y});
        // With a direction of length 1, the dot product is the distance along the ray to the spot
        // nearest the world point. If the ray passes through the point, that spot is the point
        // itself.
        glm::vec3 at = ray.pointAt(glm::dot(world - ray.origin, ray.direction));
        EXPECT_LT(glm::distance(at, world), 1e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheFirst) {
    Camera* first = spawnCamera("First", {});
    Camera* tagged = spawnCamera("Tagged", {});
    EXPECT_EQ(Camera::main(*engine.activeScene()), first);
    tagged->object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(*engine.activeScene()), tagged);
    // An inactive object loses its claim despite the tag, and the choice falls back to the first
    // camera. Once that one is disabled too, the result is null.
    tagged->object().setActive(false);
    EXPECT_EQ(Camera::main(*engine.activeScene()), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(*engine.activeScene()), nullptr);
}

}  // namespace
}  // namespace eng
