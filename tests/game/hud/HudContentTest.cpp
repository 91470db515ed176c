// The HUD's content checks: a per-skin table must name every skin, at load time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HudFixture.h"
#include "engine/content/ContentLoader.h"
#include "game/hud/HudRegistration.h"

namespace {

std::vector<std::string> problems(const std::string& fields) {
    hudtest::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "content" / "scenes");
    std::ofstream(dir.path() / "content" / "scenes" / "S.json")
        << R"({"name":"S","objects":[{"name":"Canvas","components":[{"type":"UIController","fields":{)" << fields
        << "}}]}]}";
    eng::ComponentRegistry registry;
    game::registerHudComponents(registry);
    eng::Assets assets(dir.path() / "content");
    eng::ContentLoader loader(dir.path() / "content", registry, assets);
    eng::Engine engine;
    eng::Scene scene(engine, "S");
    std::vector<std::string> found;
    for (const auto& e : loader.checkScene("S", scene)) found.emplace_back(e.what());
    return found;
}

bool anyMentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

TEST(HudContent, ASkinTableOfTheWrongSizeIsAContentError) {
    const auto found = problems(R"("cubeTextures":[null,null,null],"trailerColor":["#FFFFFF"])");
    EXPECT_TRUE(anyMentions(found, "\"cubeTextures\"", "expected 9 entries, one per skin, got 3")) << found.size();
    EXPECT_TRUE(anyMentions(found, "\"trailerColor\"", "got 1"));
    EXPECT_TRUE(anyMentions(found, "\"Canvas\"", "\"GemText\""));  // required, left out
}

TEST(HudContent, ABadTrailColourNamesTheField) {
    const auto found = problems(R"("trailerColor":["#FFFFFF","#FFFFFF","#FFFFFF","#FFFFFF","#FFFFFF",
                                                   "#FFFFFF","#FFFFFF","#FFFFFF",[300,0,0]])");
    EXPECT_TRUE(anyMentions(found, "\"trailerColor\"", "item 8"));
}

}  // namespace
