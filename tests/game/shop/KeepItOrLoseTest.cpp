// The skin offer after a won level, through whole launches: when it opens, keeping the skin for a
// watched video, declining it, and the success panel that follows either way.
#include <gtest/gtest.h>

#include <string>

#include "ProgressionFixture.h"

namespace {

using namespace progresstest;

// Each test saves which skins are owned, runs a level and reads which of two panels is open at the
// end. The offer stands between the win and the success panel: while it is open the success panel
// waits, and keeping or declining the skin lets it through. Leaving a single skin locked makes the
// offered number known without fixing the draw. The cohort name, the level and a locked skin must
// all fit before the offer opens by itself.
TEST(KeepItOrLose, OpensAfterLevelsThreeEightThirteenInItsCohortWhileASkinIsLocked) {
    struct Case {
        const char* scene;
        const char* cohort;
        bool skinLocked;
        bool offer;
    };
    const Case cases[] = {
        {"HLevel3", "KeepItOrlose", true, true},   {"HLevel13", "KeepItOrlose", true, true},
        {"HLevel4", "KeepItOrlose", true, false},  {"HLevel3", nullptr, true, false},
        {"HLevel3", "KeepItOrLose", true, false},  // a capital L is another cohort
        {"HLevel3", "KeepItOrlose", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.cohort ? c.cohort : "no cohort") + (c.skinLocked ? "" : " all owned"));
        FlowRun run(c.scene, kWon);
        if (c.cohort) run.cohort(c.cohort);
        // No skin has the number -1, so passing it leaves every skin from 1 to 8 owned.
        ownAllSkinsBut(run, c.skinLocked ? 5 : -1);
        tapToStart(run);
        run.run();
        EXPECT_EQ(shown(hud(run).KeepItOrLosePanel), c.offer);
        // Exactly one of the two panels is open in each case, so a missing offer must not hold up
        // the success panel.
        EXPECT_EQ(shown(hud(run).PanelSuccess), !c.offer);
    }
}

TEST(KeepItOrLose, AWatchedVideoKeepsTheSkinAndEitherWayTheSuccessPanelFollows) {
    struct Case {
        const char* name;
        app::AdMode ads;
        std::vector<std::string> clicks;
        bool kept;
    };
    const Case cases[] = {
        {"kept for a watched video", app::AdMode::Watch, {"200 click keepIt"}, true},
        {"a video closed early, then declined", app::AdMode::Abort, {"200 click keepIt", "400 click loseIt"}, false},
        {"declined", app::AdMode::Watch, {"200 click loseIt"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowRun run("HLevel3", 60 * 15);
        run.cohort("KeepItOrlose");
        run.options.ads = c.ads;
        ownAllSkinsBut(run, 5);
        // Starting from skin 2 tells the outcomes apart: keeping skin 5 moves the selection to 5
        // and records 2 as the last one, while declining leaves 2 selected and writes no last
        // skin.
        run.saved("selectedSkin", 2);
        tapToStart(run);
        for (const auto& click : c.clicks) run.input(click);
        bool openAfterAbort = false;
        run.everyFrame([&](eng::Engine&, long long frame) {
            // Frame 390 lies between the click on keepIt at 200 and the click on loseIt at 400, so
            // it sees what the aborted video alone left behind.
            if (frame == 390) openAfterAbort = shown(hud(run).KeepItOrLosePanel) && !shown(hud(run).PanelSuccess);
        });
        run.run();
        EXPECT_EQ(component<game::KeepItOrLose>(run).offeredSkin(), 5);
        EXPECT_EQ(run.store().getInt("isUnlockedNail5", 0), c.kept ? 1 : 0);
        EXPECT_EQ(run.store().getInt("selectedSkin", -1), c.kept ? 5 : 2);
        EXPECT_EQ(run.storeWrites("lastSelectedSkin").size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(run.store().getInt("lastSelectedSkin", -1), 2);
        }
        if (c.ads == app::AdMode::Abort) {
            EXPECT_TRUE(openAfterAbort) << "the offer stays open after a video closed early";
        }
        EXPECT_FALSE(shown(hud(run).KeepItOrLosePanel));
        EXPECT_TRUE(shown(hud(run).PanelSuccess));
        // Skin 0 has no entry in this setup, and neither answer may create one.
        EXPECT_TRUE(run.storeWrites("isUnlockedNail0").empty());
    }
}

// The default skin counts as owned even before its entry is written, so with skin 8 the only one
// locked the offer is skin 8 whatever the draw.
TEST(KeepItOrLose, NeverOffersTheDefaultSkin) {
    // Several seeds vary the draw, so a default skin wrongly counted as locked would have several
    // chances to be picked.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        FlowRun run("HLevel3", kWon);
        run.cohort("KeepItOrlose");
        run.options.seed = seed;
        ownAllSkinsBut(run, 8);
        tapToStart(run);
        run.run();
        ASSERT_TRUE(shown(hud(run).KeepItOrLosePanel));
        EXPECT_EQ(component<game::KeepItOrLose>(run).offeredSkin(), 8);
        EXPECT_TRUE(run.logged("8"));
    }
}

TEST(KeepItOrLose, OpenedWithNothingLockedGoesStraightOnToTheSuccessPanel) {
    FlowRun run("HLevel3", 60);
    run.cohort("KeepItOrlose");
    ownAllSkinsBut(run, -1);
    run.everyFrame([&](eng::Engine&, long long frame) {
        // Opens the panel directly, with no start tap and no win, to reach the case that the
        // normal path never opens: with no skin to offer, the panel closes itself and the offered
        // number stays -1.
        if (frame == 30) hud(run).KeepItOrLosePanel->setActive(true);
    });
    run.run();
    EXPECT_FALSE(shown(hud(run).KeepItOrLosePanel));
    EXPECT_TRUE(shown(hud(run).PanelSuccess));
    EXPECT_EQ(component<game::KeepItOrLose>(run).offeredSkin(), -1);
}

}  // namespace
