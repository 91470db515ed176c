// The pointer's frame state: one down frame and one up frame per press, taps, and consumed presses.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/input/Pointer.h"

namespace eng {
namespace {

// What the pointer reported after one frame, so tests can look at a whole run afterwards by frame
// number.
struct FrameState {
    bool down, up, held;
    glm::vec2 position;
};

// Runs frames 0..count-1 of a script, recording what game code sees each frame.
std::vector<FrameState> play(const std::string& text, int count) {
    Engine engine;
    auto& pointer = engine.addSystem(std::make_unique<Pointer>());
    std::istringstream in(text);
    auto script = InputScript::parse(in, "test");
    std::vector<FrameState> seen;
    for (int f = 0; f < count; ++f) {
        // Events are fed before the frame runs, so they belong to frame f. The state is read after
        // the frame and before the next one replaces it.
        script.feed(f, pointer);
        engine.runFrame(1.0f / 60.0f);
        seen.push_back({pointer.down(), pointer.up(), pointer.held(), pointer.position()});
    }
    return seen;
}

TEST(PointerTest, APressGivesOneDownFrameOneUpFrameAndThePositionsBetween) {
    auto seen = play("1 down 10 10\n2 move 20 15\n3 move 30 20\n3 move 35 22\n5 up 40 25\n", 8);
    int downs = 0, ups = 0;
    // Each flag adds 0 or 1, so the sums count the frames in which it was set.
    for (const auto& s : seen) downs += s.down, ups += s.up;
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(seen[1].down);
    EXPECT_TRUE(seen[5].up);
    EXPECT_EQ(seen[2].position, glm::vec2(20, 15));
    EXPECT_EQ(seen[3].position, glm::vec2(35, 22)) << "the last move of the frame";
    // Frame 4 has no event, and the pointer stays where it last was.
    EXPECT_EQ(seen[4].position, glm::vec2(35, 22));
    EXPECT_EQ(seen[5].position, glm::vec2(40, 25));
    // A press is held from its down frame up to the frame before its release, here frames 1 to 4.
    for (int f = 1; f < 5; ++f) EXPECT_TRUE(seen[static_cast<std::size_t>(f)].held) << f;
    EXPECT_FALSE(seen[5].held);
    EXPECT_FALSE(seen[0].held);
}

TEST(PointerTest, ATapIsDownAndUpInOneFrame) {
    auto seen = play("2 tap 5 6\n", 4);
    EXPECT_TRUE(seen[2].down && seen[2].up);
    // The press is already over when the frame's state is read, so a tap counts as down and up but
    // not as held.
    EXPECT_FALSE(seen[2].held);
    EXPECT_FALSE(seen[3].down || seen[3].up);
}

TEST(PointerTest, AConsumedPressIsHiddenFromGameCodeUntilItEnds) {
    Engine engine;
    auto& pointer = engine.addSystem(std::make_unique<Pointer>());
    pointer.press({1, 1});
    engine.runFrame(0.016f);
    ASSERT_TRUE(pointer.down());
    // Consuming takes effect at once, within the same frame, and lasts through the release. The
    // raw queries keep showing the real state.
    pointer.consume();  // the UI took it
    EXPECT_FALSE(pointer.down());
    EXPECT_TRUE(pointer.rawDown());
    engine.runFrame(0.016f);
    EXPECT_FALSE(pointer.held());
    pointer.release({1, 1});
    engine.runFrame(0.016f);
    EXPECT_FALSE(pointer.up());
    EXPECT_TRUE(pointer.rawUp());
    pointer.press({2, 2});
    engine.runFrame(0.016f);
    EXPECT_TRUE(pointer.down()) << "the next press is the game's again";
}

TEST(PointerTest, ScreenPositionFlipsToTheBottomLeftOrigin) {
    Pointer pointer;
    pointer.setRenderHeight(640.0f);
    pointer.move({10.0f, 40.0f});
    Engine engine;
    // No engine runs this pointer, so its frame is begun by hand. The y value is then counted from
    // the other edge, 640 - 40 = 600, and x stays as it is.
    pointer.beginFrame(engine);
    EXPECT_EQ(pointer.screenPosition(), glm::vec2(10.0f, 600.0f));
}

}  // namespace
}  // namespace eng
