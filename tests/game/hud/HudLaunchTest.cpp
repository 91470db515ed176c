// The HUD template in a whole headless launch: scripted clicks on the settings toggles and the
// start hint, checked in the store, the trace and the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "HudFixture.h"
#include "app/Launch.h"
#include "engine/anim/Animator.h"
#include "engine/content/Assets.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiImage.h"
#include "game/hud/QuitPanel.h"
#include "game/hud/UIController.h"
#include "game/run/UIGem.h"

namespace {

// A content folder of the HUD test scenes beside the game's own resources and fonts.
class HudLaunch {
public:
    // Does the whole launch inside the constructor, so a test only looks at the result. Each
    // script line is a frame number, an action and its target, as in "10 click SoundOnOffButton".
    // The frame count must reach past the last scripted line, or that step never happens.
    explicit HudLaunch(const std::string& script, long long frames = 30) {
        const std::filesystem::path content = dir_.path() / "content";
        std::filesystem::create_directories(content);
        // Scenes come from the test folder and the rest is linked from the game's content, so the
        // HUD is tried with the real resources without copying them.
        std::filesystem::create_directory_symlink(std::filesystem::path(CUBETRAIL_TEST_SCENES) / "hud" / "scenes",
                                                  content / "scenes");
        for (const char* shared : {"Resources", "fonts", "services"})
            std::filesystem::create_directory_symlink(std::filesystem::path(CUBETRAIL_SOURCE_CONTENT) / shared,
                                                      content / shared);
        // The stream is a temporary that closes at the end of this statement, so the script is
        // fully written before the launch reads it.
        std::ofstream(dir_.path() / "input.txt") << script;

        app::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir_.path() / "data";
        options.contentDir = content;
        options.scene = "HudSettings";
        options.frames = frames;
        // Fixed step and seed keep runs alike, which lets the tests name exact frames.
        options.dt = 1.0f / 60.0f;
        options.seed = 7;
        options.input = dir_.path() / "input.txt";
        options.trace = tracePath();
        std::ostringstream err;
        auto opened = app::Launch::open(options, "cubetrail", err);
        // Opening gives either an exit code or a launch. On a code the failure is recorded and
        // `launch` stays null, and since a constructor cannot stop the test, each test has to
        // assert `launch` before using it.
        if (auto* code = std::get_if<int>(&opened)) {
            ADD_FAILURE() << "launch failed with " << *code << ": " << err.str();
            return;
        }
        // Kept after the run has ended, so that the store and the scene can still be inspected.
        launch = std::move(std::get<std::unique_ptr<app::Launch>>(opened));
        exitCode = launch->run();
    }

    std::filesystem::path tracePath() const { return dir_.path() / "trace.jsonl"; }
    std::vector<nlohmann::json> trace(const std::string& ev) const { return hudtest::readTrace(tracePath(), ev); }
    // Needs a launch that opened. Gives null if the scene has no canvas or the canvas has no
    // controller, and the tests assert on that.
    game::UIController* ui() const {
        eng::SceneObject* canvas = launch->engine().activeScene()->find("Canvas");
        return canvas ? canvas->getComponent<game::UIController>() : nullptr;
    }

    std::unique_ptr<app::Launch> launch;
    // Stays -1 when the launch did not open, which keeps that case apart from a run that ended
    // with 0.
    int exitCode = -1;

private:
    hudtest::ScratchDir dir_;
};

// A fresh store counts as sound on, so the click at frame 10 writes 0 and the one at frame 20
// writes 1. The end value alone could not tell two flips from none, so the trace is checked for
// both writes.
TEST(HudLaunch, ScriptedClicksOnTheSoundToggleFlipTheSetting) {
    HudLaunch run("5 click settingsButton\n10 click SoundOnOffButton\n20 click SoundOnOffButton\n");
    ASSERT_TRUE(run.launch);
    ASSERT_EQ(run.exitCode, 0);
    game::UIController* ui = run.ui();
    ASSERT_TRUE(ui);

    // The fallback of -1 is a value the toggle never writes here, so a missing entry cannot pass
    // for a setting.
    EXPECT_EQ(run.launch->store().getInt("Audio", -1), 1);
    std::vector<int> written;
    for (const auto& e : run.trace("store"))
        if (e["key"] == "Audio") written.push_back(e["value"]);
    EXPECT_EQ(written, (std::vector<int>{0, 1}));
    // Clicks for the settings button and the first toggle press; the second came with sound off.
    const auto sounds = run.trace("sound");
    // Three clicks, two sounds.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["clip"], "Sounds/Click");
    EXPECT_EQ(ui->SoundOnOffButton->object().getComponent<eng::UiImage>()->sprite, ui->soundOnImage);
    // The animator sits on the settings button's parent. One click on that button leaves the panel
    // in "Open".
    eng::Animator* panel = ui->settingsButton->object().parent()->getComponent<eng::Animator>();
    EXPECT_EQ(panel->currentStateName(), "Open");
}

// The toggle is pressed before the run starts and the hint afterwards, and both effects are read
// at the end. With nothing saved the gem counter shows "0".
TEST(HudLaunch, TheStartHintStartsTheRunAndTheVibrationToggleSilencesPulses) {
    HudLaunch run("3 click vibrateButton\n6 click tutorial\n");
    ASSERT_TRUE(run.launch);
    game::UIController* ui = run.ui();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->isGameStart);
    EXPECT_FALSE(ui->tutorial->activeSelf());
    EXPECT_TRUE(ui->uiLineTracker->activeSelf());
    EXPECT_EQ(run.launch->store().getInt("vibration", -1), 0);
    EXPECT_EQ(ui->vibrateButton->object().getComponent<eng::UiImage>()->sprite, ui->vibrationOffImage);
    EXPECT_EQ(ui->GemText->text(), "0");
}

// The "Quit?" panel of the HUD, hidden or not.
game::QuitPanel* quitPanel(const HudLaunch& run) {
    for (eng::SceneObject* object : run.launch->engine().activeScene()->objects())
        if (auto* panel = object->getComponent<game::QuitPanel>()) return panel;
    return nullptr;
}

// In a level the back keys ask first: the first opens the "Quit?" panel, a second (or QUIT)
// quits through the normal quit path; PLAY ON closes it; during a run they do nothing; an open
// settings panel closes first.
TEST(HudLaunch, TheBackKeysAskBeforeTheyQuitALevel) {
    constexpr long long kFrames = 40;
    constexpr long long kAtTheEnd = -1;
    struct Case {
        const char* label;
        const char* script;
        long long quitAt;
        bool panelOpen;
    };
    const Case cases[] = {
        {"one back opens the panel", "10 key back\n", kAtTheEnd, true},
        {"a second back quits", "10 key back\n20 key back\n", 20, true},
        {"escape as back", "10 key escape\n20 key escape\n", 20, true},
        {"QUIT quits", "10 key back\n15 click quitButton\n", 15, true},
        {"PLAY ON closes it", "10 key back\n15 click playOnButton\n", kAtTheEnd, false},
        {"after PLAY ON it asks again", "10 key back\n15 click playOnButton\n20 key back\n", kAtTheEnd, true},
        {"during a run nothing", "5 click tutorial\n10 key back\n20 key back\n", kAtTheEnd, false},
        {"the settings panel closes first", "5 click settingsButton\n15 key back\n25 key back\n", kAtTheEnd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HudLaunch run(c.script, kFrames);
        ASSERT_TRUE(run.launch);
        EXPECT_EQ(run.exitCode, 0);
        const auto quits = run.trace("quit");
        ASSERT_EQ(quits.size(), 1u);
        if (c.quitAt == kAtTheEnd) {
            EXPECT_GE(quits[0]["frame"].get<long long>(), kFrames - 1);
        } else {
            EXPECT_EQ(quits[0]["frame"], c.quitAt);
        }
        game::QuitPanel* panel = quitPanel(run);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->isOpen(), c.panelOpen);
        // The panel covers the start area: nothing under it started a run.
        EXPECT_EQ(run.ui()->isGameStart, std::string(c.label) == "during a run nothing");
    }
}

// With the settings panel open, the first Escape closes it; the next asks to quit.
TEST(HudLaunch, EscapeClosesTheOpenSettingsPanelFirst) {
    HudLaunch run("5 click settingsButton\n15 key escape\n25 key escape\n35 key escape\n", 45);
    ASSERT_TRUE(run.launch);
    game::UIController* ui = run.ui();
    ASSERT_TRUE(ui);
    eng::Animator* panel = ui->settingsButton->object().parent()->getComponent<eng::Animator>();
    EXPECT_EQ(panel->currentStateName(), "Closed");
    const auto quits = run.trace("quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0]["frame"], 35);
}

// The centre of a laid-out HUD object, in render pixels, once the settings panel is open.
glm::vec2 openPanelCentre(const char* name) {
    HudLaunch run("5 click settingsButton\n", 30);
    eng::SceneObject* object = run.launch ? run.launch->engine().activeScene()->find(name) : nullptr;
    if (!object) {
        ADD_FAILURE() << "no " << name << " in the HUD";
        return {};
    }
    return object->getComponent<eng::RectLayout>()->rect().center();
}

// With the settings panel open, a tap that misses a toggle by a few pixels is the toggle's, not
// the start area's; a tap clear of them starts the run. The toggles are drawn 80 px wide at
// 720x1280 and each takes presses 56 dp (112 px) wide.
TEST(HudLaunch, AToggleMissedByAFewPixelsTakesThePressNotTheStart) {
    const glm::vec2 sound = openPanelCentre("SoundOnOffButton");
    const glm::vec2 vibrate = openPanelCentre("vibrateButton");
    struct Case {
        const char* label;
        glm::vec2 tap;
        int audio;
        int vibration;
        bool started;
    };
    const Case cases[] = {
        {"left of the sound toggle", sound + glm::vec2(-50, 0), 0, 1, false},
        {"just under the sound toggle", sound + glm::vec2(0, 45), 0, 1, false},
        {"just over the vibration toggle", vibrate + glm::vec2(0, -45), 1, 0, false},
        {"just under the vibration toggle", vibrate + glm::vec2(0, 50), 1, 0, false},
        {"clear of them", {360, 1100}, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HudLaunch run("5 click settingsButton\n30 tap " + std::to_string(int(c.tap.x)) + " " +
                          std::to_string(int(c.tap.y)) + "\n",
                      40);
        ASSERT_TRUE(run.launch);
        EXPECT_EQ(run.launch->store().getInt("Audio", 1), c.audio);
        EXPECT_EQ(run.launch->store().getInt("vibration", 1), c.vibration);
        EXPECT_EQ(run.ui()->isGameStart, c.started);
    }
}

// A picked gem's icon eases from where it shows up onto the HUD's gem counter.
TEST(HudLaunch, AFlyingGemEasesOntoTheCounter) {
    // One frame with an empty script brings the scene up; from here the test steps the engine by
    // hand to measure the gem after each frame.
    HudLaunch run("", 1);
    ASSERT_TRUE(run.launch);
    eng::Engine& engine = run.launch->engine();
    eng::Scene& scene = *engine.activeScene();
    eng::SceneObject* canvas = scene.find("Canvas");
    eng::SceneObject* counter = scene.findWithTag("mainGem");
    auto icon = engine.find<eng::Assets>()->find<eng::ObjectTemplate>("Prefabs/UIGem");
    // Checks the three lookups together, as all of them are dereferenced below.
    ASSERT_TRUE(canvas && counter && icon);
    eng::SceneObject* gem = scene.instantiate(*icon, canvas);
    gem->transform().setPosition(game::UIGem::canvasPoint(*canvas, {100.0f, 100.0f}));
    // Start and target are both turned into canvas points, so the distance between them is
    // measured in one space.
    const glm::vec3 target = game::UIGem::canvasPointOf(*canvas, *counter);
    float distance = glm::length(gem->transform().position() - target);
    const float start = distance;
    // Guards the test itself: a gem starting on top of the counter would make the comparisons
    // below meaningless.
    ASSERT_GT(start, 1.0f);
    // Stops early if the gem is destroyed on arrival. The distance must shrink on every frame, so
    // a pause, an overshoot or a step back fails at the frame where it happens.
    for (int i = 0; i < 50 && !gem->destroyed(); ++i) {
        engine.runFrame(1.0f / 60.0f);
        const float now = glm::length(gem->transform().position() - target);
        ASSERT_LT(now, distance) << "frame " << i;
        distance = now;
    }
    // At most 2 percent of the way may be left: 10 units from a start of 500. Over the full 50
    // frames that takes an average shrink of about 7.5 percent a frame.
    EXPECT_LT(distance, 0.02f * start);
}

}  // namespace
