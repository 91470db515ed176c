// Each screen between and around the runs, at a 9:16 and a 19.5:9 phone: its parts neither cover
// each other nor run off the screen, and what it tells the player is there to read. Each case
// brings a screen up as a player would (or as the game does at a run's end), then looks at the
// rectangles of the frame drawn, and at its pixels where OpenGL is here.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/hud/UIController.h"
#include "game/levelflow/FlowFixture.h"
#include "game/shop/ShopColours.h"

namespace {

namespace fs = std::filesystem;
using flowtest::FlowRun;

constexpr int kShotFrame = 200;

std::string describe(const eng::ScreenRect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) + ")";
}

struct Screen {
    eng::Scene& scene;
    glm::vec2 size;
    const eng::Image* shot;  // null without OpenGL

    eng::ScreenRect rect(const std::string& path) const {
        eng::SceneObject* object = scene.find(path);
        auto* layout = object ? object->getComponent<eng::RectLayout>() : nullptr;
        if (!layout || !object->activeInHierarchy()) ADD_FAILURE() << path << " is not shown";
        return layout ? layout->rect() : eng::ScreenRect{};
    }
    std::string text(const std::string& path) const {
        eng::SceneObject* object = scene.find(path);
        auto* label = object ? object->getComponent<eng::Text>() : nullptr;
        if (!label) ADD_FAILURE() << "no label " << path;
        return label ? label->text() : std::string();
    }
    void apart(const std::string& a, const std::string& b) const {
        EXPECT_FALSE(rect(a).overlaps(rect(b))) << a << " covers " << b << ": " << describe(rect(a)) << " " << describe(rect(b));
    }
    void inside(const std::string& inner, const std::string& outer) const {
        EXPECT_TRUE(rect(outer).contains(rect(inner))) << inner << " is not within " << outer;
    }
    void onScreen(const std::string& path) const {
        EXPECT_TRUE((eng::ScreenRect{{0, 0}, size}.contains(rect(path)))) << path << " runs off the screen";
    }
};

struct Case {
    const char* name;
    const char* scene;
    std::vector<std::pair<std::string, int>> saved;
    std::vector<std::string> input;  // input-script lines
    // Called before every frame: where the game's own calls stand in for a whole run.
    std::function<void(eng::Engine&, long long)> everyFrame;
    std::function<void(const Screen&)> check;
};

game::UIController& hud(eng::Engine& engine) { return *engine.activeScene()->findComponent<game::UIController>(); }

// A run ended by the game at frame 5 of the level, without riding it there.
std::function<void(eng::Engine&, long long)> endRunAt5(void (game::UIController::*end)()) {
    return [end](eng::Engine& engine, long long frame) {
        if (frame == 4) hud(engine).startGame();
        if (frame == 5) (hud(engine).*end)();
    };
}

// The corners of a sliced button are round, not squashed: a few pixels in from its corner the
// panel behind shows, while along its straight top edge the button's colour does.
void expectRoundCorners(const Screen& s, const std::string& path, glm::vec3 colour) {
    if (!s.shot) return;
    const eng::ScreenRect r = s.rect(path);
    auto near = [&](glm::vec2 at) {
        const std::uint8_t* p = s.shot->at(static_cast<int>(at.x), static_cast<int>(at.y));
        return glm::all(glm::lessThan(glm::abs(glm::vec3(p[0], p[1], p[2]) - colour * 255.0f), glm::vec3(24)));
    };
    const float k = s.size.x / 720.0f;
    EXPECT_FALSE(near(r.min + glm::vec2(4, 4) * k)) << path << ": its corner is square";
    EXPECT_TRUE(near(r.min + glm::vec2(34, 4) * k)) << path << ": its top edge is cut short";
    EXPECT_TRUE(near({r.min.x + 4 * k, r.center().y})) << path << ": its end is cut off";
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"success", "HLevel1", {}, {}, endRunAt5(&game::UIController::SetActivePanelSuccess),
         [](const Screen& s) {
             s.apart("Canvas/PanelSuccess/Title", "Canvas/uiLineTracker");
             s.apart("Canvas/PanelSuccess/Title", "Canvas/GemBar");
             for (const char* part : {"Canvas/PanelSuccess/Title", "Canvas/PanelSuccess/Bonus", "Canvas/PanelSuccess/nextButton"})
                 s.onScreen(part);
             s.apart("Canvas/PanelSuccess/Bonus", "Canvas/PanelSuccess/nextButton");
         }},
        {"fail", "HLevel1", {}, {}, endRunAt5(&game::UIController::SetActivePanelFail),
         [](const Screen& s) {
             s.apart("Canvas/PanelFail/retryButton", "Canvas/PanelFail/SkipButton");
             s.onScreen("Canvas/PanelFail/SkipButton");
             expectRoundCorners(s, "Canvas/PanelFail/retryButton", glm::vec3(1.0f, 0x5D / 255.0f, 0x8F / 255.0f));
         }},
        {"settings", "HLevel1", {}, {"5 click settingsButton"}, {},
         [](const Screen& s) {
             const std::string panel = "Canvas/SettingsPanel/Toggles/";
             const std::pair<const char*, const char*> rows[] = {
                 {"SoundOnOffButton", "SoundCaption"}, {"vibrateButton", "VibrationCaption"},
                 {"privacyPolicyButton", "PrivacyCaption"}};
             for (const auto& [toggle, caption] : rows) {
                 s.inside(panel + toggle, "Canvas/SettingsPanel/Toggles");
                 s.inside(panel + caption, "Canvas/SettingsPanel/Toggles");
                 s.apart(panel + toggle, panel + caption);
             }
             EXPECT_EQ(s.text(panel + "SoundCaption"), "SOUND");
             EXPECT_EQ(s.text(panel + "VibrationCaption"), "VIBRATION");
             EXPECT_EQ(s.text(panel + "PrivacyCaption"), "PRIVACY");
             s.apart(panel + "SoundOnOffButton", panel + "vibrateButton");
             s.apart(panel + "vibrateButton", panel + "privacyPolicyButton");
         }},
        {"offline earnings", "HLevel1", {{"TimeToCheck", 1}}, {}, {},
         [](const Screen& s) {
             const std::string card = "Canvas/panelOfflineEarning/Card";
             for (const char* part : {"/Title", "/awayText", "/Amount", "/collectButton"}) s.inside(card + part, card);
             s.apart(card + "/collectButton", "Canvas/tutorial/shopButton");
             s.apart(card + "/awayText", card + "/Amount");
             EXPECT_EQ(s.text(card + "/awayText"), "you were away 5 h");
             s.onScreen(card);
         }},
        {"shop", "ShopScene", {{"Gem", 1800}}, {}, {},
         [](const Screen& s) {
             s.apart("Canvas/ButtonExit", "Canvas/Ribbon");
             s.apart("Canvas/CoinBar", "Canvas/Ribbon");
             s.apart("Canvas/ButtonUnlock", "Canvas/Grid");
             s.onScreen("Canvas/UnlockShortfall");
             s.apart("Canvas/ButtonUnlock", "Canvas/UnlockShortfall");
             EXPECT_EQ(s.text("Canvas/UnlockShortfall"), "NEED 1200 MORE");
         }},
        {"gift, after three picks", "GiftScene", {}, {"5 click BaloonObject0", "10 click BaloonObject1", "15 click BaloonObject2"},
         {},
         [](const Screen& s) {
             s.apart("Canvas/CoinBar", "Canvas/Ribbon/Title");
             s.apart("Canvas/PicksLeft", "Canvas/Ribbon/Title");
             for (const char* exit : {"Canvas/Buttons/noThanks", "Canvas/Buttons/ButtonOpenAgain"}) {
                 s.onScreen(exit);
                 for (int i = 6; i < 9; ++i) s.apart(exit, "Canvas/BaloonObject" + std::to_string(i) + "/Balloon");
             }
             EXPECT_EQ(s.text("Canvas/PicksLeft"), "<color=#FFD23F><b>0</b></color> PICKS LEFT");
         }},
    };
    return all;
}

TEST(ScreensLayoutScreenshot, PartsOfEachScreenStayApartAndOnScreen) {
    for (const glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1080, 2340)}) {
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            FlowRun run(c.scene, kShotFrame + 1, FlowRun::Content::GameOnly);
            run.options.width = size.x;
            run.options.height = size.y;
            for (const auto& [key, value] : c.saved) run.saved(key, value);
            // Five hours away, for the offline earnings; nothing else reads the quit time.
            run.savedString("LastShutdownTime", "638712864000000000");  // 2025-01-01 00:00 local
            run.now("2025-01-01T05:00:00");
            for (const std::string& line : c.input) run.input(line);
            if (c.everyFrame) run.everyFrame(c.everyFrame);
            const auto shotFile = fs::path(run.options.dataDir->parent_path()) / "screen.png";
            run.options.screenshots.push_back({kShotFrame, shotFile});
            run.run();
            std::optional<eng::Image> shot;
            if (fs::exists(shotFile)) shot = eng::loadImageFile(shotFile);
            c.check(Screen{*run.engine().activeScene(), glm::vec2(size), shot ? &*shot : nullptr});
        }
    }
}

// The draw lights one cell at a time: the cell it has passed goes dark again, so only the skin it
// stops on (and the selected skin's own mark, a different outline) stands out.
TEST(ScreensLayoutScreenshot, ShopDrawLightsOneCellAtATime) {
    FlowRun run("ShopScene", 520, FlowRun::Content::GameOnly);
    run.saved("Gem", 3000);
    run.input("5 click ButtonUnlock");
    int mostLit = 0, framesLit = 0;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        if (frame < 6) return;
        int lit = 0;
        for (int skin = 1; skin < 9; ++skin) {
            eng::SceneObject* outline = engine.activeScene()->find("Canvas/Grid/NailObject" + std::to_string(skin) + "/Outline");
            ASSERT_TRUE(outline);
            if (outline->getComponent<eng::UiImage>()->color.a > 0.0f) ++lit;
        }
        mostLit = std::max(mostLit, lit);
        if (lit > 0) ++framesLit;
    });
    run.run();
    EXPECT_EQ(mostLit, 1);
    EXPECT_GT(framesLit, 100) << "the draw ran";
}

// The unlock button tells a player short of the price what is missing, and looks it; with enough
// gems it keeps its own colour and says nothing more.
TEST(ScreensLayoutScreenshot, UnlockShowsTheShortfallOnlyWhenGemsAreShort) {
    struct Gems {
        int saved;
        const char* shortfall;
        bool greyed;
    };
    for (const Gems& g : {Gems{0, "NEED 3000 MORE", true}, Gems{2999, "NEED 1 MORE", true}, Gems{3000, "", false},
                          Gems{7000, "", false}}) {
        SCOPED_TRACE(g.saved);
        FlowRun run("ShopScene", 3, FlowRun::Content::GameOnly);
        run.saved("Gem", g.saved);
        run.run();
        eng::Scene& scene = *run.engine().activeScene();
        EXPECT_EQ(scene.find("Canvas/UnlockShortfall")->getComponent<eng::Text>()->text(), g.shortfall);
        const glm::vec4 colour = scene.find("Canvas/ButtonUnlock")->getComponent<eng::UiImage>()->color;
        const glm::vec4 green(0x3C / 255.0f, 0xC8 / 255.0f, 0x62 / 255.0f, 1.0f);
        EXPECT_EQ(glm::all(glm::lessThan(glm::abs(colour - green), glm::vec4(0.01f))), !g.greyed);
    }
}

// "PRIVACY" in the settings opens the consent settings, where a choice can be changed.
TEST(ScreensLayoutScreenshot, PrivacyInTheSettingsOpensTheConsentSettings) {
    FlowRun run("HLevel1", 40, FlowRun::Content::GameOnly);
    run.input("5 click settingsButton");
    run.input("30 click privacyPolicyButton");
    run.run();
    bool opened = false;
    for (const auto& e : run.trace("ad")) opened = opened || (e["kind"] == "gdpr_settings" && e["shown"] == true);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(run.logged("privacy"));
}

}  // namespace
