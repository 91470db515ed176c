/*
 * Checks how a player lands in a test cohort, from the settings text to the draw. Parsing yields a
 * share and a list of test names; runningGroups puts "Control 1" ahead of them, and drawCohort
 * gives the groups, in that order, one slice each of the range 0 to 1, as wide as the share. A
 * separate check of the launch decides whether it may draw at all. Settings that cannot be read
 * give no tests, a zero share and a line to the report callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/services/CohortAssignment.h"

namespace {

TEST(CohortDraw, QuarterShareWithTwoTests) {
    const game::CohortSettings settings{0.25, {"NewParticles", "ShorterLevel"}};
    const auto groups = settings.runningGroups();
    // With a share of 0.25, "Control 1" takes r below 0.25, "NewParticles" from there to below 0.5
    // and "ShorterLevel" to below 0.75; the rest get no cohort. These bounds are exact in binary,
    // so the edge rows need no tolerance.
    const struct {
        double r;
        std::optional<std::string> cohort;
    } cases[] = {
        {0.1, "Control 1"}, {0.3, "NewParticles"}, {0.6, "ShorterLevel"}, {0.8, std::nullopt},
        {0.0, "Control 1"}, {0.25, "NewParticles"}, {0.75, std::nullopt},  // r < p (i + 1) is strict
    };
    for (const auto& c : cases) EXPECT_EQ(game::drawCohort(groups, settings.share, c.r), c.cohort) << c.r;
}

TEST(CohortDraw, OnlyFirstLaunchInUsOnDrawingPlatform) {
    // The rows that do not draw each change one condition of the first; the country must match in
    // lower case.
    const struct {
        bool firstLaunch;
        const char* country;
        bool platform;
        bool draws;
    } cases[] = {
        {true, "us", true, true},  {false, "us", true, false}, {true, "gb", true, false},
        {true, "", true, false},   {true, "US", true, false},  {true, "us", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::mayDrawCohort({c.firstLaunch, c.country, c.platform}), c.draws)
            << c.firstLaunch << " " << c.country << " " << c.platform;
    }
}

TEST(CohortSettingsFile, BadInputGivesNoTestsAndAReport) {
    // Read as every content file is: a repeated key, a number past a double, nesting too deep.
    const std::string deep = R"({"share":0.1,"tests":["A"],"x":)" + std::string(200, '[') + std::string(200, ']') + "}";
    // Several of these hold a valid share or a valid list beside the fault. The whole text must be
    // refused, so neither half may survive.
    const std::string bad[] = {"", "not json", "[]", R"({"tests":["A"]})", R"({"share":"x","tests":["A"]})",
                               R"({"share":0.1,"tests":"A"})", R"({"share":0.1,"tests":["A"],"tests":["B"]})",
                               R"({"share":1e309,"tests":["A"]})", deep};
    for (const std::string& text : bad) {
        std::vector<std::string> lines;
        const auto settings = game::parseCohortSettings(text, [&](std::string_view l) { lines.emplace_back(l); });
        EXPECT_TRUE(settings.tests.empty()) << text;
        EXPECT_EQ(settings.share, 0.0) << text;
        EXPECT_FALSE(lines.empty()) << text;
    }
    std::vector<std::string> lines;
    const auto missing = game::loadCohortSettings("/nonexistent/cohorts.json", [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_TRUE(missing.tests.empty());
    EXPECT_EQ(lines.size(), 1u);
}

TEST(CohortSettingsFile, SkipsBadEntriesAndClampsShare) {
    const auto settings = game::parseCohortSettings(
        R"({"share": 7, "tests": ["A", 3, "", "A", "Control 1", "B"]})", [](std::string_view) {});
    EXPECT_EQ(settings.share, 1.0);
    // The number, the empty name and the second "A" are dropped and the order is kept. "Control 1"
    // goes too, since runningGroups adds it and would otherwise list it twice.
    EXPECT_EQ(settings.tests, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(settings.runningGroups(), (std::vector<std::string>{"Control 1", "A", "B"}));
}

TEST(CohortSettingsFile, ShippedContentRunsEveryCohortOfTheGame) {
    std::vector<std::string> lines;
    const auto settings = game::loadCohortSettings(std::string(CUBETRAIL_SOURCE_CONTENT) + "/services/cohorts.json",
                                                   [&](std::string_view l) { lines.emplace_back(l); });
    EXPECT_TRUE(lines.empty());
    const std::vector<std::string> expected = {"NewParticles", "CubeDropHaptic", "SuperCube",      "SpecialPower",
                                               "CubeSpeed",    "UpperRoad",      "Camera",         "CameraHeightUp",
                                               "ShorterLevel", "SpecialBalloon", "KeepItOrlose"};
    // Both lists are sorted because the order of the tests in the content file is free.
    auto sorted = settings.tests;
    auto want = expected;
    std::sort(sorted.begin(), sorted.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sorted, want);
    EXPECT_EQ(settings.runningGroups().front(), "Control 1");
    EXPECT_NEAR(settings.share, 0.08, 0.01);
    // Eleven tests and the control group make twelve slices: 0.08 each fills 0.96 of the range,
    // while 0.09, which the check above would still accept, would need 1.08 and cut the last group
    // short.
    EXPECT_LE(settings.share * static_cast<double>(settings.runningGroups().size()), 1.0);
}

}  // namespace
