// The feedback sounds of the game's content, each its own clip at its event, heard only with
// sound on: a balloon's pop at its reveal, a skin's charge and the end of its draw in the shop,
// the offline earnings collected, a failed run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/LocalTime.h"
#include "game/hud/UIController.h"
#include "game/levelflow/FlowFixture.h"

namespace {

using flowtest::FlowRun;

struct Case {
    const char* label;
    const char* scene;
    long long frames;
    std::function<void(FlowRun&)> prepare;
    std::vector<std::string> clips;  // the feedback clips heard, in order
};

std::vector<std::string> feedbackClips(const FlowRun& run) {
    static const std::vector<std::string> kFeedback = {"Sounds/BalloonPop", "Sounds/Purchase", "Sounds/DrawEnd",
                                                       "Sounds/Collect", "Sounds/Fail"};
    std::vector<std::string> heard;
    for (const auto& sound : run.trace("sound")) {
        const std::string clip = sound["clip"];
        for (const std::string& feedback : kFeedback)
            if (clip == feedback) heard.push_back(clip);
    }
    return heard;
}

TEST(FeedbackSound, EachEventHasItsOwnClipOnlyWithSoundOn) {
    const Case cases[] = {
        {"a balloon revealed", "GiftScene", 140, [](FlowRun& run) { run.input("10 click BaloonObject0"); },
         {"Sounds/BalloonPop"}},
        {"a skin bought and drawn", "ShopScene", 480,
         [](FlowRun& run) {
             run.saved("Gem", 3000);
             run.input("10 click ButtonUnlock");
         },
         {"Sounds/Purchase", "Sounds/DrawEnd"}},
        {"the offline earnings collected", "HLevel3", 30,
         [](FlowRun& run) {
             run.now("2027-01-01T15:00:00");
             const auto away = eng::ticksFromDateTime(*eng::parseDateTime("2027-01-01T10:00:00"));
             run.savedString("LastShutdownTime", std::to_string(away));
             run.saved("TimeToCheck", 1);
             run.input("20 click collectButton");
         },
         {"Sounds/Collect"}},
        {"a failed run", "HLevel3", 30,
         [](FlowRun& run) {
             run.everyFrame([](eng::Engine& engine, long long frame) {
                 if (frame == 10) engine.activeScene()->find("Canvas")->getComponent<game::UIController>()->SetActivePanelFail();
             });
         },
         {"Sounds/Fail"}},
    };
    for (const Case& c : cases) {
        for (int audio : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.label << ", Audio " << audio);
            FlowRun run(c.scene, c.frames);
            run.saved("Audio", audio);
            c.prepare(run);
            run.run();
            EXPECT_EQ(feedbackClips(run), audio == 1 ? c.clips : std::vector<std::string>{});
        }
    }
}

}  // namespace
