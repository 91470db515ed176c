// The services on a real engine: ads pause game time and resolve on the application clock.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/Engine.h"
#include "game/services/EngineServicesHost.h"

namespace {

TEST(EngineServicesHost, AdPausesGameTimeAndEndsInFrames) {
    servicestest::ScratchDir dir;
    eng::Engine engine;
    engine.time().timeScale = 0.5f;  // the game's own slow motion comes back afterwards
    game::EngineServicesHost host(engine);
    std::vector<bool> muted;
    // Records each change of cover in order, as the sound of a game would follow it.
    host.setCoverListener([&](bool covering) { muted.push_back(covering); });
    auto store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
    game::ServicesOptions options;
    options.outboxFile = dir.path() / "outbox.jsonl";
    game::Services services(host, *store, game::makeHeadlessAdProvider(game::HeadlessAdMode::Watch),
                            nullptr, nullptr, options);
    services.start();
    // Updates the services from the engine's frames. Without this system the ad would not come to
    // its end and the loop below would run into its limit.
    engine.addSystem(std::make_unique<game::ServicesSystem>(services));

    std::vector<bool> rewards;
    services.ShowRewardedVideo([&](bool r) { rewards.push_back(r); }, std::nullopt);
    // The pause takes hold inside the call, before any frame has run, so not even one frame of
    // game time slips by.
    EXPECT_EQ(engine.time().timeScale, 0.0f);
    const double gameTimeBefore = engine.time().time;
    int frames = 0;
    // The limit turns an ad that does not end into a failed check instead of a hang.
    while (rewards.empty() && frames < 2000) {
        engine.runFrame(1.0f / 60.0f);
        ++frames;
    }
    // Ten seconds at 60 frames a second are 600 frames; the margin of 2 allows for rounding in the
    // summed steps.
    EXPECT_NEAR(frames, 600, 2) << "ten seconds of frames";
    EXPECT_EQ(engine.time().time, gameTimeBefore) << "no game time passed under the ad";
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(engine.time().timeScale, 0.5f);
    EXPECT_EQ(muted, (std::vector<bool>{true, false}));
    // Only the length is compared, 23 characters with three digits of milliseconds, since the time
    // itself is not fixed here.
    EXPECT_EQ(host.clientTimestamp().size(), std::string("0001-01-01T00:00:10.000").size());
}

}  // namespace
