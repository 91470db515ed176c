/*
 * Checks that a vibration request reaches both outputs of the engine it was made on: the rumble
 * installed there and the engine's trace file. Most tests build an engine tracing to a scratch
 * directory, install a backend, call vibrate, then read the trace back from disk and compare it
 * with what the test expects. Install has to come before vibrate, because an engine with no
 * backend leaves the pulse out of the trace too. The last test runs frames instead, to pin when
 * the warm-up happens.
 */
#include <gtest/gtest.h>

#include "support/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Vibration.h"

namespace eng {
namespace {

class RecordingRumble : public Rumble {
public:
    explicit RecordingRumble(std::vector<int>& pulses, int* warmUps = nullptr) : pulses_(pulses), warmUps_(warmUps) {}
    void pulse(int milliseconds) override { pulses_.push_back(milliseconds); }
    void warmUp() override {
        if (warmUps_) ++*warmUps_;
    }

private:
    // Refers to the test's own vector, so the pulses stay readable after the rumble has been moved
    // into install, or replaced by another.
    std::vector<int>& pulses_;
    // Null when a test does not count warm-ups; warmUp then does nothing.
    int* warmUps_;
};

// An engine tracing to a scratch file; pulses() reads back the "ms" of every vibrate event.
class TracedEngine {
public:
    TracedEngine() { engine.trace().open((dir_.path() / "trace.jsonl").string()); }
    std::vector<int> pulses() const {
        std::vector<int> ms;
        std::ifstream in(dir_.path() / "trace.jsonl");
        // The engine still has the trace open here, so the tests rely on an event being readable
        // once vibrate has returned.
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j.at("ev") == "vibrate") ms.push_back(j.at("ms").get<int>());
        }
        return ms;
    }
    testsupport::ScratchDir dir_;  // before the engine: its trace file goes last
    Engine engine;
};

TEST(VibrationTest, PulsesReachTheTraceAndTheRumbleOfTheirEngine) {
    TracedEngine traced;
    std::vector<int> shaken;
    Vibration::install(traced.engine, std::make_unique<RecordingRumble>(shaken));
    Vibration::vibrate(traced.engine, 25);
    Vibration::vibrate(traced.engine, 0);   // no pulse at all
    Vibration::vibrate(traced.engine, -5);
    Vibration::vibrate(traced.engine, 40);
    EXPECT_EQ(traced.pulses(), (std::vector<int>{25, 40}));
    EXPECT_EQ(shaken, (std::vector<int>{25, 40}));
}

TEST(VibrationTest, AnEngineWithoutABackendIgnoresAPulse) {
    TracedEngine traced;
    Vibration::vibrate(traced.engine, 25);
    EXPECT_TRUE(traced.pulses().empty());
}

TEST(VibrationTest, ATraceOnlyBackendStillTraces) {
    TracedEngine traced;
    // A null rumble still counts as a backend: the pulse is traced, unlike in the test above where
    // nothing was installed.
    Vibration::install(traced.engine, nullptr);
    Vibration::vibrate(traced.engine, 25);
    EXPECT_EQ(traced.pulses(), std::vector<int>{25});
}

TEST(VibrationTest, InstallingAgainReplacesTheRumbleAndEachEngineKeepsItsOwn) {
    std::vector<int> first, second, other;
    // Held by pointer so that this engine can be destroyed halfway through while b lives on.
    auto a = std::make_unique<TracedEngine>();
    TracedEngine b;
    Vibration::install(a->engine, std::make_unique<RecordingRumble>(first));
    Vibration::install(a->engine, std::make_unique<RecordingRumble>(second));
    Vibration::install(b.engine, std::make_unique<RecordingRumble>(other));
    Vibration::vibrate(a->engine, 10);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{10});

    Vibration::vibrate(b.engine, 20);
    EXPECT_EQ(a->pulses(), std::vector<int>{10});
    EXPECT_EQ(b.pulses(), std::vector<int>{20});

    // One engine going away leaves the other's backend as it was.
    a.reset();
    Vibration::vibrate(b.engine, 30);
    EXPECT_EQ(b.pulses(), (std::vector<int>{20, 30}));
    EXPECT_EQ(other, (std::vector<int>{20, 30}));
}

TEST(VibrationTest, ControllerRumbleWithoutAControllerShakesNothingQuietly) {
    TracedEngine traced;
    Vibration::install(traced.engine, Vibration::controllerRumble());
    Vibration::vibrate(traced.engine, 25);
    Vibration::vibrate(traced.engine, 25);
    EXPECT_EQ(traced.pulses(), (std::vector<int>{25, 25}));
}

// The rumble's slow set-up waits until the first picture is out, and happens once.
TEST(VibrationTest, TheRumbleWarmsUpOnceOnTheSecondFrame) {
    TracedEngine traced;
    std::vector<int> shaken;
    int warmUps = 0;
    Vibration::install(traced.engine, std::make_unique<RecordingRumble>(shaken, &warmUps));
    traced.engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(warmUps, 0);
    traced.engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(warmUps, 1);
    for (int i = 0; i < 5; ++i) traced.engine.runFrame(1.0f / 60.0f);
    EXPECT_EQ(warmUps, 1);
}

}  // namespace
}  // namespace eng
