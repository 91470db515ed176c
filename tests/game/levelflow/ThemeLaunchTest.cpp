// Whole launches into level scenes: the zone's theme and the level bar at the top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/ThemeController.h"
#include "game/levelflow/TopLevelBar.h"
#include "FlowFixture.h"

namespace {

using flowtest::FlowRun;

// Runs whole launches of level scenes and checks what the scene, the log and the store hold
// afterwards. A test saves store values first, calls run(), and only then uses these helpers,
// which read the theme from the active scene. Expected colours come from the scene's own
// ThemeController tables rather than from constants, so the tests check which theme is picked and
// not what its colours are.
game::ThemeController& themeOf(FlowRun& run) {
    auto* theme = run.engine().activeScene()->findComponent<game::ThemeController>();
    EXPECT_TRUE(theme);
    return *theme;
}

// The scene shows theme `t`: ground and backdrop glow, clear colour and fog.
void expectShows(FlowRun& run, int t) {
    game::ThemeController& theme = themeOf(run);
    const auto index = static_cast<std::size_t>(t);
    // Guards the indexing below. A negative theme turns into a huge unsigned index and fails here
    // too, but the assertion leaves only this helper and the calling test goes on.
    ASSERT_LT(index, theme.themeBackGroundColors.size());
    EXPECT_EQ(theme.mainGroundMat->getColor("_EmissionColor"), theme.themeGroundColors[index]);
    EXPECT_EQ(theme.backGroundMat->getColor("_EmissionColor"), theme.themeGroundColors[index]);
    EXPECT_EQ(eng::Camera::main(*run.engine().activeScene())->clearColor, theme.themeBackGroundColors[index]);
    // Fog has no alpha, so only the first three components of the background colour are compared.
    EXPECT_EQ(eng::RenderSettings::first(*run.engine().activeScene())->fogColor,
              glm::vec3(theme.themeBackGroundColors[index]));
}

int themeCount(FlowRun& run) { return static_cast<int>(themeOf(run).themeBackGroundColors.size()); }

TEST(ThemeLaunch, AFreshStoreStartsAtTheFirstThemeAndClearsTheZoneFlag) {
    FlowRun run("HLevel1", 3);
    run.run();
    EXPECT_EQ(run.writtenValues("currentTheme"), std::vector<int>{0});
    EXPECT_EQ(run.writtenValues("isZoneChange"), std::vector<int>{0});
    // Stops the test before front() is called on an empty list of flag writes.
    ASSERT_EQ(run.storeWrites("isZoneChange").size(), 1u);
    // Both writes may fall in the same frame, so this cannot prove their order; the trace below
    // does.
    EXPECT_LE(run.storeWrites("currentTheme").front()["frame"], run.storeWrites("isZoneChange").front()["frame"]);
    std::vector<std::string> order;
    for (const auto& e : run.trace("store"))
        if (e["key"] == "currentTheme" || e["key"] == "isZoneChange") order.push_back(e["key"]);
    EXPECT_EQ(order, (std::vector<std::string>{"currentTheme", "isZoneChange"}));
    expectShows(run, 0);
    EXPECT_TRUE(run.logged("CURREENNNTTTTT:1"));
    EXPECT_TRUE(run.logged("1"));
    EXPECT_GE(themeCount(run), 7) << "a zone of its own colours for a good while";
}

TEST(ThemeLaunch, ASavedThemeIsWrappedIntoTheTableAndStored) {
    struct Case {
        const char* what;
        int saved;  // offset from the theme count when `pastTheEnd`
        bool pastTheEnd;
        bool zoneChange;
        int shownFromEnd;  // the theme shown, counted from the end when negative
        bool written;
    };
    // With a table of 7 themes, the second row saves 7 + 4 = 11 and shows 11 % 7 = 4. The last row
    // saves 17, moves on to 18 and also shows 4, the same as 11 % 7. Only the first row expects no
    // write, because its index is already valid and stays.
    const Case cases[] = {
        {"an index in the table stays", 3, false, false, 3, false},
        {"past the end, no zone change", 4, true, false, 4, true},
        {"-1 without a zone change", -1, false, false, -1, true},
        {"the last theme moves on to the first", -1, true, true, 0, true},
        {"far past the end, then on by one", 10, true, true, 11, true},
    };
    // The table's size, from a first look at the level.
    FlowRun look("HLevel3", 1);
    look.run();
    const int count = themeCount(look);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int saved = c.pastTheEnd ? count + c.saved : c.saved;
        // The remainder of a negative number is negative in C++, hence the added count: with 7
        // themes, -1 gives (-1 + 7) % 7 = 6, the last theme.
        const int shown = ((c.shownFromEnd % count) + count) % count;

        FlowRun run("HLevel3", 3);
        run.saved("currentTheme", saved);
        run.saved("isZoneChange", c.zoneChange ? 1 : 0);
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        expectShows(run, shown);
        // An empty list means that no write at all may happen, not even one of the same value.
        EXPECT_EQ(run.writtenValues("currentTheme"), c.written ? std::vector<int>{shown} : std::vector<int>{});
        // The default of -1 tells a missing key from a cleared flag.
        EXPECT_EQ(run.store().getInt("isZoneChange", -1), 0);
    }
}

TEST(ThemeLaunch, TheLevelBarShowsTheZoneWithThePlayedAndTheCurrentLevel) {
    struct Case {
        const char* scene;
        int lap;
        int firstLabel;
        int current;  // 1..5 from the left
    };
    // The current level is firstLabel + current - 1, so HLevel7 is 6 + 2 - 1 = 7, the second
    // marker of the group 6 to 10. On lap 1, HLevel6 expects label 36: the lap adds 30 to the
    // number, although totalScene is 35.
    for (const Case& c : {Case{"HLevel7", 0, 6, 2}, Case{"HLevel10", 0, 6, 5}, Case{"HLevel6", 1, 36, 1},
                          Case{"HLevel3", 0, 1, 3}}) {
        SCOPED_TRACE(c.scene + std::string(" lap ") + std::to_string(c.lap));
        FlowRun run(c.scene, 3);
        run.saved("totalScene", 35);
        run.saved("Lap", c.lap);
        run.run();
        auto* bar = run.engine().activeScene()->findComponent<game::TopLevelBar>();
        ASSERT_TRUE(bar);
        // The loop below indexes five trackers, so any other size has to end the test here.
        ASSERT_EQ(bar->levelTracker.size(), 5u);
        const int level = c.firstLabel + c.current - 1;
        EXPECT_TRUE(run.logged("CURREENNNTTTTT:" + std::to_string(level)));
        for (int marker = 1; marker <= 5; ++marker) {
            SCOPED_TRACE("marker " + std::to_string(marker));
            const auto& tracker = bar->levelTracker[static_cast<std::size_t>(marker - 1)];
            EXPECT_EQ(tracker.levelText->text(), std::to_string(c.firstLabel + marker - 1));
            const glm::vec4 colour = tracker.imageColor->color;
            // Markers left of the current one take color2 and the current one color1. Those to the
            // right must differ from both, and their exact colour is left open.
            if (marker < c.current) {
                EXPECT_EQ(colour, bar->color2.toColor());
            } else if (marker == c.current) {
                EXPECT_EQ(colour, bar->color1.toColor());
            } else {
                EXPECT_NE(colour, bar->color1.toColor());
                EXPECT_NE(colour, bar->color2.toColor());
            }
        }
    }
}

}  // namespace
