// The level flow's content checks: a theme table with a theme short of a colour, or a level bar
// without its five markers, fails at load with the object and the field named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneProblems.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "game/levelflow/LevelFlowRegistration.h"

namespace {

using testsupport::anyMentions;

// The errors of a scene with these objects, over the game's own assets.
std::vector<std::string> problems(const std::string& objects) {
    return testsupport::sceneProblems(
        objects,
        [](eng::ComponentRegistry& registry, eng::Assets& assets) {
            // The scenes built below use Canvas, UiImage and RichText as well as the level flow's
            // own components, so those types have to be registered too.
            eng::registerRenderContent(registry, assets);
            eng::registerUiContent(registry, assets);
            game::registerLevelFlowComponents(registry);
        },
        CUBETRAIL_SOURCE_CONTENT);
}

// Both arguments are pasted in as JSON text, so a caller must pass whole arrays, brackets
// included.
std::string themes(const std::string& backgrounds, const std::string& grounds) {
    return R"({"name":"Theme","components":[{"type":"ThemeController","fields":{"themeBackGroundColors":)" +
           backgrounds + R"(,"themeGroundColors":)" + grounds +
           R"(,"mainGroundMat":"Materials/Track","backGroundMat":"Materials/Sea"}}]})";
}

TEST(LevelFlowContent, AThemeTableShortOfAColourIsAContentError) {
    struct Case {
        const char* backgrounds;
        const char* grounds;
        const char* field;
        const char* says;  // empty: no error
    };
    // The background list sets the number of themes: three backgrounds with two grounds is an
    // error on the grounds, while one background with two grounds passes. Two empty lists are
    // reported on the background field.
    const Case cases[] = {
        {R"(["#111111","#222222","#333333"])", R"(["#111111","#222222"])", "themeGroundColors", "fewer than the 3"},
        {"[]", "[]", "themeBackGroundColors", "at least one theme"},
        {R"(["#111111"])", R"(["#111111","#222222"])", "", ""},
        {R"(["#111111","#222222"])", R"(["#111111","#222222"])", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.backgrounds) + " / " + c.grounds);
        const auto found = problems(themes(c.backgrounds, c.grounds));
        // An empty text means the scene must load without a single error, not merely without this
        // one.
        if (*c.says)
            EXPECT_TRUE(anyMentions(found, std::string("\"") + c.field + "\"", c.says)) << found.size();
        else
            EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found.front());
    }
}

// A Canvas with `markers` markers, each an image with a label below it.
std::string bar(int markers) {
    std::string children, trackers;
    // Names count from 1, and a comma goes before every marker but the first, so zero markers
    // still give two valid empty lists.
    for (int i = 1; i <= markers; ++i) {
        const std::string name = "M" + std::to_string(i), sep = i > 1 ? "," : "";
        children += sep + R"({"name":")" + name +
                    R"(","components":[{"type":"UiImage"}],"children":[{"name":"T","components":[{"type":"RichText"}]}]})";
        // The references are paths from the root object, such as Canvas/M3 for the image and
        // Canvas/M3/T for its label.
        trackers += sep + R"({"imageColor":"Canvas/)" + name + R"(","levelText":"Canvas/)" + name + R"(/T"})";
    }
    return R"({"name":"Canvas","components":[{"type":"Canvas"},{"type":"LevelManager"},{"type":"TopLevelBar",)"
           R"("fields":{"_LevelManager":"Canvas","levelTracker":[)" + trackers + R"(]}}],"children":[)" + children + "]}";
}

TEST(LevelFlowContent, ALevelBarWithoutFiveMarkersIsAContentError) {
    for (const int markers : {4, 6, 0}) {
        SCOPED_TRACE(markers);
        EXPECT_TRUE(anyMentions(problems(bar(markers)), "\"levelTracker\"",
                                "expected 5 markers, one per level of a zone, got " + std::to_string(markers)));
    }
    // The same scene with five markers loads without errors, so the errors above come from the
    // count alone.
    EXPECT_TRUE(problems(bar(5)).empty());
}

TEST(LevelFlowContent, AMarkerNamesItsImageAndItsLabel) {
    std::string withoutLabel = bar(5);
    // M3 is the third marker, and the message counts from zero, hence item 2.
    const std::string label = R"(,"levelText":"Canvas/M3/T")";
    // Only the label reference goes; the bar keeps five markers, so the count check cannot be what
    // fails. If bar() wrote the field differently, find would miss and erase would throw.
    withoutLabel.erase(withoutLabel.find(label), label.size());
    EXPECT_TRUE(anyMentions(problems(withoutLabel), "\"levelTracker\"", "item 2: a marker needs \"levelText\""));
}

}  // namespace
