// The saves through whole launches: a full disk is said at once and the game plays on, saving
// what it could not at the next scene load (exit 4 at quit when that never came); and every saved
// value the game cannot use as it is, is named in one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/levelflow/FlowFixture.h"
#include "game/shop/ProgressionFixture.h"
#include "support/StoreFaults.h"

namespace {

using flowtest::FlowRun;

// The search restarts one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Gives an empty string when the active scene has no TextCoin, so a check against "0" fails rather
// than passing by accident.
std::string coinText(FlowRun& run) {
    const eng::SceneObject* label = run.engine().activeScene()->find("TextCoin");
    return label ? label->getComponent<eng::Text>()->text() : "";
}

// A skin bought in the shop, with the disk full from frame 5 until `freedAt` (never: 0).
struct FullDiskShop {
    // The 3000 gems are stored before the launch, while writes still work. The fault comes at
    // frame 5, the purchase click at 10 and the look at its effects at 12, so a run needs more
    // than 12 frames.
    explicit FullDiskShop(long long frames, long long freedAt) : run("ShopScene", frames) {
        run.saved("Gem", 3000);
        run.input("10 click ButtonUnlock");
        // The callback keeps a pointer to this object, so the fixture must stay where it was built
        // until the run ends.
        run.everyFrame([this, freedAt](eng::Engine&, long long frame) {
            if (frame == 5) {
                faults.diskFull = true;
                // The capture opens here and is closed by runAndReadStderr, so a run must reach
                // frame 5; what was printed earlier is not in the text.
                testing::internal::CaptureStderr();
            }
            if (frame == 12) {
                unsavedWhileFull = run.store().unsavedKeys();
                coinsWhileFull = coinText(run);
            }
            // With freedAt 0 this can only match before the fault is set at frame 5, so the disk
            // stays full to the end.
            if (frame == freedAt) faults.diskFull = false;
        });
    }
    // The capture ends after the launch has returned, so messages printed while quitting are
    // included.
    std::string runAndReadStderr() {
        run.run();
        return testing::internal::GetCapturedStderr();
    }
    // The skins the reopened store owns, skin 0 left out.
    std::vector<int> skinsSaved() {
        // The launch's store is closed and the fault lifted first, so the reopened store shows
        // what reached the file and not what the game held in memory.
        run.close();
        faults.diskFull = false;
        auto store = eng::Store::open(*run.options.dataDir / "store.db", nullptr);
        std::vector<int> owned;
        for (int skin = 1; skin < 9; ++skin)
            if (store->getInt("isUnlockedNail" + std::to_string(skin)) == 1) owned.push_back(skin);
        // Filled in as a side effect: gemsSaved means something only after skinsSaved has run, and
        // -1 then says the file has no Gem entry.
        gemsSaved = store->getInt("Gem", -1);
        return owned;
    }

    // Members are destroyed in reverse order, so this must stay declared before run.
    testsupport::StoreFaults faults;  // outlives the launch's store
    FlowRun run;
    std::vector<std::string> unsavedWhileFull;
    std::string coinsWhileFull;
    int gemsSaved = -1;
};

TEST(Saves, APurchaseOnAFullDiskIsSaidAtOncePlaysOnAndIsSavedAtTheNextSceneLoad) {
    FullDiskShop shop(60, 30);
    // Ten frames after the disk is freed at 30, leaving the shop brings the scene load that
    // retries the writes.
    shop.run.input("40 click ButtonExit");
    const std::string err = shop.runAndReadStderr();
    EXPECT_EQ(shop.run.exitCode, 0) << err;
    EXPECT_EQ(countOf(err, "could not save \"Gem\""), 1) << err;
    EXPECT_EQ(countOf(err, "could not save \"isUnlockedNail"), 1) << err;
    ASSERT_EQ(shop.unsavedWhileFull.size(), 2u);
    EXPECT_EQ(shop.unsavedWhileFull[0], "Gem");
    // The game already counts the 3000 gems as spent although the file could not take the change.
    EXPECT_EQ(shop.coinsWhileFull, "0");
    EXPECT_TRUE(shop.run.store().unsavedKeys().empty());
    // The trace records the entries when they are saved, at the level's load.
    const auto gems = shop.run.storeWrites("Gem");
    ASSERT_EQ(gems.size(), 1u);
    // The purchase was at frame 10, so a frame of 40 or later shows that the write waited for the
    // scene change.
    EXPECT_GE(gems.front()["frame"].get<long long>(), 40);
    EXPECT_EQ(shop.skinsSaved().size(), 1u);
    EXPECT_EQ(shop.gemsSaved, 0);
}

TEST(Saves, WhatIsStillUnsavedAtQuitIsNamedAndTheGameExitsFour) {
    FullDiskShop shop(20, 0);
    const std::string err = shop.runAndReadStderr();
    EXPECT_EQ(shop.run.exitCode, 4);
    EXPECT_EQ(countOf(err, "could not save \"Gem\""), 1) << "said once, not at every retry: " << err;
    // The purchase and the visit's offline record, written at quit.
    EXPECT_NE(err.find("4 entries could not be saved to"), std::string::npos) << err;
    // These three stand next to each other in the list; the fourth entry is the unlocked skin,
    // whose number is left open.
    EXPECT_NE(err.find("\"Gem\" \"LastShutdownTime\" \"TimeToCheck\""), std::string::npos) << err;
    EXPECT_TRUE(shop.skinsSaved().empty());
    // The count stored before the launch survives the failed writes.
    EXPECT_EQ(shop.gemsSaved, 3000);
}

TEST(Saves, ASavedValueTheGameCannotUseIsNamedInOneLogLine) {
    struct Case {
        const char* scene;
        std::vector<std::pair<std::string, int>> numbers;
        std::vector<std::pair<std::string, std::string>> texts;
        const char* key;
        // Only the start is compared, so a case may stop early, as the currentTheme one does
        // before the replacement value.
        std::string line;  // how the line begins
    };
    // In the last case the loop has 35 level scenes and laps count from 0, so level 36 opens lap 1
    // and level 40 lies in it.
    const Case cases[] = {
        {"HLevel3", {}, {{"Gem", "lots"}}, "Gem", "saved \"Gem\" holds \"lots\" (not a number); using 0"},
        {"HLevel3", {{"UpgradeCubeLevel", -4}}, {}, "UpgradeCubeLevel",
         "saved \"UpgradeCubeLevel\" holds -4 (below the first level); using 0"},
        {"HLevel3", {{"OfflineEarning", -1}}, {}, "OfflineEarning",
         "saved \"OfflineEarning\" holds -1 (below the first level); using 0"},
        {"HLevel3", {{"selectedSkin", 99}}, {}, "selectedSkin", "saved \"selectedSkin\" holds 99 (not a skin index); using 0"},
        {"HLevel3", {{"currentTheme", -7}, {"isZoneChange", 0}}, {}, "currentTheme", "saved \"currentTheme\" holds -7"},
        {"HLevel3", {{"totalScene", 3}}, {}, "totalScene",
         "saved \"totalScene\" holds 3 (too few level scenes for the loop); using 35"},
        {"HLevel3", {{"TimeToCheck", 1}}, {{"LastShutdownTime", "soon"}}, "LastShutdownTime",
         "saved \"LastShutdownTime\" holds \"soon\" (not a tick count); using no quit time, so nothing is paid"},
        {"", {{"levelCurrent", 40}, {"Lap", 4}}, {}, "Lap", "saved \"Lap\" holds 4 (not the lap of level 40); using 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FlowRun run(c.scene, 130);
        for (const auto& [key, value] : c.numbers) run.saved(key, value);
        for (const auto& [key, text] : c.texts) run.savedString(key, text);
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        std::vector<std::string> named;
        for (const auto& e : run.trace("log")) {
            const std::string text = e["text"];
            // Searching backwards from position 0 can match only at the start of the text.
            if (text.rfind("saved \"" + std::string(c.key) + "\"", 0) == 0) named.push_back(text);
        }
        ASSERT_EQ(named.size(), 1u) << "once, however often it is read";
        EXPECT_EQ(named.front().substr(0, c.line.size()), c.line);
    }
}

TEST(Saves, GemsSavedAsTextThatIsExactlyANumberAreThoseGems) {
    FlowRun run("HLevel3", 3);
    run.savedString("Gem", "208");
    run.run();
    EXPECT_EQ(progresstest::hud(run).GemText->text(), "208");
    EXPECT_FALSE(run.logged("saved \"Gem\" holds \"208\" (not a number); using 0"));
    EXPECT_TRUE(run.storeWrites("Gem").empty()) << "written when the count changes, not when it is read";
}

}  // namespace
