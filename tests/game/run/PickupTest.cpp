// Pickups in a whole headless scene: loose cubes, gems, the super cube, speed pads and magnets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/path/PathFollower.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/DisappearBehaviour.h"
#include "game/run/Player.h"
#include "PickupFixture.h"

namespace {

using pickuptest::PickupRun;

game::Player& playerOf(PickupRun& run) { return *run.scene().find("Player")->getComponent<game::Player>(); }
std::size_t stackHeight(PickupRun& run) { return run.scene().find("Rig/Player/Cubes")->transform().childCount(); }
std::size_t popupsNamed(PickupRun& run, const std::string& name) {
    std::size_t n = 0;
    for (eng::Transform* child : run.scene().find("Canvas")->transform().children())
        if (child->object().name() == name && !child->object().destroyed()) ++n;
    return n;
}

TEST(Pickups, ALooseCubeAddsOneCubeOnePopupAndOneSoundAtPitchOne) {
    PickupRun run(std::nullopt, 30);
    run.dropAt(5, "LooseCube");
    run.run();
    EXPECT_EQ(stackHeight(run), 4u);
    EXPECT_EQ(run.scene().find("LooseCube"), nullptr);
    // The newest cube is the first child and wears the loose cube's look.
    auto* top = run.scene().find("Rig/Player/Cubes")->transform().child(0)->object().getComponent<eng::MeshRenderer>();
    EXPECT_EQ(top->sharedMaterial()->color(), glm::vec4(0.2f, 0.8f, 0.4f, 1.0f));
    EXPECT_EQ(popupsNamed(run, "PlusOne"), 1u);
    auto sounds = run.trace("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_FLOAT_EQ(sounds[0]["pitch"].get<float>(), 1.0f);
    EXPECT_FALSE(sounds[0]["oneshot"].get<bool>());
}

TEST(Pickups, AGemIsSavedAtOnce) {
    struct Case {
        std::int32_t saved, expected;
    };
    // At the top of the range the count stays put rather than wrapping to a large debt.
    const Case cases[] = {{0, 1}, {41, 42}, {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        PickupRun run(std::nullopt, 20);
        run.everyFrame([&](long long frame) {
            if (frame == 1) run.store().setInt("Gem", c.saved);
        });
        run.dropAt(5, "Gem1");
        run.run();
        EXPECT_EQ(run.store().getInt("Gem", -1), c.expected);
        EXPECT_EQ(playerOf(run).totalCollectedGem, 1);
        // The last write of all is the quit record; the gem's is the last of the gameplay.
        std::vector<nlohmann::json> writes;
        for (const auto& e : run.trace("store"))
            if (e["key"] != "LastShutdownTime" && e["key"] != "TimeToCheck") writes.push_back(e);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back()["key"], "Gem");
        EXPECT_EQ(writes.back()["value"], c.expected);
        EXPECT_EQ(writes.back()["frame"], 5);
        EXPECT_EQ(popupsNamed(run, "FlyingGem"), 1u);
        EXPECT_EQ(run.trace("sound").size(), 1u);
    }
}

TEST(Pickups, TheSuperCubePilesThirteenCubesWithRisingPitchAndDissolvesThemFromTheTop) {
    PickupRun run("SuperCube", 420);
    run.dropAt(5, "SuperCube");
    std::vector<float> shrinkOrderHeights;  // the local height of each cube as its shrink begins
    bool lost = false;
    run.everyFrame([&](long long frame) {
        eng::SceneObject* cubes = run.scene().find("Rig/Player/Cubes");
        // A hole takes the pile's first cube after the pile is complete, before it dissolves.
        if (frame == 115 && cubes->transform().childCount() == 16) {
            run.scene().destroy(&cubes->transform().child(12)->object());
            lost = true;
        }
        for (eng::Transform* child : cubes->transform().children()) {
            auto* d = child->object().getComponent<game::DisappearBehaviour>();
            if (d && child->object().tag() != "seen") {
                child->object().setTag("seen");
                shrinkOrderHeights.push_back(child->localPosition().y);
            }
        }
    });
    run.run();
    ASSERT_TRUE(lost);

    std::vector<nlohmann::json> pile, shrink;
    for (auto& s : run.trace("sound"))
        (std::abs(s["pitch"].get<float>() - 0.75f) < 1e-6f ? shrink : pile).push_back(s);
    ASSERT_EQ(pile.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_NEAR(pile[i]["pitch"].get<float>(), 0.9f + 0.5f * static_cast<float>(i) / 13.0f, 1e-5f) << i;
        EXPECT_TRUE(pile[i]["oneshot"].get<bool>());
    }
    // Twelve left to dissolve, one every 0.2 s: the lost cube costs no pause.
    ASSERT_EQ(shrink.size(), 12u);
    for (std::size_t i = 1; i < shrink.size(); ++i)
        EXPECT_NEAR(shrink[i]["frame"].get<int>() - shrink[i - 1]["frame"].get<int>(), 12, 1) << i;
    ASSERT_EQ(shrinkOrderHeights.size(), 12u);
    for (std::size_t i = 1; i < shrinkOrderHeights.size(); ++i) EXPECT_LT(shrinkOrderHeights[i], shrinkOrderHeights[i - 1]);
    // The scene's three cubes stay and the run goes on.
    EXPECT_EQ(stackHeight(run), 3u);
    EXPECT_EQ(run.scene().find("Canvas/PanelFail"), nullptr);
}

TEST(Pickups, CohortsHideTheSuperCubeAndTheSpeedPads) {
    struct Case {
        std::optional<std::string> cohort;
        bool superCube, pads;
    };
    const Case cases[] = {{std::nullopt, false, true}, {"SuperCube", true, true},
                          {"SpecialPower", false, false}, {"CubeSpeed", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort.value_or("none"));
        PickupRun run(c.cohort, 3);
        run.run();
        EXPECT_EQ(run.scene().find("SuperCube") != nullptr, c.superCube);
        EXPECT_EQ(run.scene().find("Pad1") != nullptr, c.pads);
    }
}

TEST(Pickups, ASecondSpeedPadRestartsTheThreeSeconds) {
    PickupRun run(std::nullopt, 360);
    run.dropAt(10, "Pad1");
    run.dropAt(130, "Pad2");  // two seconds into the first
    std::map<long long, float> speed;
    run.everyFrame([&](long long frame) {
        speed[frame] = run.scene().find("Rig")->getComponent<eng::PathFollower>()->followSpeed;
    });
    run.run();
    EXPECT_FLOAT_EQ(speed[5], 3.0f);
    EXPECT_FLOAT_EQ(speed[20], 3.5f);
    EXPECT_FLOAT_EQ(speed[200], 3.5f);  // the first pad alone would have ended at frame 190
    EXPECT_FLOAT_EQ(speed[305], 3.5f);
    EXPECT_FLOAT_EQ(speed[320], 3.0f);
    EXPECT_EQ(run.trace("sound").size(), 2u);
}

TEST(Pickups, TheMagnetPullsCubesInAndTheFirstMagnetToEndSwitchesItOff) {
    PickupRun run(std::nullopt, 200);
    run.dropAt(10, "Magnet1");
    run.dropAt(70, "Magnet2");  // a second later; the first still has a second to go
    std::map<long long, bool> field;
    run.everyFrame([&](long long frame) {
        eng::SceneObject* magnetField = run.scene().find("Rig/Player/MagnetField");
        field[frame] = magnetField && magnetField->activeSelf();
        if (frame == 20) {
            eng::SceneObject* player = run.scene().find("Player");
            run.scene().find("FarCube")->transform().setPosition(player->transform().position() + glm::vec3(0.0f, 0.1f, 2.5f));
        }
    });
    run.run();
    EXPECT_FALSE(field[5]);
    EXPECT_TRUE(field[100]);
    EXPECT_FALSE(field[140]);
    EXPECT_FALSE(field[195]);
    EXPECT_EQ(run.scene().find("FarCube"), nullptr);
    EXPECT_EQ(stackHeight(run), 4u);
}

}  // namespace
