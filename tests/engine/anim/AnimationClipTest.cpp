/*
 * Samples animation curves and reads clips from JSON text, with no engine or scene running. One
 * curve with three keys is evaluated under linear, step and smooth interpolation. The other tests
 * pass parsed JSON and a file name to AnimationClip::fromJson, which either returns a clip whose
 * fields are checked or throws a ContentError carrying that name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/content/ContentError.h"

namespace eng {
namespace {

using nlohmann::json;

TEST(AnimationCurveTest, EvaluatesBetweenAndBeyondItsKeys) {
    AnimationCurve curve;
    curve.keys = {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}};
    struct Case {
        AnimationCurve::Interpolation interpolation;
        float time, value;
    };
    using I = AnimationCurve::Interpolation;
    // Before the first key and after the last the curve holds the end value. Step keeps the
    // earlier key's value until the next key's time is reached, so 0.99 gives 0 and 1.0 gives 10.
    // Smooth eases by 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10 is
    // 1.5625, where linear would give 2.5.
    const Case cases[] = {
        {I::Linear, -1.0f, 0.0f}, {I::Linear, 0.25f, 2.5f}, {I::Linear, 1.5f, 5.0f},
        {I::Linear, 9.0f, 0.0f},  {I::Step, 0.99f, 0.0f},   {I::Step, 1.0f, 10.0f},
        {I::Smooth, 0.5f, 5.0f},  {I::Smooth, 0.25f, 1.5625f},
    };
    for (const Case& c : cases) {
        curve.interpolation = c.interpolation;
        EXPECT_NEAR(curve.evaluate(c.time), c.value, 1e-4f) << "at " << c.time;
    }
}

TEST(AnimationClipTest, ReadsCurvesWithPathsAndProperties) {
    auto clip = AnimationClip::fromJson(json::parse(R"({
        "length": 0.5, "loop": true,
        "curves": [
            {"path": "Icon", "property": "localScale.x", "keys": [[0, 1], [0.5, 2]]},
            {"property": "alpha", "interpolation": "step", "keys": [[0, 0], [0.25, 1]]}
        ]})"), "Pop.anim");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->curves.size(), 2u);
    EXPECT_EQ(clip->curves[0].path, "Icon");
    EXPECT_EQ(clip->curves[0].property, AnimProperty::ScaleX);
    // A curve without a "path" gets an empty one.
    EXPECT_EQ(clip->curves[1].path, "");
    EXPECT_EQ(clip->curves[1].property, AnimProperty::ColorA);
    // Looping wraps the time, 0.6 - 0.5 = 0.1; with loop off the same 0.6 is clamped to the
    // length, 0.5.
    EXPECT_NEAR(clip->clipTime(0.6f), 0.1f, 1e-5f);
    clip->loop = false;
    EXPECT_FLOAT_EQ(clip->clipTime(0.6f), 0.5f);
}

TEST(AnimationClipTest, BadClipsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Two keys at the same time are refused as well as falling times, and a key at 2 lies past the
    // end of a clip of length 1. A length of 0 is reported like a missing one.
    const Case cases[] = {
        {R"({"curves": []})", "field \"length\""},
        {R"({"length": 0})", "field \"length\""},
        {R"({"length": 1, "loop": 1})", "field \"loop\""},
        {R"({"length": 1, "curves": [{"property": "colour.r", "keys": [[0, 1]]}]})", "unknown property \"colour.r\""},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": []}]})", "curve 0: field \"keys\""},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0, 1], [0, 2]]}]})", "times must increase"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[2, 1]]}]})", "outside the clip"},
        {R"({"length": 1, "curves": [{"property": "alpha", "keys": [[0, "a"]]}]})", "item 0"},
        {R"({"length": 1, "curves": [{"property": "alpha", "interpolation": "cubic", "keys": [[0, 1]]}]})", "interpolation"},
    };
    for (const Case& c : cases) {
        try {
            AnimationClip::fromJson(json::parse(c.text), "Resources/Anim/Bad.anim");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Resources/Anim/Bad.anim"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace eng
