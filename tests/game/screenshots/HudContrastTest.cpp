// The HUD's texts stay readable over the level behind them: rendered offscreen over HLevel1
// before the start tap, each label's glyph edges stand out from what lies just beyond them.
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/ImageIo.h"
#include "engine/store/Store.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "game/hud/UIController.h"
#include "game/run/Player.h"
#include "game/run/UIGem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kShotFrame = 300;  // the level waits for its start tap
constexpr int kReach = 3;              // pixels beyond a glyph's edge that must set it off
constexpr float kContrast = 0.35f;     // in luminance, 0..1

float luminance(const eng::Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
}

// The label's own fill, drawn pure red without outline or shadow.
bool ink(const eng::Image& inkShot, int x, int y) {
    const std::uint8_t* p = inkShot.at(x, y);
    return p[0] > 180 && p[1] < 90 && p[2] < 90;
}

struct EdgeCount {
    int edge = 0;     // fill pixels at the glyphs' edges
    int legible = 0;  // of those, the ones a pixel just beyond them contrasts with
};

EdgeCount countEdges(const eng::Image& shot, const eng::Image& inkShot, const eng::ScreenRect& rect) {
    EdgeCount count;
    const int x0 = std::max(0, static_cast<int>(rect.min.x)), x1 = std::min(shot.width, static_cast<int>(rect.max.x));
    const int y0 = std::max(0, static_cast<int>(rect.min.y)), y1 = std::min(shot.height, static_cast<int>(rect.max.y));
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < shot.width && y < shot.height; };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!ink(inkShot, x, y)) continue;
            bool edge = false;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
                edge = edge || !inside(x + dx, y + dy) || !ink(inkShot, x + dx, y + dy);
            if (!edge) continue;
            ++count.edge;
            const float here = luminance(shot, x, y);
            float most = 0.0f;
            for (int dy = -kReach; dy <= kReach; ++dy)
                for (int dx = -kReach; dx <= kReach; ++dx)
                    if (inside(x + dx, y + dy) && !ink(inkShot, x + dx, y + dy))
                        most = std::max(most, std::abs(luminance(shot, x + dx, y + dy) - here));
            if (most > kContrast) ++count.legible;
        }
    }
    return count;
}

struct Label {
    const char* path;
    double least;  // share of its glyph edges that must stand out
};

// A level at rest, in a theme, with a panel the game would open shown.
struct Screen {
    const char* name;
    int theme;              // "currentTheme", the zone's sky behind the labels
    bool offer;             // the skin offer's panel shown, as the game opens it after a win
    bool plusOne;           // a "+1" of a cube joining the column, held still over the character
    std::vector<Label> labels;
};

// A copy of the player's "+1" at the character, as a cube joining makes one, without its rise.
void showStillPlusOne(eng::Scene& scene) {
    auto* player = scene.findComponent<game::Player>();
    eng::SceneObject* canvas = scene.find("Canvas");
    const eng::Camera* camera = eng::Camera::main(scene);
    ASSERT_TRUE(player && player->plusOnePopup && canvas && camera && player->LitteMan);
    const glm::vec3 screen = camera->worldToScreenPoint(player->LitteMan->transform().position());
    const glm::vec3 at = game::UIGem::canvasPoint(*canvas, {screen.x, screen.y});
    eng::SceneObject* copy = scene.instantiate(*player->plusOnePopup, at, glm::quat(1, 0, 0, 0), canvas);
    copy->setName("PlusOne");
    for (const auto& c : copy->components())
        if (auto* clip = dynamic_cast<eng::ClipPlayer*>(c.get())) clip->setEnabled(false);
}

void expectLabelsStandOut(const Screen& screen) {
    SCOPED_TRACE(screen.name);
    testsupport::ScratchDir dir;
    app::LaunchOptions options;
    options.headless = true;
    options.dataDir = dir.path() / "data";
    options.contentDir = fs::path(CUBETRAIL_SOURCE_CONTENT);
    options.scene = "HLevel1";
    options.frames = kShotFrame + 2;
    options.seed = 3;
    options.noCohort = true;
    {
        fs::create_directories(*options.dataDir);
        auto store = eng::Store::open(*options.dataDir / "store.db", [](std::string_view) {});
        ASSERT_TRUE(store);
        store->setInt("currentTheme", screen.theme);
        store->setInt("isZoneChange", 0);
    }
    const fs::path shotFile = dir.path() / "shot.png", inkFile = dir.path() / "ink.png";
    options.screenshots = {{kShotFrame, shotFile}, {kShotFrame + 1, inkFile}};
    std::ostringstream err;
    auto opened = app::Launch::open(options, "cubetrail", err);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) << err.str();
    auto& launch = *std::get<std::unique_ptr<app::Launch>>(opened);
    eng::Scene* scene = launch.engine().activeScene();
    launch.setBeforeFrame([&](long long frame) {
        if (frame == 1 && screen.offer) scene->findComponent<game::UIController>()->KeepItOrLosePanel->setActive(true);
        if (frame == kShotFrame - 1 && screen.plusOne) showStillPlusOne(*scene);
        if (frame != kShotFrame + 1) return;
        for (const Label& l : screen.labels) {
            auto* text = scene->find(l.path)->getComponent<eng::Text>();
            text->color = {1, 0, 0, 1};
            text->outlineWidth = 0.0f;
            text->shadowOffset = {0, 0};
        }
    });
    launch.run();
    if (!fs::exists(shotFile) || !fs::exists(inkFile)) GTEST_SKIP() << "no OpenGL here";
    const eng::Image shot = eng::loadImageFile(shotFile);
    const eng::Image inkShot = eng::loadImageFile(inkFile);

    for (const Label& l : screen.labels) {
        SCOPED_TRACE(l.path);
        const eng::ScreenRect& rect = scene->find(l.path)->getComponent<eng::RectLayout>()->rect();
        const EdgeCount count = countEdges(shot, inkShot, rect);
        ASSERT_GT(count.edge, 60) << "the label is not drawn";
        EXPECT_GE(static_cast<double>(count.legible) / count.edge, l.least)
            << count.legible << " of " << count.edge << " glyph edge pixels stand out";
    }
}

constexpr int kMorning = 0, kDunes = 5, kLime = 7;  // tools/make_themes.py

TEST(HudContrastTest, TextsOverTheLevelStandOutFromWhatIsBehindThem) {
    const std::vector<Screen> screens = {
        {"level at rest", kMorning, false, false, {
             {"Canvas/tutorial/Label", 0.9},  // "SWIPE TO START", over the white track
             {"Canvas/uiLevelTracker/levelText", 0.9},
             {"Canvas/GemText", 0.9}}},
        // The pale skies: the level bar's numbers on their dim circles.
        {"sand", kDunes, false, false, {
             {"Canvas/uiLevelTracker/levelText", 0.9},
             {"Canvas/uiLevelTracker/TopLevelBar/Level3/levelText", 0.9},
             {"Canvas/uiLevelTracker/TopLevelBar/Level5/levelText", 0.9}}},
        {"lime", kLime, false, false, {
             {"Canvas/uiLevelTracker/levelText", 0.9},
             {"Canvas/uiLevelTracker/TopLevelBar/Level3/levelText", 0.9},
             {"Canvas/uiLevelTracker/TopLevelBar/Level5/levelText", 0.9}}},
        // The skin offer's question, on its pink card.
        {"skin offer", kMorning, true, false, {{"Canvas/KeepItOrLosePanel/Offer/Caption", 0.9}}},
        // Over the white track, where cubes join the column.
        {"+1", kMorning, false, true, {{"Canvas/PlusOne", 0.9}}},
    };
    for (const Screen& screen : screens) expectLabelsStandOut(screen);
}

}  // namespace
