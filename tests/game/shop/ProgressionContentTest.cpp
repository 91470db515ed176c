// The upgrade tables are content: a table that cannot be bought from fails at load, naming the
// file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/shop/ProgressionRegistration.h"
#include "support/ScratchDir.h"

namespace {

std::vector<std::string> problems(const std::string& component, const std::string& table) {
    testsupport::ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "content" / "scenes");
    std::ofstream(dir.path() / "content" / "scenes" / "S.json")
        << R"({"name":"S","objects":[{"name":"Canvas","components":[{"type":")" << component << R"(","fields":{)"
        << table << "}}]}]}";
    eng::ComponentRegistry registry;
    game::registerProgressionComponents(registry);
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
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos && line.find("Canvas") != std::string::npos)
            return true;
    return false;
}

TEST(ProgressionContent, ATableThatCannotBeBoughtFromIsAContentError) {
    struct Case {
        const char* component;
        const char* table;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"UpgradeCubes", R"("cubes":[{"cubes":0,"price":0}])", "\"cubes\"", "expected at least 2 rows"},
        {"UpgradeCubes", R"("cubes":[{"cubes":0,"price":0},{"cubes":1,"price":-250}])", "\"cubes\"", "price: expected 0 or more"},
        {"UpgradeCubes", R"("cubes":[{"cubes":0,"price":0},{"cubes":1}])", "\"cubes\"", "a row needs \"price\""},
        {"OfflineEarning", R"("levels":[{"earning":25,"price":25},{"earning":100,"prize":100}])", "\"levels\"",
         "unknown field \"prize\""},
        {"OfflineEarning", R"("levels":[])", "\"levels\"", "expected at least 2 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_TRUE(anyMentions(problems(c.component, c.table), c.field, c.message));
    }
}

}  // namespace
