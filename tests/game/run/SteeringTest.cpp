// Steering: the column's sideways offset follows the finger's travel on the drag plane, one to one,
// held within +-0.4, and only for presses made while the run is going.
#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace runtest {
namespace {

constexpr float kMid = 360.0f;

class SteeringTest : public ::testing::Test {
protected:
    // World units per pixel of sideways finger travel, measured from one clean drag.
    float unitsPerPixel() {
        RunScene probe;
        probe.startRun();
        probe.frames(1);
        probe.press(kMid);
        probe.frames(1);
        probe.moveTo(kMid + 10.0f);
        probe.frames(1);
        return probe.offset() / 10.0f;
    }
};

TEST_F(SteeringTest, DragMovesTheColumnByTheFingersTravel) {
    RunScene run;
    run.startRun();
    run.frames(1);
    run.press(kMid);
    run.frames(1);
    EXPECT_FLOAT_EQ(run.offset(), 0.0f);
    run.moveTo(kMid + 40.0f);
    run.frames(1);
    const float first = run.offset();
    EXPECT_GT(first, 0.05f);
    run.moveTo(kMid + 80.0f);
    run.frames(1);
    EXPECT_NEAR(run.offset(), 2.0f * first, 1e-3f);
    // The forward offset is held at 0, the height kept.
    EXPECT_FLOAT_EQ(run.player->transform().localPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(run.player->transform().localPosition().y, 0.0f);
}

TEST_F(SteeringTest, TapMovesNothingAfterItsFrame) {
    RunScene run;
    run.startRun();
    run.frames(1);
    run.press(kMid);
    run.moveTo(kMid + 60.0f);
    run.release(kMid + 60.0f);
    run.frames(1);
    const float afterTap = run.offset();
    EXPECT_FALSE(run.player->isMoving);
    run.moveTo(kMid + 200.0f);
    run.frames(3);
    EXPECT_FLOAT_EQ(run.offset(), afterTap);
}

TEST_F(SteeringTest, BoundHoldsAndTheWayBackIsImmediate) {
    const float perPixel = unitsPerPixel();
    ASSERT_GT(perPixel, 0.0f);
    RunScene run;
    run.startRun();
    run.frames(1);
    run.press(kMid);
    run.frames(1);
    run.moveTo(kMid + 0.6f / perPixel);  // well past +0.4
    run.frames(1);
    EXPECT_FLOAT_EQ(run.offset(), 0.4f);
    run.moveTo(kMid + 0.9f / perPixel);  // further out still
    run.frames(2);
    EXPECT_FLOAT_EQ(run.offset(), 0.4f);
    run.moveTo(kMid + 0.8f / perPixel);  // back by 0.1 worth of travel
    run.frames(1);
    EXPECT_NEAR(run.offset(), 0.3f, 0.01f);
    // And the other bound, symmetric.
    run.moveTo(kMid - 1.0f / perPixel);
    run.frames(1);
    EXPECT_FLOAT_EQ(run.offset(), -0.4f);
}

TEST_F(SteeringTest, PressBeforeTheStartDoesNotSteer) {
    RunScene run;
    run.press(kMid);
    run.frames(2);
    run.startRun();
    run.moveTo(kMid + 50.0f);
    run.frames(2);
    EXPECT_FLOAT_EQ(run.offset(), 0.0f);
    EXPECT_FALSE(run.player->isMoving);
    // The next press does steer.
    run.release(kMid + 50.0f);
    run.frames(1);
    run.press(kMid);
    run.frames(1);
    run.moveTo(kMid + 50.0f);
    run.frames(1);
    EXPECT_GT(run.offset(), 0.05f);
}

TEST_F(SteeringTest, ReleaseKeepsTheOffsetAndTheNextPressContinuesFromIt) {
    RunScene run;
    run.startRun();
    run.frames(1);
    run.press(kMid);
    run.frames(1);
    run.moveTo(kMid + 30.0f);
    run.frames(1);
    const float step = run.offset();
    run.release(kMid + 30.0f);
    run.frames(2);
    EXPECT_FLOAT_EQ(run.offset(), step);
    // A press far from the last one: no jump, then the same travel adds the same step.
    run.press(100.0f);
    run.frames(1);
    EXPECT_NEAR(run.offset(), step, 1e-5f);
    run.moveTo(130.0f);
    run.frames(1);
    EXPECT_NEAR(run.offset(), 2.0f * step, 0.01f);
}

TEST_F(SteeringTest, FailedRunIgnoresTheFinger) {
    RunScene run;
    run.startRun();
    run.frames(1);
    run.player->SetFinishSettings();
    run.press(kMid);
    run.frames(1);
    run.moveTo(kMid + 60.0f);
    run.frames(2);
    EXPECT_FLOAT_EQ(run.offset(), 0.0f);
}

}  // namespace
}  // namespace runtest
