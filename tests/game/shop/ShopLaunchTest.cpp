// Whole launches of the skin shop: what it shows, selecting, buying through the draw, and
// leaving for the level the player came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/FlowFixture.h"
#include "game/shop/ShopColours.h"

namespace {

using flowtest::FlowRun;

// The longest draw: 20 steps, the last wait 0.575 s; about 6.2 s in all.
constexpr long long kLongestDrawFrames = 60 * 7;

// Gives null both when the scene has no object of that name and when the object carries no button,
// so callers have one case to check.
const eng::Button* buttonOf(eng::Engine& engine, const std::string& name) {
    const eng::SceneObject* object = engine.activeScene()->find(name);
    return object ? object->getComponent<eng::Button>() : nullptr;
}

// A missing object or button also reads as false. A test that expects false should therefore pair
// it with another check that the object is there, as the question mark does for locked skins.
bool interactable(eng::Engine& engine, const std::string& name) {
    const eng::Button* button = buttonOf(engine, name);
    return button && button->interactable;
}

// Whether the holder's child of that name is shown.
bool shows(eng::Engine& engine, const std::string& holder, const std::string& child) {
    // A missing holder or child counts as not shown, and so does a child that is active itself but
    // sits under an inactive parent.
    const eng::SceneObject* object = engine.activeScene()->find(holder);
    const eng::Transform* part = object ? object->transform().find(child) : nullptr;
    return part && part->object().activeInHierarchy();
}

// Skins whose "isUnlockedNail" entry was written 1 during the launch, skin 0 left out.
std::vector<int> skinsWon(const FlowRun& run) {
    // Reads the log of writes, not the final store, so skins a test saved beforehand do not count.
    // The result is in skin order, not in the order won, and a skin written 1 twice is listed
    // twice; a size of 1 thus also proves a single write.
    std::vector<int> won;
    for (int skin = 1; skin < 9; ++skin)
        for (const auto& write : run.storeWrites("isUnlockedNail" + std::to_string(skin)))
            if (write["value"] == 1) won.push_back(skin);
    return won;
}

TEST(ShopLaunch, AFreshInstallShowsSkinZeroOwnedAndSelected) {
    FlowRun run("ShopScene", 5);
    run.run();
    eng::Engine& engine = run.engine();
    // The fallbacks here (0 and -1) differ from the expected values, so an entry the shop never
    // wrote fails the check.
    EXPECT_EQ(run.store().getInt("isUnlockedNail0", 0), 1);
    EXPECT_EQ(run.store().getInt("lastSelectedSkin", -1), 0);
    // Skin 0's button is dead because the skin is already selected; the locked skins' below are
    // dead because they are not owned.
    EXPECT_FALSE(interactable(engine, "NailObject0"));
    EXPECT_TRUE(shows(engine, "NailObject0", "Cube0"));
    EXPECT_TRUE(shows(engine, "Nails", "Nail0"));
    for (int skin = 1; skin < 9; ++skin) {
        SCOPED_TRACE(skin);
        const std::string holder = "NailObject" + std::to_string(skin);
        EXPECT_FALSE(interactable(engine, holder));
        EXPECT_TRUE(shows(engine, holder, "QuestionMark"));
        EXPECT_FALSE(shows(engine, holder, "Cube" + std::to_string(skin)));
        EXPECT_FALSE(shows(engine, "Nails", "Nail" + std::to_string(skin)));
    }
}

TEST(ShopLaunch, SelectingAnOwnedSkinSavesItAtOnce) {
    FlowRun run("ShopScene", 20);
    run.saved("isUnlockedNail3", 1);
    run.input("10 click NailObject3");
    run.run();
    eng::Engine& engine = run.engine();
    EXPECT_EQ(run.store().getInt("selectedSkin", -1), 3);
    EXPECT_EQ(run.store().getInt("lastSelectedSkin", -1), 3);
    EXPECT_FALSE(interactable(engine, "NailObject3"));
    // Nothing saved skin 0 as owned: the shop grants it on its own, and once skin 3 takes over the
    // selection its button comes alive again.
    EXPECT_TRUE(interactable(engine, "NailObject0"));
    const eng::Transform* outline = engine.activeScene()->find("NailObject0")->transform().find("BackOutline");
    ASSERT_TRUE(outline);
    // A plain white outline is the look of a skin that is not selected.
    EXPECT_EQ(outline->object().getComponent<eng::UiImage>()->color, glm::vec4(1.0f));
    EXPECT_TRUE(shows(engine, "Nails", "Nail3"));
    EXPECT_FALSE(shows(engine, "Nails", "Nail0"));
    EXPECT_EQ(run.trace("vibrate").size(), 1u);
}

TEST(ShopLaunch, UnlockChargesAndStoresTheSkinAtOnceAndShowsItAfterTheDraw) {
    struct Case {
        int gems;
        bool buys;
    };
    // One gem below the price of 3000 and exactly the price: the first must be refused, the second
    // must leave 0.
    for (const Case& c : {Case{2999, false}, Case{3000, true}}) {
        SCOPED_TRACE(c.gems);
        FlowRun run("ShopScene", 10 + kLongestDrawFrames);
        run.saved("Gem", c.gems);
        run.input("10 click ButtonUnlock");
        run.run();
        // The click is heard even when the purchase is refused, which shows that the case with
        // 2999 gems really reached the button.
        const bool clicked = !run.trace("sound").empty();
        EXPECT_TRUE(clicked);
        const auto gems = run.storeWrites("Gem");
        ASSERT_EQ(gems.size(), c.buys ? 1u : 0u);
        if (!c.buys) continue;
        EXPECT_EQ(gems.front()["value"], 0);
        EXPECT_EQ(gems.front()["frame"], 10);
        const std::vector<int> won = skinsWon(run);
        ASSERT_EQ(won.size(), 1u);
        // The skin is stored in the same frame as the charge, long before the draw reveals it.
        EXPECT_EQ(run.storeWrites("isUnlockedNail" + std::to_string(won[0])).back()["frame"], 10);
        // The draw shows it, then one haptic pulse, 2.85 to 6.2 s later.
        const auto pulses = run.trace("vibrate");
        ASSERT_EQ(pulses.size(), 1u);
        // At 60 frames a second 2.85 s is 171 frames and 6.2 s is 372, so the bounds of 170 and
        // 375 leave a few frames of slack.
        EXPECT_GE(pulses[0]["frame"].get<long long>(), 10 + 170);
        EXPECT_LE(pulses[0]["frame"].get<long long>(), 10 + 375);
        EXPECT_TRUE(interactable(run.engine(), "NailObject" + std::to_string(won[0])));
        EXPECT_TRUE(interactable(run.engine(), "ButtonUnlock"));
        // Winning a skin does not select it: skin 0 stays the selected one.
        EXPECT_EQ(run.store().getInt("selectedSkin", -1), 0);
    }
}

TEST(ShopLaunch, LeavingDuringTheDrawKeepsTheSkinBought) {
    FlowRun run("ShopScene", 60);
    run.saved("Gem", 3500);
    run.saved("totalScene", 35);
    run.saved("levelCurrent", 4);
    run.input("10 click ButtonUnlock");
    // Only 20 frames after the purchase, while even the shortest draw needs about 171, so the
    // scene is left before the skin is revealed.
    run.input("30 click ButtonExit");
    run.run();
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"ShopScene", "HLevel4"}));
    EXPECT_EQ(run.store().getInt("Gem", -1), 500);
    const std::vector<int> won = skinsWon(run);
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(run.store().getInt("isUnlockedNail" + std::to_string(won[0]), 0), 1);
}

// A draw ends with one wait after its unlock; a second draw bought in that wait owns its own
// steps. (Seed 5: the first draw unlocks by frame 228, and the second, longer one is still
// running at frame 310, so that click is refused.)
TEST(ShopLaunch, ADrawBoughtRightAfterTheLastOneUnlockedRunsAlone) {
    // Long enough for both draws: the second starts at frame 228 and ends within about 375 frames,
    // near 603 of the 960.
    FlowRun run("ShopScene", 60 * 16);
    run.options.seed = 5;
    // Enough for three purchases, so the click at frame 310 can't be refused for lack of gems. Two
    // charges leave 9500 - 6000 = 3500; a third would leave 500.
    run.saved("Gem", 9500);
    run.input("30 click ButtonUnlock");
    run.input("228 click ButtonUnlock");
    run.input("310 click ButtonUnlock");
    run.run();
    EXPECT_EQ(run.store().getInt("Gem", -1), 3500);
    const std::vector<int> won = skinsWon(run);
    ASSERT_EQ(won.size(), 2u);
    EXPECT_EQ(run.trace("vibrate").size(), 2u);
    // The highlight has stopped on the skins won: no outline is left lit.
    for (int skin = 1; skin < 9; ++skin) {
        SCOPED_TRACE(skin);
        const eng::Transform* outline =
            run.engine().activeScene()->find("NailObject" + std::to_string(skin))->transform().child(1);
        ASSERT_TRUE(outline);
        EXPECT_NE(outline->object().getComponent<eng::UiImage>()->color, game::shopcolours::kHighlightPurple);
    }
    EXPECT_TRUE(interactable(run.engine(), "ButtonUnlock"));
}

TEST(ShopLaunch, TheLastLockedSkinIsWonWithoutAPulseAndNothingIsLeftToBuy) {
    // The click at frame 10 leaves 110 frames, fewer than the shortest normal draw takes, so the
    // last skin has to appear without one.
    FlowRun run("ShopScene", 120);
    for (int skin = 1; skin < 9; ++skin)
        if (skin != 6) run.saved("isUnlockedNail" + std::to_string(skin), 1);
    run.saved("Gem", 9000);
    run.input("10 click ButtonUnlock");
    // 6000 gems are left here, enough for another skin; the click is refused because none is
    // locked.
    run.input("60 click ButtonUnlock");
    run.run();
    EXPECT_EQ(skinsWon(run), std::vector<int>{6});
    EXPECT_EQ(run.store().getInt("Gem", -1), 6000);
    EXPECT_TRUE(run.trace("vibrate").empty());
    EXPECT_TRUE(interactable(run.engine(), "NailObject6"));
    EXPECT_FALSE(interactable(run.engine(), "ButtonUnlock"));
}

TEST(ShopLaunch, WithEverySkinOwnedUnlockTakesNoGems) {
    FlowRun run("ShopScene", 30);
    for (int skin = 1; skin < 9; ++skin) run.saved("isUnlockedNail" + std::to_string(skin), 1);
    run.saved("Gem", 5000);
    bool deadAtStart = false;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        // Sampled before the click at frame 10, so the button is dead from the start and not as a
        // result of being pressed.
        if (frame == 2) deadAtStart = !interactable(engine, "ButtonUnlock");
    });
    run.input("10 click ButtonUnlock");
    run.run();
    EXPECT_TRUE(deadAtStart);
    // Checked besides the balance, which would look the same after a charge that was paid back.
    EXPECT_TRUE(run.storeWrites("Gem").empty());
    EXPECT_EQ(run.store().getInt("Gem", -1), 5000);
}

TEST(ShopLaunch, ExitGoesBackToTheSavedLevelWhateverWasSaved) {
    struct Case {
        int lap, level;
        const char* cohort;
        const char* scene;
    };
    // Laps after the first run from scene 6 to 35, 30 levels each, so level 70 in lap 2 is scene
    // 70 - 2 * 30 = 10. A null scene marks a save too odd to expect a particular level: the launch
    // must just end normally after loading one more scene.
    const Case cases[] = {{2, 70, nullptr, "HLevel10"}, {0, 7, "ShorterLevel", "SLevel7"}, {-3, 2000000000, nullptr, nullptr},
                          {2000000000, 5, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " in lap " + std::to_string(c.lap));
        FlowRun run("ShopScene", 20);
        run.saved("totalScene", 35);
        run.saved("Lap", c.lap);
        run.saved("levelCurrent", c.level);
        if (c.cohort) run.cohort(c.cohort);
        run.input("5 click ButtonExit");
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        const auto scenes = run.scenes();
        ASSERT_EQ(scenes.size(), 2u);
        if (c.scene) {
            EXPECT_EQ(scenes[1], c.scene);
        }
    }
}

}  // namespace

namespace {

TEST(ShopLaunch, TheBuiltInPlayerSelectsAnOwnedSkinAndLeaves) {
    FlowRun run("ShopScene", 200);
    // Skin 0 is selected already, so skin 3 is the one owned skin left for the player to pick.
    run.saved("isUnlockedNail3", 1);
    run.saved("totalScene", 35);
    run.saved("levelCurrent", 4);
    run.options.autoplay = true;
    run.run();
    EXPECT_EQ(run.store().getInt("selectedSkin", -1), 3);
    const auto scenes = run.scenes();
    // At least two, since the player keeps going after the shop and may load further scenes.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "HLevel4");
}

}  // namespace
