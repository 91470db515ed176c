// A small engine with a renderer and an empty scene, plus pixel helpers for frame checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace eng::testing {

inline glm::vec4 pixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Close in every colour channel (alpha ignored: frames are opaque).
inline ::testing::AssertionResult colorNear(glm::vec4 actual, glm::vec4 expected, float tolerance) {
    glm::vec3 d = glm::abs(glm::vec3(actual) - glm::vec3(expected));
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") want (" << expected.r
           << ", " << expected.g << ", " << expected.b << ") within " << tolerance;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kSize{360, 640};
    static constexpr glm::vec4 kClear{0.1f, 0.2f, 0.3f, 1.0f};

    void SetUp() override {
        renderer = &engine.addSystem(std::make_unique<Renderer>());
        renderer->setRenderSize(kSize);
        engine.setSceneBuilder([](Scene&) {});
        engine.loadSceneNow("Test");
        SceneObject* cam = scene().spawn("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 0.0f, -10.0f});
        camera = cam->addComponent<Camera>();
        camera->clearColor = kClear;
        // Light straight along the view, no ambient: faces towards the camera show their colour.
        SceneObject* sun = scene().spawn("Sun");
        auto* light = sun->addComponent<DirectionalLight>();
        light->color = glm::vec3(1.0f);
        settings = scene().spawn("Settings")->addComponent<RenderSettings>();
        settings->ambientColor = glm::vec3(0.0f);
    }

    Scene& scene() { return *engine.activeScene(); }

    MeshRenderer* spawnBox(const std::string& name, glm::vec3 at, std::shared_ptr<Material> material) {
        SceneObject* o = scene().spawn(name);
        o->transform().setPosition(at);
        return o->addComponent<MeshRenderer>(Mesh::box(), std::move(material));
    }

    // Runs a frame and draws it; the test is skipped where no GL can be had at all.
    Image frame(float dt = 1.0f / 60.0f) {
        engine.runFrame(dt);
        engine.render();
        auto image = renderer->capture();
        if (!image) {
            ADD_FAILURE() << "no frame: " << renderer->lastError();
            return {};
        }
        if (const char* dump = std::getenv("CUBETRAIL_DUMP_FRAME")) {
            std::string error;
            writePng(*image, dump, error);
        }
        return *image;
    }

    // The pixel of the frame that shows a world point.
    glm::vec4 pixelOf(const Image& image, glm::vec3 world) {
        glm::vec3 s = camera->worldToScreenPoint(world);
        return pixelAt(image, static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }

    Engine engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    RenderSettings* settings = nullptr;
};

}  // namespace eng::testing
