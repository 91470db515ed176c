// The level's flow in the HUD: level labels, progress bar, the success panel and the buttons that
// leave the scene. Without publisher services installed every ad step completes at once and a
// rewarded video is never watched.
#include <gtest/gtest.h>

#include <string>

#include "engine/path/Path.h"
#include "game/hud/UIController.h"
#include "game/levelflow/LevelManager.h"
#include "HudFixture.h"

namespace {

using hudtest::HudScene;

// Makes a `prepare` function for the fixture. The number is captured by value because the function
// is called after this one has returned.
auto lap(int lapNumber) {
    return [lapNumber](eng::Store& s) {
        s.setInt("totalScene", 35);
        s.setInt("Lap", lapNumber);
    };
}

// In lap 1 the number shown is the scene's own plus 30, so level 10 becomes 40. The labels are
// read without running a frame, which means they are written while the scene loads.
TEST(RunFlow, TheLevelNumberCountsAcrossLapsAndIsSaved) {
    HudScene hud(lap(1), "HLevel10");
    EXPECT_EQ(hud.store().getInt("levelCurrent", 0), 40);
    EXPECT_EQ(hud.ui->levelText->text(), "LEVEL 40");
    EXPECT_EQ(hud.ui->UILineTrackerLevelText->text(), "40");
    std::vector<std::string> lines;
    // Added after loading, so the list holds only what the direct call below logs.
    hud.engine.log().addSink([&lines](std::string_view line) { lines.emplace_back(line); });
    // Spoils the saved number on purpose, to show that asking for the level saves it again.
    hud.store().setInt("levelCurrent", 1);
    EXPECT_EQ(hud.levelManager->GetCurrentLevelId(), 40);
    EXPECT_EQ(hud.store().getInt("levelCurrent", 0), 40);
    EXPECT_EQ(lines, std::vector<std::string>{"totalScene:35-----lap:1------levelId: 10"});
}

// With no total saved the count works as with a stored 35: 6 + 30 = 36 in lap 1.
TEST(RunFlow, AFreshStoreCountsLevelsInALoopOfThirtyFive) {
    HudScene hud({}, "HLevel6");
    hud.store().setInt("Lap", 1);
    EXPECT_EQ(hud.levelManager->GetCurrentLevelId(), 6);  // the lap is read when the scene starts
    HudScene next([](eng::Store& s) { s.setInt("Lap", 1); }, "HLevel6");
    EXPECT_EQ(next.levelManager->GetCurrentLevelId(), 36);
}

TEST(RunFlow, TheProgressMarkerRunsAlongTheBar) {
    HudScene hud;
    auto* path = hud.scene().spawn("Spline")->addComponent<eng::Path>();
    // A straight path is all the follower needs here, since the test sets its progress directly.
    path->setPoints({{0, 0, 0}, {0, 0, 10}});
    hud.follower->setPath(path);
    hud.frames(1);
    hud.ui->startGame();
    // The marker covers 490 units from -227, so x = -227 + 490 * progress: halfway gives 18 and
    // the end gives 263. The green line is filled by the progress itself.
    for (auto [progress, x] : {std::pair{0.0f, -227.0f}, {0.5f, 18.0f}, {1.0f, 263.0f}}) {
        hud.follower->setProgress(progress);
        hud.ui->UpdateLineTracker();
        EXPECT_FLOAT_EQ(hud.ui->playerIcon->transform().localPosition().x, x) << progress;
        EXPECT_FLOAT_EQ(hud.ui->greenLine->fillAmount, progress);
    }
}

// Levels 5 and 10 are gift levels, their neighbours 4 and 11 are not. Just one of the two buttons
// may be active, otherwise the player could take both ways out.
TEST(RunFlow, TheSuccessPanelShowsTheGiftButtonOnGiftLevels) {
    for (auto [scene, gift] : {std::pair{"HLevel10", true}, {"HLevel11", false}, {"HLevel5", true}, {"HLevel4", false}}) {
        HudScene hud(lap(0), scene);
        hud.frames(1);
        hud.ui->KeepItOrLose();
        EXPECT_TRUE(hud.ui->PanelSuccess->activeSelf()) << scene;
        EXPECT_EQ(hud.ui->BallonButtonNext->object().activeSelf(), gift) << scene;
        EXPECT_EQ(hud.ui->nextButton->object().activeSelf(), !gift) << scene;
    }
}

// Three requests for the end of the level and one sound: the calls after the first must not start
// the flow again.
TEST(RunFlow, TwoEndsInOneStepMakeOneSuccessFlow) {
    HudScene hud;
    hud.frames(1);
    hud.ui->KeepItOrLose();
    hud.ui->KeepItOrLose();
    hud.ui->SetActivePanelSuccess();
    EXPECT_EQ(hud.trace("sound").size(), 1u);
}

// 100 saved gems plus 12 * 5 collected make 160. A second payment would give 220, so the repeated
// click has to be ignored.
TEST(RunFlow, NextPaysTheMultipliedGemsOnceAndLoadsTheNextLevel) {
    HudScene hud([](eng::Store& s) {
        s.setInt("Gem", 100);
        s.setInt("bonusMultiplier", 5);
    }, "HLevel3");
    hud.frames(1);
    // Set by hand because the player object is inactive and collects nothing itself.
    hud.player->totalCollectedGem = 12;
    hud.ui->KeepItOrLose();
    hud.ui->NextButtonClick();
    hud.ui->NextButtonClick();
    EXPECT_EQ(hud.store().getInt("Gem", 0), 160);
    // The new level is in place only after another frame, so the name is checked after it.
    hud.frames(1);
    EXPECT_EQ(hud.engine.activeSceneName(), "HLevel4");
}

// Same gems and multiplier as in the test above, but the total stays at 100. The level left behind
// is saved as `GiftPreviousLevel`.
TEST(RunFlow, GiftNextPaysNothingAndGoesToTheGiftScene) {
    HudScene hud([](eng::Store& s) {
        s.setInt("Gem", 100);
        s.setInt("bonusMultiplier", 5);
    }, "HLevel5");
    hud.frames(1);
    hud.player->totalCollectedGem = 12;
    hud.ui->KeepItOrLose();
    hud.ui->GiftNextButton();
    EXPECT_EQ(hud.store().getInt("Gem", 0), 100);
    EXPECT_EQ(hud.store().getInt("isZoneChange", 0), 1);
    EXPECT_EQ(hud.store().getInt("GiftPreviousLevel", 0), 5);
    hud.frames(1);
    EXPECT_EQ(hud.engine.activeSceneName(), "GiftScene");
}

// The name is the same before and after, so the second "scene" entry is the proof that the level
// was really loaded again.
TEST(RunFlow, RetryAndRestartLoadTheSameLevel) {
    for (auto press : {&game::UIController::RetryButtonClick, &game::UIController::restartButtonClick}) {
        HudScene hud({}, "HLevel7");
        hud.frames(1);
        (hud.ui->*press)();
        hud.frames(1);
        EXPECT_EQ(hud.engine.activeSceneName(), "HLevel7");
        EXPECT_EQ(hud.trace("scene").size(), 2u);
    }
}

// The skip depends on the video having been watched, so without that the fail panel stays up and
// no second scene load is traced.
TEST(RunFlow, ASkipVideoNotWatchedChangesNothing) {
    HudScene hud;
    hud.frames(1);
    hud.ui->SetActivePanelFail();
    hud.ui->SkipButtonOnClick();
    hud.frames(1);
    EXPECT_EQ(hud.engine.activeSceneName(), "HLevel1");
    EXPECT_TRUE(hud.ui->PanelFail->activeSelf());
    EXPECT_EQ(hud.trace("scene").size(), 1u);
}

// The panel is still hidden after loading and appears with the first frame. The privacy button
// does not come with it but waits for `Set3rdButton`.
TEST(RunFlow, FirstActivationShowsThePreRunPanel) {
    HudScene hud;
    EXPECT_FALSE(hud.ui->UpgradePanel->activeSelf());
    hud.frames(1);
    EXPECT_TRUE(hud.ui->UpgradePanel->activeSelf());
    EXPECT_FALSE(hud.ui->privacyPolicyButton->object().activeSelf());
    hud.ui->Set3rdButton();
    EXPECT_TRUE(hud.ui->privacyPolicyButton->object().activeSelf());
}

}  // namespace
