// The run switch and the HUD basics: creation from the saved state, the start tap, the failure
// panel, the gem label and the selected skin's look.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/UIController.h"
#include "HudFixture.h"

namespace {

using hudtest::HudScene;

// The trail colour expected for a skin: red grows by 25 a skin and the other channels are fixed,
// all scaled from 0-255 to 0-1. Skin 4 gives a red of 100/255, about 0.39, and skin 0 gives none.
glm::vec4 trailOf(int skin) { return glm::vec4(skin * 25, 51, 255, 255) / 255.0f; }

// No frame is run before the checks, so the label, the texture and the trail colour must already
// be right once the scene is created.
TEST(UIController, CreationShowsTheSavedGemsAndTheSelectedSkin) {
    HudScene hud([](eng::Store& s) {
        s.setInt("Gem", 120);
        s.setInt("selectedSkin", 4);
    });
    EXPECT_FALSE(hud.ui->isGameStart);
    EXPECT_EQ(hud.ui->GemText->text(), "120");
    EXPECT_EQ(hud.ui->cubeMat->mainTexture(), hud.ui->cubeTextures[4]);
    EXPECT_EQ(hud.ui->SetTrailerColor(), trailOf(4));
}

TEST(UIController, AnEmptyStoreShowsSkinZeroAndNoGems) {
    HudScene hud;
    EXPECT_EQ(hud.ui->GemText->text(), "0");
    EXPECT_EQ(hud.ui->cubeMat->mainTexture(), hud.ui->cubeTextures[0]);
    EXPECT_EQ(hud.ui->SetTrailerColor(), trailOf(0));
}

// A save from elsewhere may hold anything; the level must still start, on skin 0.
TEST(UIController, BadSavedDataFallsBackToTheDefaults) {
    struct Case {
        const char* name;
        std::function<void(eng::Store&)> prepare;
    };
    const Case cases[] = {
        {"skin 99", [](eng::Store& s) { s.setInt("selectedSkin", 99); }},
        {"skin 9", [](eng::Store& s) { s.setInt("selectedSkin", 9); }},
        {"skin -1", [](eng::Store& s) { s.setInt("selectedSkin", -1); }},
        {"skin as text", [](eng::Store& s) { s.setString("selectedSkin", "four"); }},
        {"gems as text", [](eng::Store& s) { s.setString("Gem", "lots"); }},
    };
    // Every row expects the same result because each spoils one key and leaves the other unset,
    // which reads as skin 0 or no gems. The skin rows try both sides of the range, and 9 is
    // already too high.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudScene hud(c.prepare);
        EXPECT_EQ(hud.ui->cubeMat->mainTexture(), hud.ui->cubeTextures[0]);
        EXPECT_EQ(hud.ui->SetTrailerColor(), trailOf(0));
        EXPECT_EQ(hud.ui->GemText->text(), "0");
    }
}

// Gathers everything the start tap switches so that one comparison covers it all. The values are
// filled in by position, so a new or moved field means changing stateOf and both expected states
// too.
struct RunSwitchState {
    bool isGameStart, tutorial, uiLevelTracker, uiLineTracker, offlineEarn, cubeUpgrade, follow;
    bool operator==(const RunSwitchState&) const = default;
};

RunSwitchState stateOf(HudScene& hud) {
    const game::UIController& ui = *hud.ui;
    return {ui.isGameStart,          ui.tutorial->activeSelf(),          ui.uiLevelTracker->activeSelf(),
            ui.uiLineTracker->activeSelf(), ui.OfflineEarnButton->activeSelf(), ui.CubeUpgaradeButton->activeSelf(),
            hud.follower->follow};
}

TEST(UIController, TheStartTapSetsTheRunGoing) {
    HudScene hud;
    hud.frames(1);
    EXPECT_EQ(stateOf(hud), (RunSwitchState{false, true, true, false, true, true, false}));

    hud.ui->startGame();
    const RunSwitchState started{true, false, false, true, false, false, true};
    EXPECT_EQ(stateOf(hud), started);

    hud.frames(3);
    // A second start during a run must change nothing; a toggle in place of a fixed state would
    // show up here.
    hud.ui->startGame();
    EXPECT_EQ(stateOf(hud), started);
    EXPECT_FALSE(hud.ui->PanelFail->activeSelf());
}

TEST(UIController, TheFailurePanelEndsTheRunAndHidesTheSpeedEffect) {
    HudScene hud;
    hud.frames(1);
    hud.ui->startGame();
    // Without this check the later one could pass on an effect that was never shown.
    ASSERT_TRUE(hud.particleSpeed->activeSelf());

    hud.ui->SetActivePanelFail();
    EXPECT_TRUE(hud.ui->PanelFail->activeSelf());
    EXPECT_FALSE(hud.ui->isGameStart);
    EXPECT_FALSE(hud.particleSpeed->activeSelf());
    // The failure is heard: its own clip on the shared source.
    const auto sounds = hud.trace("sound");
    // Exactly one sound also means that starting the run made none.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "Sounds/Fail");
}

TEST(UIController, TheGemLabelShowsTheNewSavedCount) {
    HudScene hud([](eng::Store& s) { s.setInt("Gem", 5); });
    hud.store().setInt("Gem", 6);
    // The label doesn't follow the store by itself: it keeps the 5 read at creation until SetGem
    // reads the count again.
    EXPECT_EQ(hud.ui->GemText->text(), "5");
    hud.ui->SetGem();
    EXPECT_EQ(hud.ui->GemText->text(), "6");
    // A negative count is shown as it is, not raised to zero.
    hud.store().setInt("Gem", -40);
    hud.ui->SetGem();
    EXPECT_EQ(hud.ui->GemText->text(), "-40");
}

}  // namespace
