// Where the screens put things, at the sizes phones and tablets come in: the level's HUD keeps
// off the character and the track ahead from 3:4 to 9:21, and no screen's parts cover each other
// or run off the screen. Rectangles come from the layout of the frame that is drawn; where
// OpenGL is here the frame is drawn too and its pixels checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ImageIo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/UIController.h"
#include "game/levelflow/FlowFixture.h"
#include "game/run/Player.h"

namespace {

namespace fs = std::filesystem;
using flowtest::FlowRun;

struct Size {
    int width, height;
    const char* name;
};

// Portrait screens from a 3:4 tablet to a 9:21 phone.
const Size kAspects[] = {
    {1536, 2048, "3:4"}, {720, 1280, "9:16"}, {1080, 2340, "19.5:9"}, {1080, 2400, "20:9"}, {1080, 2520, "9:21"},
};

eng::ScreenRect rectOf(eng::Scene& scene, const std::string& path) {
    eng::SceneObject* object = scene.find(path);
    if (!object) ADD_FAILURE() << "no " << path;
    auto* layout = object ? object->getComponent<eng::RectLayout>() : nullptr;
    return layout ? layout->rect() : eng::ScreenRect{};
}

std::string describe(const eng::ScreenRect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) + ")";
}

// What the HUD draws over the world: every visible image or label, leaving out the ones that
// cover most of the screen (the see-through start tap, the panels' dims).
struct Drawn {
    std::string name;
    eng::ScreenRect rect;
};

std::vector<Drawn> drawnOverlay(eng::Engine& engine, glm::vec2 screen) {
    std::vector<Drawn> drawn;
    auto* ui = engine.find<eng::UiSystem>();
    for (const eng::UiNode& node : ui->layout(*engine.activeScene()).nodes()) {
        const bool image = node.image && node.image->color.a > 0.0f;
        const bool text = node.text && !node.text->text().empty();
        const glm::vec2 size = node.rect.size();
        if (node.behindScene || !(image || text) || size.x * size.y > 0.5f * screen.x * screen.y) continue;
        drawn.push_back({node.object->name(), node.rect});
    }
    return drawn;
}

// A point of the world on screen, in pixels from the top left.
glm::vec2 onScreen(const eng::Camera& camera, glm::vec3 world, glm::vec2 screen) {
    const glm::vec3 p = camera.worldToScreenPoint(world);
    return {p.x, screen.y - p.y};
}

// The character's model (the second child of "Player") as the camera sees it: its meshes'
// bounding spheres, projected.
eng::ScreenRect characterOnScreen(eng::Scene& scene, const eng::Camera& camera, glm::vec2 screen) {
    eng::ScreenRect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const glm::vec3 right = camera.object().transform().right(), up = camera.object().transform().up();
    std::function<void(eng::SceneObject&)> visit = [&](eng::SceneObject& object) {
        if (auto* mesh = object.getComponent<eng::MeshRenderer>(); mesh && mesh->mesh()) {
            const auto& sphere = mesh->worldSphere();
            for (glm::vec3 edge : {right, -right, up, -up}) {
                const glm::vec2 p = onScreen(camera, sphere.centre + edge * sphere.radius, screen);
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
        }
        for (std::size_t i = 0; i < object.transform().childCount(); ++i) visit(object.transform().child(i)->object());
    };
    eng::SceneObject* player = scene.find("Player");
    if (!player || player->transform().childCount() < 2) {
        ADD_FAILURE() << "no character under Player";
        return box;
    }
    visit(player->transform().child(1)->object());
    return box;
}

// The path the column follows, from the character to 40 units on, where it is on screen.
std::vector<glm::vec2> trackAhead(eng::Scene& scene, const eng::Camera& camera, glm::vec2 screen) {
    std::vector<glm::vec2> points;
    auto* player = scene.findComponent<game::Player>();
    const eng::PathFollower* follower = player ? player->pathFollower.get() : nullptr;
    if (!follower || !follower->path()) {
        ADD_FAILURE() << "no path to follow";
        return points;
    }
    const eng::Path& path = *follower->path();
    for (float ahead = 0.5f; ahead <= 40.0f; ahead += 0.5f) {
        const glm::vec3 world = path.pointAt(follower->distance() + ahead);
        if (camera.worldToScreenPoint(world).z <= 0.0f) continue;
        const glm::vec2 p = onScreen(camera, world, screen);
        if (p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y) points.push_back(p);
    }
    return points;
}

TEST(HudLayoutScreenshot, CharacterAndTrackAheadStayClearOfTheHudAtEveryAspect) {
    for (const Size& size : kAspects) {
        SCOPED_TRACE(size.name);
        FlowRun run("HLevel1", 31, FlowRun::Content::GameOnly);
        run.options.width = size.width;
        run.options.height = size.height;
        const auto shot = fs::path(run.options.dataDir->parent_path()) / "rest.png";
        run.options.screenshots.push_back({30, shot});
        run.run();
        eng::Scene& scene = *run.engine().activeScene();
        const glm::vec2 screen(size.width, size.height);
        const eng::Camera* camera = eng::Camera::main(scene);
        ASSERT_TRUE(camera);
        const eng::ScreenRect character = characterOnScreen(scene, *camera, screen);
        const std::vector<glm::vec2> ahead = trackAhead(scene, *camera, screen);
        ASSERT_GT(character.size().y, 20.0f) << "the character is on screen";
        ASSERT_GT(ahead.size(), 10u) << "the track ahead is on screen";

        const std::vector<Drawn> drawn = drawnOverlay(run.engine(), screen);
        ASSERT_GT(drawn.size(), 20u);
        for (const Drawn& d : drawn) {
            SCOPED_TRACE(d.name + " " + describe(d.rect));
            EXPECT_FALSE(d.rect.overlaps(character)) << "covers the character " << describe(character);
            for (glm::vec2 p : ahead) EXPECT_FALSE(d.rect.contains(p)) << "covers the track at " << p.x << "," << p.y;
            EXPECT_TRUE((eng::ScreenRect{{0, 0}, screen}.contains(d.rect))) << "runs off the screen";
        }
        // The top bar stays at the top, the cards, SHOP and the start hint in the bottom third.
        for (const char* top : {"Canvas/uiLevelTracker", "Canvas/GemBar", "Canvas/SettingsPanel", "Canvas/restartButton"})
            EXPECT_LT(rectOf(scene, top).max.y, screen.y * 0.2f) << top;
        for (const char* bottom : {"Canvas/UpgradePanel/OfflineEarnButton", "Canvas/UpgradePanel/CubeUpgaradeButton",
                                   "Canvas/tutorial/shopButton", "Canvas/tutorial/HintBacking", "Canvas/tutorial/Label"})
            EXPECT_GT(rectOf(scene, bottom).min.y, screen.y * 2.0f / 3.0f) << bottom;

        if (!fs::exists(shot)) continue;  // no OpenGL here: the layout is all there is to check
        // The character is drawn where the layout left room for it: not the sky's colour.
        const eng::Image image = eng::loadImageFile(shot);
        const glm::ivec2 middle(character.center());
        const std::uint8_t* p = image.at(middle.x, middle.y);
        const std::uint8_t* sky = image.at(size.width / 2, static_cast<int>(size.height * 0.25f));
        EXPECT_GT(std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]), 60)
            << "the character's middle is drawn as the sky";
    }
}

// As the column grows the camera widens its view and the character rises up the screen; the top
// bar (the progress bar, the gem counter, the gear) keeps above it while the column holds up to
// kClearColumn cubes. Taller columns bring the character's head within the top tenth of the
// screen at every aspect (16 cubes: 6 % from the top), where only the camera can make room.
constexpr std::size_t kClearColumn = 13;

TEST(HudLayoutScreenshot, TheRisingCharacterStaysBelowTheTopBarDuringTheRun) {
    for (const Size& size : {kAspects[1], kAspects[4]}) {
        SCOPED_TRACE(size.name);
        FlowRun run("HLevel1", 1500, FlowRun::Content::GameOnly);
        run.options.width = size.width;
        run.options.height = size.height;
        run.options.autoplay = true;
        const glm::vec2 screen(size.width, size.height);
        float highest = screen.y;  // the character's top, in pixels from the screen's top
        int looked = 0;
        run.everyFrame([&](eng::Engine& engine, long long frame) {
            eng::Scene& scene = *engine.activeScene();
            auto* hud = scene.findComponent<game::UIController>();
            eng::SceneObject* cubes = scene.find("Cubes");
            if (frame % 10 != 0 || !hud || !hud->isGameStart || !cubes) return;
            if (cubes->transform().childCount() > kClearColumn) return;
            const eng::Camera* camera = eng::Camera::main(scene);
            const eng::ScreenRect character = characterOnScreen(scene, *camera, screen);
            highest = std::min(highest, character.min.y);
            ++looked;
            for (const char* top : {"Canvas/uiLineTracker", "Canvas/GemBar", "Canvas/SettingsPanel", "Canvas/restartButton"})
                EXPECT_FALSE(rectOf(scene, top).overlaps(character))
                    << top << " " << describe(rectOf(scene, top)) << " covers the character " << describe(character)
                    << " at frame " << frame;
        });
        run.run();
        EXPECT_GT(looked, 50) << "the run went on";
        EXPECT_LT(highest, screen.y * 0.2f) << "the character rose high up the screen";
    }
}

}  // namespace
