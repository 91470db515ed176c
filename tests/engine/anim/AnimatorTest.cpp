/*
 * Runs animator state machines and single-clip players inside a real Engine, stepping frames of
 * fixed length and reading back state names and object positions. Clips come from moveClip, whose
 * straight ramp in x turns a position into a reading of the clip's time. Scene builders create the
 * objects and components during loadSceneNow; after that the tests set parameters or change the
 * tree, call runFrame and check the result. A frame first looks for a transition, then advances
 * the state's time, and the expected values below depend on that order.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"

namespace eng {
namespace {

using nlohmann::json;

// Frame length in seconds. With a one-second clip from moveClip, x grows by 1 a frame, so x = 3
// means three frames played.
constexpr float kDt = 0.1f;

// Makes a new clip with one curve, x from 0 to 10 over `length`. An empty path drives the object
// that holds the component; otherwise the path is followed down from that object. The clip is
// returned non-const so that a test can add curves before it is used.
std::shared_ptr<AnimationClip> moveClip(float length, bool loop, const std::string& path = "") {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    AnimationCurve x;
    x.path = path;
    x.property = AnimProperty::PositionX;
    x.keys = {{0.0f, 0.0f}, {length, 10.0f}};
    clip->curves.push_back(x);
    return clip;
}

// Closed <-> Open on the trigger "isOpen"; any state -> Dance while "dance" is true, back to
// Closed when it is false; Pop -> Closed once it has played through.
std::shared_ptr<AnimatorController> panelController() {
    std::map<std::string, std::shared_ptr<AnimationClip>> clips = {
        {"Anim/Closed", moveClip(1.0f, true)}, {"Anim/Open", moveClip(0.5f, false)},
        {"Anim/Dance", moveClip(2.0f, true)},  {"Anim/Pop", moveClip(0.25f, false)}};
    // Stands in for the asset loader. The map is captured by value, so the function does not
    // depend on this call's locals, and an unknown path yields null rather than an entry made by
    // operator[].
    auto source = [clips](const std::string& path) -> std::shared_ptr<const AnimationClip> {
        auto it = clips.find(path);
        return it == clips.end() ? nullptr : it->second;
    };
    // "Open" is listed before "Closed", so starting in "Closed" shows that defaultState is
    // honoured and not just the first state taken.
    return AnimatorController::fromJson(json::parse(R"({
        "parameters": {"isOpen": "trigger", "dance": "bool"},
        "defaultState": "Closed",
        "states": [
            {"name": "Open", "clip": "Anim/Open"},
            {"name": "Closed", "clip": "Anim/Closed"},
            {"name": "Dance", "clip": "Anim/Dance", "speed": 2},
            {"name": "Pop", "clip": "Anim/Pop"}
        ],
        "transitions": [
            {"from": "Closed", "to": "Open", "trigger": "isOpen"},
            {"from": "Open", "to": "Closed", "trigger": "isOpen"},
            {"from": "any", "to": "Dance", "bools": {"dance": true}},
            {"from": "Dance", "to": "Closed", "bools": {"dance": false}},
            {"from": "Pop", "to": "Closed", "exitTime": 1.0}
        ]})"), "Panel.controller", source);
}

// Holds an engine with one "Panel" object driven by the panel controller. The constructor body
// runs after the null initialisers of `panel` and `animator`, so the pointers stored by the
// builder during loadSceneNow are kept.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        engine.setSceneBuilder([this](Scene& s) {
            panel = s.spawn("Panel");
            animator = panel->addComponent<Animator>();
            animator->controller = panelController();
        });
        engine.loadSceneNow("Anim");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kDt);
    }
    Engine engine;
    SceneObject* panel = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
    // The default state can be read before any frame has run.
    EXPECT_EQ(animator->currentStateName(), "Closed");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Closed");
}

TEST_F(AnimatorTest, ATriggerFiresOneTransition) {
    frames(1);
    animator->setTrigger("isOpen");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Open");
    // Open -> Closed also waits on "isOpen": the trigger was used up, so it stays open.
    frames(5);
    EXPECT_EQ(animator->currentStateName(), "Open");
    animator->setTrigger("isOpen");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Closed");

    // A trigger no transition can take yet waits for one.
    animator->play("Pop");
    animator->setTrigger("isOpen");
    // Pop lasts 0.25 s. Three frames bring it to 0.3 s, the fourth sees that it has ended and goes
    // to Closed, and the trigger set during Pop is still there for Closed to use by the fifth. Had
    // the trigger been dropped when Pop could not take it, the state would stay Closed.
    frames(5);  // Pop plays through, back to Closed, which then takes the waiting trigger
    EXPECT_EQ(animator->currentStateName(), "Open");
}

TEST_F(AnimatorTest, ABooleanHeldTrueKeepsItsState) {
    animator->setBool("dance", true);
    frames(1);
    ASSERT_EQ(animator->currentStateName(), "Dance");
    frames(3);
    EXPECT_EQ(animator->currentStateName(), "Dance");
    // The frame that enters Dance also advances it, so four frames give 0.4 s, or 0.8 s of clip
    // time at speed 2, and 0.8 / 2 = 0.4. If the "any" transition entered Dance again each frame,
    // the value would stay at 0.1.
    EXPECT_NEAR(animator->currentNormalizedTime(), 0.4f, 1e-4f) << "never restarted";
    EXPECT_TRUE(animator->getBool("dance"));
    animator->setBool("dance", false);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Closed");
}

// Three frames of Open reach 0.3 / 0.5 = 0.6. Playing it again with a start time of 0 resets the
// time at once, before the next frame, and that frame then gives 0.2, or x = 2.
TEST_F(AnimatorTest, PlayFromTheStartRestartsAPlayingState) {
    animator->play("Open");
    frames(3);
    float before = animator->currentNormalizedTime();
    animator->play("Open", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->currentNormalizedTime(), 0.0f);
    frames(1);
    EXPECT_LT(animator->currentNormalizedTime(), before);
    EXPECT_NEAR(panel->transform().localPosition().x, 2.0f, 1e-3f) << "the clip started over";
    EXPECT_EQ(animator->currentStateName(), "Open");
    // An unknown state name is ignored: no exception, and the current state stays.
    animator->play("NoSuchState");
    EXPECT_EQ(animator->currentStateName(), "Open");
}

TEST_F(AnimatorTest, StateLengthIsTheClipLengthAtTheStatesSpeed) {
    animator->play("Open");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    animator->play("Closed");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 1.0f);
    animator->play("Dance");  // a 2 s clip at speed 2
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 1.0f);
}

// Transitions are tested before the time moves on. At the start of the third frame Pop is at 0.2 s
// of 0.25 and stays; that frame takes it to 0.3 s, and the fourth finds it past exitTime 1.0.
TEST_F(AnimatorTest, ExitTimeLeavesAStateOnceItHasPlayedThrough) {
    animator->play("Pop");
    frames(3);
    EXPECT_EQ(animator->currentStateName(), "Pop");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Closed");
}

TEST_F(AnimatorTest, AppliesTheClipAndStandsStillWhileDisabled) {
    animator->play("Closed");  // x from 0 to 10 over 1 s, looping
    frames(3);
    EXPECT_NEAR(panel->transform().localPosition().x, 3.0f, 1e-3f);
    // Disabled frames add no time. The three skipped here leave x at 3, and the first frame after
    // enabling gives 4, not 7.
    animator->setEnabled(false);
    frames(3);
    EXPECT_NEAR(panel->transform().localPosition().x, 3.0f, 1e-3f);
    animator->setEnabled(true);
    frames(1);
    EXPECT_NEAR(panel->transform().localPosition().x, 4.0f, 1e-3f);
    // Twelve enabled frames in all make 1.2 s, which wraps to 0.2 s in the looping one-second
    // clip.
    frames(8);
    EXPECT_NEAR(panel->transform().localPosition().x, 2.0f, 1e-3f) << "wrapped round";
}

// With cullWhenUnseen set, state changes and time run on in undrawn frames while the transform is
// left alone. The draw flag has to be set before the runFrame call it applies to.
TEST_F(AnimatorTest, CulledItKeepsItsStatesAndWritesAPoseOnlyInDrawnFrames) {
    animator->cullWhenUnseen = true;
    animator->play("Closed");  // x from 0 to 10 over 1 s, looping
    frames(2);
    animator->setTrigger("isOpen");
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "Open");
    // Three frames have passed and the state has changed, yet x is still 0 because none of them
    // was drawn.
    EXPECT_NEAR(panel->transform().localPosition().x, 0.0f, 1e-3f);
    frames(1);
    engine.setDrawsThisFrame(true);
    // The transition frame counts towards Open's time, so this is its third frame: 0.3 / 0.5 * 10
    // = 6.
    frames(1);  // Open (0.5 s, x to 10) is 0.3 s in
    EXPECT_NEAR(panel->transform().localPosition().x, 6.0f, 1e-3f);
    engine.setDrawsThisFrame(false);
    // These take Open to its end at 0.5 s, where x would be 10; the old pose stays because neither
    // frame is drawn.
    frames(2);
    EXPECT_NEAR(panel->transform().localPosition().x, 6.0f, 1e-3f) << "not drawn since";
}

TEST(AnimatorControllerTest, BadControllersNameTheFileAndWhatIsWrong) {
    // Finds no clip at all, which matters just to the case that names one; the other states have
    // no "clip" and load without it.
    auto none = [](const std::string&) -> std::shared_ptr<const AnimationClip> { return nullptr; };
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The transition to "C" carries an exitTime so that it has a condition and fails on the
    // missing state alone. A trigger and a bool are separate kinds of parameter: "t" declared as a
    // trigger cannot be used under "bools". A transition with no trigger, bools or exitTime is
    // refused.
    const Case cases[] = {
        {R"({"parameters": {}})", "field \"states\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "named twice"},
        {R"({"states": [{"name": "A", "clip": "Anim/Gone"}]})", "no animation clip \"Anim/Gone\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})", "no state \"C\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "t"}]})", "no trigger parameter \"t\""},
        {R"({"parameters": {"t": "trigger"}, "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "bools": {"t": true}}]})", "no bool parameter \"t\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "needs a trigger"},
        {R"({"parameters": {"t": "float"}, "states": [{"name": "A"}]})", "parameter \"t\""},
    };
    for (const Case& c : cases) {
        // Just ContentError is caught. Any other exception type leaves the test body, which fails
        // the test and skips the remaining cases.
        try {
            AnimatorController::fromJson(json::parse(c.text), "Resources/Anim/Bad.controller", none);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Bad.controller"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

// A scene of one object, "Holder", playing `clip`; `before` adds to it first.
struct ClipScene {
    // The builder runs inside loadSceneNow, so `holder` and `player` are set when the constructor
    // returns. It captures `this`, so the object must stay where it was built. `before` is called
    // ahead of play() so that children named by the clip exist when playback starts, and it may be
    // left empty.
    explicit ClipScene(std::shared_ptr<AnimationClip> clip, bool cullWhenUnseen = false,
                       std::function<void(Scene&, SceneObject& holder)> before = {}) {
        engine.setSceneBuilder([this, clip, cullWhenUnseen, before](Scene& s) {
            holder = s.spawn("Holder");
            if (before) before(s, *holder);
            player = holder->addComponent<ClipPlayer>();
            player->clip = clip;
            player->cullWhenUnseen = cullWhenUnseen;
            player->play();
        });
        engine.loadSceneNow("Clip");
    }
    Engine engine;
    SceneObject* holder = nullptr;
    ClipPlayer* player = nullptr;
};

TEST(ClipPlayerTest, PlaysOnEnableDrivesChildrenAndColoursAndStopsAtTheEnd) {
    Engine engine;
    SceneObject* holder = nullptr;
    SceneObject* picture = nullptr;
    engine.setSceneBuilder([&](Scene& s) {
        holder = s.createObject("NailObject3");
        // The holder is inactive while it is built, so finishing it does not start the player; the
        // setActive(true) further down does.
        holder->setActive(false);
        picture = s.createObject("Picture3", holder);
        picture->addComponent<UiImage>();
        auto clip = moveClip(0.4f, false, "Picture3");
        AnimationCurve fade;
        fade.path = "Picture3";
        fade.property = AnimProperty::ColorA;
        fade.keys = {{0.0f, 0.0f}, {0.4f, 1.0f}};
        clip->curves.push_back(fade);
        holder->addComponent<ClipPlayer>()->clip = clip;
        s.finishBuilding(*holder);
    });
    engine.loadSceneNow("Shop");
    auto* player = holder->getComponent<ClipPlayer>();
    EXPECT_FALSE(player->isPlaying());

    holder->setActive(true);
    EXPECT_TRUE(player->isPlaying());
    // No frame has run yet, so this alpha shows that starting writes the pose at time 0 straight
    // away. Without it the picture could be seen for a frame with its old colour.
    EXPECT_FLOAT_EQ(picture->getComponent<UiImage>()->color.a, 0.0f);
    for (int i = 0; i < 2; ++i) engine.runFrame(0.1f);
    EXPECT_NEAR(picture->transform().localPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(picture->getComponent<UiImage>()->color.a, 0.5f, 1e-3f);
    // This makes 0.7 s for a 0.4 s clip. The player stops, and the object is left on the last key,
    // x = 10, not at an overshot or reset value.
    for (int i = 0; i < 5; ++i) engine.runFrame(0.1f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(picture->transform().localPosition().x, 10.0f, 1e-3f);

    // Playing after the end starts from the beginning and again writes the first pose without
    // waiting for a frame.
    player->play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(picture->transform().localPosition().x, 0.0f, 1e-3f);
}


// The player keeps its targets between frames; each case changes the tree below it mid-run.
TEST(ClipPlayerTest, FindsItsTargetAgainWhenTheTreeBelowItChanges) {
    struct Case {
        const char* label;
        // Changes the tree; returns the object the clip should drive from now on (or none).
        std::function<SceneObject*(Scene&, SceneObject& holder, SceneObject& picture)> change;
        // When false, the first target must stay at x = 2, the value written before the change.
        bool oldOneStill;  // whether the first target still follows the clip
    };
    const Case cases[] = {
        {"untouched", [](Scene&, SceneObject&, SceneObject& p) { return &p; }, true},
        {"destroyed and made again",
         [](Scene& s, SceneObject& holder, SceneObject& p) {
             // The new object takes the same name under the same parent, so a player that held on
             // to its earlier lookup would miss it.
             s.destroy(&p);
             return s.spawn("Picture", &holder);
         },
         false},
        {"moved out from under the player",
         [](Scene&, SceneObject&, SceneObject& p) {
             p.transform().setParent(nullptr);
             return static_cast<SceneObject*>(nullptr);
         },
         false},
        {"renamed, and another takes the name",
         [](Scene& s, SceneObject& holder, SceneObject& p) {
             p.setName("Old");
             return s.spawn("Picture", &holder);
         },
         false},
        {"moved down a level, to a place the path does not name",
         [](Scene& s, SceneObject& holder, SceneObject& p) {
             // The object is still below the holder, but its path is now "Frame/Picture", and
             // "Picture" matches direct children, not deeper ones.
             p.transform().setParent(&s.spawn("Frame", &holder)->transform());
             return static_cast<SceneObject*>(nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject* picture = nullptr;
        ClipScene clip(moveClip(1.0f, true, "Picture"), false,
                       [&](Scene& s, SceneObject& holder) { picture = s.spawn("Picture", &holder); });
        Engine& engine = clip.engine;
        SceneObject* holder = clip.holder;
        for (int i = 0; i < 2; ++i) engine.runFrame(0.1f);
        ASSERT_NEAR(picture->transform().localPosition().x, 2.0f, 1e-3f);

        // A Ref tells whether its object still exists. `picture` is a plain pointer and may dangle
        // once `change` has destroyed the object, so it is not used after that.
        Ref<SceneObject> first(picture);
        SceneObject* next = c.change(*engine.activeScene(), *holder, *picture);
        for (int i = 0; i < 3; ++i) engine.runFrame(0.1f);
        if (next) {
            // The clip's time is not restarted by finding a new target: two frames before the
            // change and three after give 0.5 s, so x = 5.
            EXPECT_NEAR(next->transform().localPosition().x, 5.0f, 1e-3f);
        }
        if (first) {
            EXPECT_NEAR(first->transform().localPosition().x, c.oldOneStill ? 5.0f : 2.0f, 1e-3f);
        }
    }
}

// A path that names nothing yet is looked for again, so a target made later is driven.
TEST(ClipPlayerTest, DrivesATargetMadeAfterItStarted) {
    ClipScene clip(moveClip(1.0f, true, "Later/Picture"));
    Engine& engine = clip.engine;
    engine.runFrame(0.1f);
    Scene& scene = *engine.activeScene();
    // The inner spawn runs first, making "Later" under the holder and then "Picture" under that,
    // which completes the two-level path.
    SceneObject* picture = scene.spawn("Picture", scene.spawn("Later", clip.holder));
    engine.runFrame(0.1f);
    // The first frame counted although there was nothing to drive, so x is 2 and not 1.
    EXPECT_NEAR(picture->transform().localPosition().x, 2.0f, 1e-3f);
}

// A clip that only shows is left still in frames that are not drawn, its time running on.
TEST(ClipPlayerTest, ClipCulledWhenUnseenMovesOnlyInDrawnFrames) {
    struct Case {
        const char* label;
        float length;
        bool loop;
        int drawn;  // the one frame drawn; -1: none
        float x;    // after five frames of 0.1 s
        bool playing;
    };
    // Time passes in undrawn frames too: a single draw at index 2, the third frame, shows 0.3 s,
    // so x = 3. A clip that ends undrawn still writes its last pose, x = 10, because a stopped
    // player would have no later frame in which to do it.
    const Case cases[] = {
        {"never drawn", 1.0f, true, -1, 0.0f, true},
        {"drawn once, then not", 1.0f, true, 2, 3.0f, true},
        {"drawn in the last frame", 1.0f, true, 4, 5.0f, true},
        {"ends undrawn at its last frame", 0.3f, false, -1, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClipScene clip(moveClip(c.length, c.loop), true);
        for (int i = 0; i < 5; ++i) {
            // Set anew for each frame; -1 equals no index, so nothing is drawn in those cases.
            clip.engine.setDrawsThisFrame(i == c.drawn);
            clip.engine.runFrame(0.1f);
        }
        EXPECT_NEAR(clip.holder->transform().localPosition().x, c.x, 1e-3f);
        EXPECT_EQ(clip.player->isPlaying(), c.playing);
    }
}

}  // namespace
}  // namespace eng
