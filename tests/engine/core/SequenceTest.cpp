/*
 * Checks coroutine sequences that a component starts and the engine resumes once their wait is
 * over: after a time, at the next frame, on a condition or at the end of another sequence. Waiter
 * holds the sequences and appends to its marks as they resume, mostly the current frame number,
 * and the tests run frames and compare the marks. When a sequence starts matters: frame numbers
 * begin at 0, and a wait begun before frame 0 has run ends in frame 1 at the earliest.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Waiter : Component {
    std::vector<long long> marks;
    bool flag = false;

    Sequence seconds(float s) {
        co_await waitSeconds(s);
        marks.push_back(engine().time().frameCount);
    }
    Sequence frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            marks.push_back(engine().time().frameCount);
        }
    }
    Sequence until() {
        // The condition reads the flag through the component each time it is tested, so a test can
        // end the wait by setting the flag between frames.
        co_await waitUntil([this] { return flag; });
        marks.push_back(engine().time().frameCount);
    }
    Sequence destroySelfThenWait() {
        co_await nextFrame();
        scene().destroy(&object());
        marks.push_back(1);  // the sequence runs on to its next wait, then is freed
        co_await nextFrame();
        marks.push_back(2);
    }
    Sequence outer() {
        SequenceHandle inner = startSequence(frames(3));
        co_await waitFor(inner);
        // The negative frame number tells the outer sequence's mark from the three the inner one
        // leaves in the same list.
        marks.push_back(-engine().time().frameCount);
    }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs during loadSceneNow(), so waiter is set before the test body starts.
        engine.setSceneBuilder([this](Scene& s) { waiter = s.spawn("W")->addComponent<Waiter>(); });
        engine.loadSceneNow("S");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kDt);
    }
    Engine engine;
    Waiter* waiter = nullptr;
};

TEST_F(SequenceTest, HalfASecondAtSixtyFramesResumesAtFrameThirty) {
    engine.runFrame(kDt);  // frame 0 ends; the wait starts at the same game time as a start() would
    waiter->startSequence(waiter->seconds(0.5f));
    frames(40);
    ASSERT_EQ(waiter->marks.size(), 1u);
    // Half a second at 60 frames a second is 30 frames. One frame either way is allowed for
    // rounding in the summed frame times.
    EXPECT_NEAR(static_cast<double>(waiter->marks[0]), 30.0, 1.0);
}

TEST_F(SequenceTest, FrameWaitsResumeOncePerLaterFrame) {
    engine.runFrame(kDt);
    waiter->startSequence(waiter->frames(3));
    frames(5);
    // The sequence was started after frame 0, so its waits end in frames 1, 2 and 3. The last two
    // of the five frames add nothing.
    EXPECT_EQ(waiter->marks, (std::vector<long long>{1, 2, 3}));
}

TEST_F(SequenceTest, ConditionAndNestedWaits) {
    waiter->startSequence(waiter->until());
    frames(3);
    EXPECT_TRUE(waiter->marks.empty());
    waiter->flag = true;
    frames(1);
    EXPECT_EQ(waiter->marks.size(), 1u);

    waiter->marks.clear();
    waiter->startSequence(waiter->outer());
    frames(6);
    // Three marks come from the inner sequence and one from the outer. That the last is negative
    // shows the outer one waited for the inner to finish.
    ASSERT_EQ(waiter->marks.size(), 4u);
    EXPECT_LT(waiter->marks.back(), 0);
}

TEST_F(SequenceTest, SeveralRunAtOnceAndStopIndividually) {
    SequenceHandle a = waiter->startSequence(waiter->frames(10));
    SequenceHandle b = waiter->startSequence(waiter->frames(2));
    // These are frames 0 and 1. Both sequences were started before frame 0, so each resumes once,
    // in frame 1.
    frames(2);
    EXPECT_EQ(waiter->marks.size(), 2u);  // one from each
    waiter->stopSequence(a);
    EXPECT_FALSE(a.running());
    frames(4);
    EXPECT_EQ(waiter->marks.size(), 3u);  // b's second
    EXPECT_FALSE(b.running());
}

TEST_F(SequenceTest, ASequenceMayDestroyItsOwnObject) {
    waiter->startSequence(waiter->destroySelfThenWait());
    engine.runFrame(kDt);  // frame 0: the wait is not over yet
    engine.runFrame(kDt);  // frame 1: destroys its object, runs on to the next wait
    frames(3);
    EXPECT_EQ(engine.activeScene()->find("W"), nullptr);
}

TEST_F(SequenceTest, EndedByDeactivationAndByDestruction) {
    SequenceHandle h = waiter->startSequence(waiter->frames(100));
    frames(3);
    const std::size_t before = waiter->marks.size();
    // The three frames are 0, 1 and 2, and the sequence resumes in the last two.
    EXPECT_EQ(before, 2u);
    waiter->object().setActive(false);
    EXPECT_FALSE(h.running());
    // Activating the object again does not revive the sequence, which ended when the object was
    // switched off.
    waiter->object().setActive(true);
    frames(2);
    EXPECT_EQ(waiter->marks.size(), before);

    // This wait would end after about three frames, well within the ten that run after its owner
    // is destroyed.
    waiter->startSequence(waiter->seconds(0.05f));
    engine.activeScene()->destroy(&waiter->object());
    frames(10);  // the coroutine frame is gone with its owner; nothing touches freed memory
    SUCCEED();
}

}  // namespace
}  // namespace eng
