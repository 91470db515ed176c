// The built-in player's styles, as the difficulty report rides them: one held lane, and the sloppy
// hand that sees late and aims wide, the same for the same seed and apart from the sharp player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "engine/path/PathFollower.h"
#include "game/levelflow/FlowFixture.h"
#include "game/run/Player.h"

namespace {

using flowtest::FlowRun;

struct Style {
    float reactionMin = 0.0f, reactionMax = 0.0f, error = 0.0f;
    std::optional<float> lane;
};

// The column's sideways offset on every frame of the run's first ten seconds.
std::vector<float> offsets(const Style& style, std::uint64_t seed) {
    FlowRun run("HLevel1", 60 * 12, FlowRun::Content::GameOnly);
    run.options.seed = seed;
    run.options.autoplay = true;
    run.options.autoplayReactionMin = style.reactionMin;
    run.options.autoplayReactionMax = style.reactionMax;
    run.options.autoplayError = style.error;
    run.options.autoplayLane = style.lane;
    run.options.ads = app::AdMode::None;
    std::vector<float> xs;
    run.everyFrame([&](eng::Engine& engine, long long) {
        eng::Scene* scene = engine.activeScene();
        auto* player = scene ? scene->findComponent<game::Player>() : nullptr;
        if (!player || !player->pathFollower || !player->pathFollower->follow || player->isRewardPlaying) return;
        if (xs.size() < 600) xs.push_back(player->transform().localPosition().x);
    });
    run.run();
    return xs;
}

TEST(AutoPlayerStyleTest, AHeldLaneKeepsTheColumnThere) {
    for (float lane : {-0.4f, 0.0f}) {  // both ride HLevel1 to its end
        const std::vector<float> xs = offsets({.lane = lane}, 7);
        ASSERT_GT(xs.size(), 240u) << lane;
        // Two seconds to get there, then it stays.
        for (std::size_t i = 120; i < xs.size(); ++i) ASSERT_NEAR(xs[i], lane, 0.03f) << "frame " << i << " lane " << lane;
    }
}

TEST(AutoPlayerStyleTest, TheSloppyHandIsItsSeedsAndNotTheSharpPlayer) {
    const Style sloppy{0.25f, 0.4f, 0.2f, std::nullopt};
    const std::vector<float> first = offsets(sloppy, 3);
    ASSERT_GT(first.size(), 240u);
    EXPECT_EQ(offsets(sloppy, 3), first);
    EXPECT_NE(offsets(sloppy, 4), first);
    EXPECT_NE(offsets({}, 3), first);
}

}  // namespace
