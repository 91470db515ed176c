// Frames of small scenes drawn headless: colours where the camera says objects are, fog, textures,
// shared materials, activation and batching.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "RenderFixture.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Texture.h"

namespace eng::testing {
namespace {

std::shared_ptr<Material> colored(glm::vec4 c) { return std::make_shared<Material>(c); }

class SceneRenderTest : public RenderTest {};

TEST_F(SceneRenderTest, BoxesShowTheirColoursWhereTheCameraProjectsThem) {
    spawnBox("Red", {-2.0f, 1.0f, 0.0f}, colored({1, 0, 0, 1}));
    spawnBox("Green", {2.0f, -1.0f, 0.0f}, colored({0, 1, 0, 1}));
    // A textured cube: a 2x2 image, all one colour, so every texel reads the same.
    Image img{2, 2, 4, std::vector<std::uint8_t>(16, 0)};
    for (int i = 0; i < 4; ++i) {
        img.pixels[i * 4 + 0] = 255;
        img.pixels[i * 4 + 1] = 200;
        img.pixels[i * 4 + 3] = 255;
    }
    auto textured = colored({1, 1, 1, 1});
    textured->setMainTexture(Texture::fromImage(img));
    spawnBox("Textured", {0.0f, -3.0f, 0.0f}, textured);

    Image f = frame();
    ASSERT_EQ(f.width, kSize.x);
    ASSERT_EQ(f.height, kSize.y);
    // Corners: the clear colour.
    for (auto [x, y] : {std::pair{0, 0}, {kSize.x - 1, 0}, {0, kSize.y - 1}, {kSize.x - 1, kSize.y - 1}})
        EXPECT_TRUE(colorNear(pixelAt(f, x, y), kClear, 0.01f)) << x << "," << y;
    // The front face centre of each box.
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.0f, 1.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {2.0f, -1.0f, -0.5f}), {0, 1, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, -3.0f, -0.5f}), {1, 200.0f / 255, 0, 1}, 0.02f));
    // World-to-screen of the red box centre is a pixel that shows it.
    glm::vec3 s = camera->worldToScreenPoint({-2.0f, 1.0f, 0.0f});
    EXPECT_NEAR(s.z, 10.0f, 1e-3f);
    EXPECT_TRUE(colorNear(pixelAt(f, static_cast<int>(s.x), kSize.y - 1 - static_cast<int>(s.y)),
                          {1, 0, 0, 1}, 0.02f));
}

TEST_F(SceneRenderTest, FogPullsFarObjectsTowardTheFogColour) {
    auto blue = colored({0, 0, 1, 1});
    spawnBox("Near", {-1.0f, 0.0f, 0.0f}, blue);
    MeshRenderer* far = spawnBox("Far", {20.0f, 0.0f, 60.0f}, blue);
    far->transform().setLocalScale(glm::vec3(6.0f));
    settings->fog = true;
    settings->fogColor = {1.0f, 0.5f, 0.0f};
    settings->fogStart = 15.0f;
    settings->fogEnd = 100.0f;

    Image f = frame();
    EXPECT_TRUE(colorNear(pixelOf(f, {-1.0f, 0.0f, -0.5f}), {0, 0, 1, 1}, 0.02f));
    glm::vec3 face{20.0f, 0.0f, 57.0f};
    float amount = settings->fogAmount(glm::distance(face, camera->transform().position()));
    ASSERT_GT(amount, 0.3f);
    glm::vec4 want = glm::mix(glm::vec4(0, 0, 1, 1), glm::vec4(settings->fogColor, 1), amount);
    EXPECT_TRUE(colorNear(pixelOf(f, face), want, 0.03f));
}

TEST_F(SceneRenderTest, ChangingASharedMaterialChangesEveryUserButAnInstanceStaysApart) {
    auto shared = colored({1, 0, 0, 1});
    spawnBox("A", {-2.0f, 0.0f, 0.0f}, shared);
    spawnBox("B", {0.0f, 0.0f, 0.0f}, shared);
    MeshRenderer* c = spawnBox("C", {2.0f, 0.0f, 0.0f}, shared);
    c->materialInstance().setColor({0, 0, 1, 1});
    shared->setColor({0, 1, 0, 1});

    Image f = frame();
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.0f, 0.0f, -0.5f}), {0, 1, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, 0.0f, -0.5f}), {0, 1, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {2.0f, 0.0f, -0.5f}), {0, 0, 1, 1}, 0.02f));
}

TEST_F(SceneRenderTest, EmissionAndAmbientAddToTheLitColour) {
    auto m = colored({0.5f, 0.5f, 0.5f, 1});
    m->setColor("_EmissionColor", {0.25f, 0.0f, 0.0f, 1});
    MeshRenderer* box = spawnBox("Glow", {0.0f, 0.0f, 0.0f}, m);
    // Turned so that the face towards the camera gets no direct light.
    box->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
    scene().find("Sun")->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    settings->ambientColor = glm::vec3(0.5f);

    Image f = frame();
    // 0.5 * ambient 0.5 + emission.
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, 0.0f, -0.5f}), {0.5f, 0.25f, 0.25f, 1}, 0.02f));
}

TEST_F(SceneRenderTest, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    MeshRenderer* hidden = spawnBox("Hidden", {-2.0f, 0.0f, 0.0f}, colored({1, 0, 0, 1}));
    MeshRenderer* off = spawnBox("Off", {2.0f, 0.0f, 0.0f}, colored({1, 0, 0, 1}));
    hidden->object().setActive(false);
    off->setEnabled(false);
    Image f = frame();
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.0f, 0.0f, -0.5f}), kClear, 0.01f));
    EXPECT_TRUE(colorNear(pixelOf(f, {2.0f, 0.0f, -0.5f}), kClear, 0.01f));
}

TEST_F(SceneRenderTest, SixHundredObjectsCostOneDrawPerMeshAndMaterial) {
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 5; ++i) materials.push_back(colored({i * 0.2f, 0.5f, 1.0f, 1.0f}));
    std::shared_ptr<const Mesh> meshes[] = {Mesh::box(), Mesh::sphere(), Mesh::cylinder()};
    for (int i = 0; i < 600; ++i) {
        SceneObject* o = scene().spawn("O" + std::to_string(i));
        o->transform().setPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) * 0.5f - 7.0f, 5.0f});
        o->transform().setLocalScale(glm::vec3(0.4f));
        o->addComponent<MeshRenderer>(meshes[i % 3], materials[i % 5]);
    }
    frame();
    EXPECT_EQ(renderer->stats().drawCalls, 15);
    EXPECT_EQ(renderer->stats().instances, 600);
}

// An instance wholly past the end of a fog that ends in the clear colour is left out when what it
// would draw there is the clear colour, alpha included: through an opaque texture too, but not
// through one with a see-through texel.
TEST_F(SceneRenderTest, InstancesPastTheFogsEndAreCulledUnlessTheirAlphaWouldShow) {
    settings->fog = true;
    settings->fogColor = glm::vec3(kClear);
    settings->fogStart = 5.0f;
    settings->fogEnd = 20.0f;
    auto textured = [](std::uint8_t alpha) {
        Image image;
        image.width = image.height = 2;
        image.pixels = {200, 90, 40, 255, 200, 90, 40, 255, 200, 90, 40, 255, 200, 90, 40, alpha};
        auto m = colored({1, 1, 1, 1});
        m->setMainTexture(Texture::fromImage(std::move(image)));
        return m;
    };
    struct Case {
        std::shared_ptr<Material> material;
        int culled;
    };
    const Case cases[] = {{colored({1, 0, 0, 1}), 1}, {textured(255), 1}, {textured(128), 0}, {colored({1, 0, 0, 0.5f}), 0}};
    for (const Case& c : cases) {
        MeshRenderer* far = spawnBox("Far", {0.0f, 0.0f, 40.0f}, c.material);
        frame();
        EXPECT_EQ(renderer->stats().culled, c.culled) << &c - cases;
        scene().destroy(&far->object());
        frame();
    }
}

// What a frame draws is what the renderer has and where it stands now, whatever an earlier
// frame kept of it.
TEST_F(SceneRenderTest, ARendererIsDrawnWithItsMaterialMeshAndPlaceOfThisFrame) {
    MeshRenderer* box = spawnBox("Box", {0.0f, 0.0f, 0.0f}, colored({1, 0, 0, 1}));
    MeshRenderer* other = spawnBox("Other", {-2.0f, 0.0f, 0.0f}, colored({0, 0, 1, 1}));
    EXPECT_TRUE(colorNear(pixelOf(frame(), {0.0f, 0.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    box->setSharedMaterial(colored({0, 1, 0, 1}));
    EXPECT_TRUE(colorNear(pixelOf(frame(), {0.0f, 0.0f, -0.5f}), {0, 1, 0, 1}, 0.02f));
    box->setSharedMaterial(other->sharedMaterial());
    frame();
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "one batch for the two of the same mesh and material";
    // Out of the view it is culled, and back in it is drawn again.
    box->transform().setPosition({0.0f, 40.0f, 0.0f});
    frame();
    EXPECT_EQ(renderer->stats().culled, 1);
    box->transform().setPosition({1.0f, 0.0f, 0.0f});
    box->setMesh(Mesh::sphere());
    Image f = frame();
    EXPECT_EQ(renderer->stats().culled, 0);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_TRUE(colorNear(pixelOf(f, {1.0f, 0.0f, -0.5f}), {0, 0, 1, 1}, 0.05f));
}

// The list keeps each renderer's matrix where it last wrote it, frame to frame; what shows must
// still be each renderer where it stands now.
TEST_F(SceneRenderTest, ARendererThatStoodStillShowsWhereItIsAfterMovingOrComingBack) {
    MeshRenderer* box = spawnBox("Box", {-1.0f, 0.0f, 0.0f}, colored({1, 0, 0, 1}));
    for (int i = 0; i < 3; ++i) frame();
    box->transform().setPosition({1.0f, 0.0f, 0.0f});
    Image moved = frame();
    EXPECT_TRUE(colorNear(pixelOf(moved, {1.0f, 0.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(moved, {-1.0f, 0.0f, -0.5f}), kClear, 0.01f));
    box->setEnabled(false);
    EXPECT_TRUE(colorNear(pixelOf(frame(), {1.0f, 0.0f, -0.5f}), kClear, 0.01f));
    // Moved while it was not drawn.
    box->transform().setPosition({0.0f, 2.0f, 0.0f});
    box->setEnabled(true);
    Image back = frame();
    EXPECT_TRUE(colorNear(pixelOf(back, {0.0f, 2.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(back, {1.0f, 0.0f, -0.5f}), kClear, 0.01f));
}

// Neither box moves: the camera's turn away from the first lets the second take its place in the
// batch, and back again each must be drawn from its own matrix.
TEST_F(SceneRenderTest, UnmovedInstancesShowRightAfterTradingPlacesInTheirBatch) {
    auto red = colored({1, 0, 0, 1});
    spawnBox("Left", {-2.5f, 0.0f, 0.0f}, red);
    spawnBox("Middle", {0.0f, 0.0f, 0.0f}, red);
    frame();
    camera->transform().setPosition({3.0f, 0.0f, -10.0f});
    Image turned = frame();
    EXPECT_EQ(renderer->stats().culled, 1);
    EXPECT_TRUE(colorNear(pixelOf(turned, {0.0f, 0.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    camera->transform().setPosition({0.0f, 0.0f, -10.0f});
    Image f = frame();
    EXPECT_EQ(renderer->stats().culled, 0);
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.5f, 0.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, 0.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
}

// Batches keep room for a few more; renderers beyond it, or of a pair new to the list, move the
// batches elsewhere, and every one is drawn.
TEST_F(SceneRenderTest, RenderersJoiningBeyondABatchsRoomAreAllDrawn) {
    auto red = colored({1, 0, 0, 1});
    spawnBox("First", {-2.4f, -3.0f, 0.0f}, red);
    frame();
    glm::vec3 last{0.0f};
    for (int i = 1; i < 30; ++i) {
        last = {-2.4f + 1.2f * static_cast<float>(i % 5), -3.0f + 1.2f * static_cast<float>(i / 5), 0.0f};
        spawnBox("Box", last, red);
    }
    spawnBox("Blue", {0.0f, 4.2f, 0.0f}, colored({0, 0, 1, 1}));
    Image f = frame();
    EXPECT_EQ(renderer->stats().instances, 31);
    EXPECT_EQ(renderer->stats().culled, 0);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_TRUE(colorNear(pixelOf(f, last + glm::vec3(0.0f, 0.0f, -0.5f)), {1, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {-2.4f, -3.0f, -0.5f}), {1, 0, 0, 1}, 0.02f));
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, 4.2f, -0.5f}), {0, 0, 1, 1}, 0.02f));
}

// A window said to be exactly the render size; its pictures land in a small offscreen one.
struct WindowOfRenderSize : RenderSurface {
    std::unique_ptr<RenderSurface> inner;
    glm::ivec2 size;
    bool makeCurrent() override { return inner->makeCurrent(); }
    glm::ivec2 drawableSize() const override { return size; }
    void present() override { inner->present(); }
    bool gles() const override { return inner->gles(); }
};

// A window exactly the render size: frames go straight into it, except those to be read back,
// which come out as the offscreen frames always did.
TEST_F(SceneRenderTest, AWindowOfTheRenderSizeIsDrawnStraightIntoUnlessTheFrameIsToBeRead) {
    spawnBox("Box", {0.0f, 0.0f, 0.0f}, colored({1, 0, 0, 1}));
    const Image offscreen = frame();
    WindowOfRenderSize window;
    window.size = kSize;
    std::string error;
    window.inner = createOffscreenSurface(error);
    if (!window.inner) GTEST_SKIP() << error;
    renderer->attachSurface(&window);
    engine.runFrame(1.0f / 60.0f);
    engine.render();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_FALSE(renderer->capture()) << "a frame drawn straight into the window is not read back";
    renderer->setCaptureNext(true);
    const Image read = frame();
    EXPECT_EQ(read.pixels, offscreen.pixels);
    renderer->attachSurface(nullptr);
}

// The HUD over a frame drawn straight into the window, before any frame went offscreen.
TEST_F(SceneRenderTest, OverlayQuadsShowInAFrameDrawnStraightIntoTheWindow) {
    WindowOfRenderSize window;
    window.size = kSize;
    std::string error;
    window.inner = createOffscreenSurface(error);
    if (!window.inner) GTEST_SKIP() << error;
    OverlayQuad q;
    q.min = {0.0f, 0.0f};
    q.max = glm::vec2(kSize);
    q.color = {0, 1, 0, 1};
    renderer->overlay().add(q);
    renderer->attachSurface(&window);
    engine.runFrame(1.0f / 60.0f);
    engine.render();
    std::uint8_t pixel[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_TRUE(colorNear(glm::vec4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f, {0, 1, 0, 1}, 0.01f));
    renderer->attachSurface(nullptr);
}

TEST_F(SceneRenderTest, EveryPrimitiveShowsFromTheFront) {
    // A shape wound the wrong way would be culled and show the clear colour instead.
    const char* names[] = {"box", "sphere", "capsule", "cylinder"};
    for (int i = 0; i < 4; ++i) {
        SceneObject* o = scene().spawn(names[i]);
        o->transform().setPosition({-3.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f});
        o->addComponent<MeshRenderer>(Mesh::primitive(names[i]), colored({1, 1, 0, 1}));
    }
    SceneObject* floor = scene().spawn("plane");
    floor->transform().setPosition({0.0f, -4.0f, 0.0f});
    floor->transform().setEulerAngles({-90.0f, 0.0f, 0.0f});  // facing the camera
    floor->transform().setLocalScale(glm::vec3(0.2f));
    floor->addComponent<MeshRenderer>(Mesh::plane(), colored({1, 1, 0, 1}));
    Image f = frame();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(colorNear(pixelOf(f, {-3.0f + 2.0f * static_cast<float>(i), 0.0f, -0.45f}), {1, 1, 0, 1}, 0.05f))
            << names[i];
    EXPECT_TRUE(colorNear(pixelOf(f, {0.0f, -4.0f, 0.0f}), {1, 1, 0, 1}, 0.05f)) << "plane";
}

TEST_F(SceneRenderTest, OverlayQuadsDrawOverTheSceneTopLeftOriginAndClipped) {
    spawnBox("Red", {0.0f, 0.0f, 0.0f}, colored({1, 0, 0, 1}));
    OverlayQuad q;
    q.min = {0.0f, 0.0f};
    q.max = {100.0f, 50.0f};
    q.color = {0, 1, 0, 1};
    q.mode = OverlayQuad::Mode::Color;
    renderer->overlay().add(q);
    // Clipped to its left half.
    q.min = {100.0f, 300.0f};
    q.max = {260.0f, 340.0f};
    q.color = {1, 1, 1, 1};
    q.clip = {100.0f, 300.0f, 80.0f, 40.0f};
    q.mode = OverlayQuad::Mode::Texture;  // no texture: plain colour
    renderer->overlay().add(q);
    Image f = frame();
    EXPECT_TRUE(colorNear(pixelAt(f, 10, 10), {0, 1, 0, 1}, 0.01f));
    EXPECT_TRUE(colorNear(pixelAt(f, 10, 60), kClear, 0.01f));
    EXPECT_TRUE(colorNear(pixelAt(f, 150, 320), {1, 1, 1, 1}, 0.01f));
    EXPECT_FALSE(colorNear(pixelAt(f, 220, 320), {1, 1, 1, 1}, 0.2f));
}

TEST_F(SceneRenderTest, ReplacedTexturesAreUploadedAgain) {
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Image{1, 1, 4, {r, g, b, 255}};
    };
    auto texture = Texture::fromImage(solid(255, 0, 0), false);
    OverlayQuad q;
    q.min = {0.0f, 0.0f};
    q.max = {40.0f, 40.0f};
    q.texture = texture;
    renderer->overlay().add(q);
    EXPECT_TRUE(colorNear(pixelAt(frame(), 20, 20), {1, 0, 0, 1}, 0.01f));
    texture->replace(solid(0, 0, 255));
    EXPECT_TRUE(colorNear(pixelAt(frame(), 20, 20), {0, 0, 1, 1}, 0.01f));
}

}  // namespace
}  // namespace eng::testing
