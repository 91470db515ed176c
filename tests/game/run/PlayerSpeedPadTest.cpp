// The speed-pad timer: 3.5 for 3 seconds from the latest pad, then 3 again, run or no run.
#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace runtest {
namespace {

eng::SceneObject* speedPad(RunScene& run, float z) {
    eng::SceneObject* pad = run.scene().spawn("Pad");
    pad->setTag("SpeedUp");
    pad->transform().setPosition({0.0f, 0.0f, z});
    auto* box = pad->addComponent<eng::BoxCollider>();
    box->setTrigger(true);
    box->setSize({1.0f, 0.2f, 0.05f});
    return pad;
}

// Game time at which secSpeedUp was last set back to 3 by a pad (it only rises on a touch).
struct PadWatch {
    float lastTouch = -1.0f;
    float previous = 0.0f;
    int touches = 0;
    void sample(RunScene& run) {
        float now = run.player->secSpeedUp;
        if (now > previous + 0.5f) {
            lastTouch = static_cast<float>(run.engine.time().time);
            ++touches;
        }
        previous = now;
    }
};

TEST(PlayerSpeedPadTest, SecondPadTwoSecondsInGivesThreeMoreSeconds) {
    RunScene run;
    speedPad(run, 1.5f);
    speedPad(run, 1.5f + 0.5f + 2.0f * 3.5f);  // about 2 s after the first at 3.5
    run.startRun();
    PadWatch watch;
    float firstTouch = -1.0f;
    while (run.engine.time().time < 10.0) {
        run.frames(1);
        watch.sample(run);
        if (watch.touches == 1 && firstTouch < 0.0f) firstTouch = watch.lastTouch;
        if (watch.touches == 2) break;
    }
    ASSERT_EQ(watch.touches, 2);
    EXPECT_NEAR(watch.lastTouch - firstTouch, 2.0f, 0.3f);
    EXPECT_TRUE(run.particleSpeed->activeSelf());
    run.seconds(0.1f);
    EXPECT_FLOAT_EQ(run.follower->followSpeed, 3.5f);
    run.seconds(2.8f);  // 2.9 s after the second pad
    EXPECT_FLOAT_EQ(run.follower->followSpeed, 3.5f);
    run.seconds(0.2f);
    EXPECT_FLOAT_EQ(run.follower->followSpeed, 3.0f);
    EXPECT_FALSE(run.particleSpeed->activeSelf());
}

TEST(PlayerSpeedPadTest, PadTimesOutAfterTheRunFailed) {
    RunScene run;
    speedPad(run, 1.0f);
    run.startRun();
    PadWatch watch;
    while (watch.touches == 0 && run.engine.time().time < 3.0) {
        run.frames(1);
        watch.sample(run);
    }
    ASSERT_EQ(watch.touches, 1);
    run.frames(2);
    EXPECT_FLOAT_EQ(run.follower->followSpeed, 3.5f);
    run.player->SetFinishSettings();
    run.seconds(3.2f);
    EXPECT_FLOAT_EQ(run.follower->followSpeed, 3.0f);
}

}  // namespace
}  // namespace runtest
