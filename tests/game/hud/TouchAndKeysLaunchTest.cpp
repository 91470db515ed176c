// Whole launches of the game's content driven by touch and keys: the swipe that starts a run, the
// back key as each screen's own way out, and the offline-earnings record kept when the game quits
// from a screen between levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/ui/RectLayout.h"
#include "game/levelflow/FlowFixture.h"
#include "game/shop/ProgressionFixture.h"

namespace {

using flowtest::FlowRun;
using progresstest::component;

bool levelScene(const std::string& name) { return name.rfind("HLevel", 0) == 0 || name.rfind("SLevel", 0) == 0; }

// The run starts at the press, so the drag of the same swipe steers before any release; a press
// on the shop button is the button's alone and starts nothing.
TEST(TouchAndKeysLaunch, ASwipeStartsTheRunAndSteersAtOnce) {
    FlowRun run("HLevel1", 14, FlowRun::Content::GameOnly);
    run.input("5 down 360 1100");
    for (int f = 6; f <= 12; ++f) run.input(std::to_string(f) + " move " + std::to_string(360 + 20 * (f - 5)) + " 1100");
    bool startedAtThePress = false;
    float steeredX = 0.0f;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        // Before frame f runs: the state frame f - 1 left.
        auto* ui = engine.activeScene()->find("Canvas")->getComponent<game::UIController>();
        if (frame == 6) startedAtThePress = ui->isGameStart;
        if (frame == 13) steeredX = engine.activeScene()->find("Player")->transform().localPosition().x;
    });
    run.run();
    EXPECT_TRUE(startedAtThePress);
    EXPECT_GT(steeredX, 0.1f) << "the drag after the press must steer";
}

TEST(TouchAndKeysLaunch, APressOnTheShopButtonOnlyPressesIt) {
    glm::vec2 shop{};
    {
        FlowRun layout("HLevel1", 3, FlowRun::Content::GameOnly);
        layout.everyFrame([&](eng::Engine& engine, long long) {
            shop = engine.activeScene()->find("shopButton")->getComponent<eng::RectLayout>()->rect().center();
        });
        layout.run();
    }
    const std::string at = std::to_string(int(shop.x)) + " " + std::to_string(int(shop.y));
    FlowRun run("HLevel1", 12, FlowRun::Content::GameOnly);
    run.input("5 down " + at);
    bool startedByThePress = true;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        if (frame == 6) startedByThePress = engine.activeScene()->find("Canvas")->getComponent<game::UIController>()->isGameStart;
    });
    run.input("8 up " + at);
    run.run();
    EXPECT_FALSE(startedByThePress);
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"HLevel1", "ShopScene"}));
}

// In the shop the back key is BACK: it goes back to the level, it does not quit.
TEST(TouchAndKeysLaunch, TheShopsBackKeyIsItsBackButton) {
    for (const char* key : {"back", "escape"}) {
        SCOPED_TRACE(key);
        FlowRun run("ShopScene", 30);
        run.input(std::string("10 key ") + key);
        run.run();
        const auto scenes = run.scenes();
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_TRUE(levelScene(scenes[1])) << scenes[1];
        EXPECT_EQ(run.trace("scene")[1]["frame"], 10);
        EXPECT_GE(run.trace("quit").at(0)["frame"].get<long long>(), 29);
    }
}

// In a gift scene the back key does nothing until the exit group is in (the third reveal, 1.66 s
// after the third pick), then it is "NO, THANKS": on to the next level.
TEST(TouchAndKeysLaunch, TheGiftsBackKeyWaitsForTheExitGroup) {
    for (const char* scene : {"GiftScene", "GiftSceneAB"}) {
        SCOPED_TRACE(scene);
        FlowRun run(scene, 260);
        for (int skin = 1; skin < 9; ++skin) run.saved("isUnlockedNail" + std::to_string(skin), 1);
        // Three balloons that are not the rainbow variant's first draw.
        eng::Random random;
        random.reseed(run.options.seed.value_or(0));
        const int rainbow = random.range(0, 9);
        std::vector<int> picks;
        for (int i = 0; i < 9 && picks.size() < 3; ++i)
            if (i != rainbow) picks.push_back(i);
        run.input("5 key back");
        for (std::size_t i = 0; i < picks.size(); ++i)
            run.input(std::to_string(10 + 10 * i) + " click BaloonObject" + std::to_string(picks[i]));
        run.input("60 key back");
        run.input("200 key back");
        run.run();
        const auto scenes = run.trace("scene");
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_EQ(scenes[1]["frame"], 200);
        EXPECT_TRUE(levelScene(scenes[1]["name"])) << scenes[1];
        EXPECT_GE(run.trace("quit").at(0)["frame"].get<long long>(), 259) << "the back key never quits here";
    }
}

// A quit from the shop or a gift scene records the time as a level does: the next launch, five
// hours on, is offered the hours away.
TEST(TouchAndKeysLaunch, AQuitBetweenLevelsKeepsTheOfflineEarningsRecord) {
    for (const char* scene : {"ShopScene", "GiftScene", "GiftSceneAB"}) {
        SCOPED_TRACE(scene);
        FlowRun first(scene, 10);
        first.saved("OfflineEarning", 1);  // 100 gems an hour
        first.now("2027-01-01T10:00:00");
        first.run();
        EXPECT_EQ(first.store().getInt("TimeToCheck", 0), 1);

        FlowRun second("HLevel3", 30);
        second.after(first);
        second.now("2027-01-01T15:30:00");
        second.input("20 click collectButton");
        second.run();
        EXPECT_EQ(second.store().getInt("Gem", -1), 500);
    }
}

}  // namespace
