// The HUD's content checks: a per-skin table must name every skin, at load time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneProblems.h"

#include "game/hud/HudRegistration.h"
#include "support/SceneProblems.h"

namespace {

using testsupport::anyMentions;

// The `fields` text is pasted in as the raw members of one "UIController" component, so a test
// names just the fields it cares about. Everything left out is reported too, which is why the
// tests look for particular messages and not for an exact list.
std::vector<std::string> problems(const std::string& fields) {
    return testsupport::componentProblems(game::registerHudComponents, "UIController", fields);
}

// Lists of three and one stand against nine skins, and both are reported in one pass.
TEST(HudContent, ASkinTableOfTheWrongSizeIsAContentError) {
    const auto found = problems(R"("cubeTextures":[null,null,null],"trailerColor":["#FFFFFF"])");
    EXPECT_TRUE(anyMentions(found, "\"cubeTextures\"", "expected 9 entries, one per skin, got 3")) << found.size();
    EXPECT_TRUE(anyMentions(found, "\"trailerColor\"", "got 1"));
    EXPECT_TRUE(anyMentions(found, "\"Canvas\"", "\"GemText\""));  // required, left out
}

// Nine entries satisfy the size check, so the bad colour itself is what gets reported. Items count
// from zero, which makes the ninth one "item 8".
TEST(HudContent, ABadTrailColourNamesTheField) {
    const auto found = problems(R"("trailerColor":["#FFFFFF","#FFFFFF","#FFFFFF","#FFFFFF","#FFFFFF",
                                                   "#FFFFFF","#FFFFFF","#FFFFFF",[300,0,0]])");
    EXPECT_TRUE(anyMentions(found, "\"trailerColor\"", "item 8"));
}

}  // namespace
