// Every scene and template of the game's content loads, and the generators reproduce the
// committed output byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ContentSetup.h"
#include "game/levelflow/LevelLoop.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = CUBETRAIL_SOURCE_CONTENT;
const fs::path kTools = fs::path(CUBETRAIL_SOURCE_CONTENT).parent_path() / "tools";

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ContentTest, EverySceneAndTemplateValidates) {
    auto setup = app::makeContentSetup("cubetrail", kContent);
    ASSERT_TRUE(setup);
    auto errors = setup->loader->validateAll();
    for (const auto& e : errors) ADD_FAILURE() << e.what();
    EXPECT_FALSE(setup->loader->sceneNames().empty());
}

TEST(ContentTest, LevelSceneHasWhatTheRunNeeds) {
    auto setup = app::makeContentSetup("cubetrail", kContent);
    ASSERT_TRUE(setup);
    auto names = setup->loader->sceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "HLevel1"), names.end());
    for (int skin = 0; skin < 9; ++skin)
        EXPECT_TRUE(fs::exists(kContent / "Resources/Graphics/CubeImages" / ("cube" + std::to_string(skin) + ".png")))
            << "skin " << skin;
    for (const char* effect : {"ParticleAddCube", "SmallExplosionPink"})
        EXPECT_TRUE(fs::exists(kContent / "Resources/Prefabs" / (std::string(effect) + ".json"))) << effect;
}

// Every scene the game can load by name is in the content: both sets of level scenes of the loop,
// the gift scenes, the shop, and the first scene of content/game.json (the splash, once there is one).
TEST(ContentTest, EverySceneTheGameCanLoadExists) {
    auto setup = app::makeContentSetup("cubetrail", kContent);
    ASSERT_TRUE(setup);
    const auto names = setup->loader->sceneNames();
    std::vector<std::string> wanted = {"GiftScene", "GiftSceneAB", "ShopScene"};
    for (std::string_view prefix : {game::kLevelPrefix, game::kShorterLevelPrefix})
        for (int n = 1; n <= game::kLevelScenes; ++n) wanted.push_back(std::string(prefix) + std::to_string(n));
    const auto config = nlohmann::json::parse(slurp(kContent / "game.json"));
    wanted.push_back(config.at("firstScene").get<std::string>());
    for (const auto& name : wanted)
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not in the content";
}

// Each generator, run into a scratch folder, must write exactly the files committed under its
// output root: content/, or a fixture folder under tests/scenes/.
struct Generator {
    std::string name;
    std::string command;  // with SCRATCH for the scratch folder
    std::vector<const char*> outputs;  // folders under the output root it writes
    fs::path committed = kContent;     // the output root in the source tree
};

std::string python(const char* script, const std::string& outputFlag) {
    return "python3 \"" + (kTools / script).string() + "\" " + outputFlag + "\"SCRATCH\"";
}

TEST(ContentTest, GeneratorsReproduceTheCommittedFiles) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is missing";
    const fs::path flow = fs::path(CUBETRAIL_TEST_SCENES) / "flow";
    const std::vector<Generator> generators = {
        {"make_textures.py", python("make_textures.py", ""), {"Resources/Graphics/CubeImages"}},
        {"make_sounds.py", python("make_sounds.py", ""), {"Resources/Sounds"}},
        {"make_prefabs.py", python("make_prefabs.py", ""), {"Resources/Prefabs", "Resources/Materials", "Resources/Anim"}},
        {"make_ui_images.py", python("make_ui_images.py", "--content "), {"Resources/Graphics/UI"}},
        {"make_hud.py", python("make_hud.py", ""), {"Resources/Prefabs/HUD", "Resources/Anim/HUD"}},
        {"make_level.py", python("make_level.py", "--out "), {"scenes"}},
        {"make_menus.py", python("make_menus.py", ""), {"scenes", "Resources/Prefabs", "Resources/Anim/Gift", "Resources/Anim/Shop"}},
        {"make_splash.py", python("make_splash.py", ""), {"scenes", "Resources/Anim/Splash"}},
        {"make_themes.py", python("make_themes.py", ""), {"Resources/Prefabs/Theme"}},
        {"make_icon.py", python("make_icon.py", ""), {"linux"}, kTools.parent_path() / "dist"},
        {"make_level.py --levels", python("make_level.py", "--levels \"" + (flow / "levels").string() + "\" --out "),
         {"scenes"}, flow},
        {"bake_font", "mkdir -p \"SCRATCH/fonts\" && \"" CUBETRAIL_BAKE_FONT "\" \"" + (kContent / "fonts/DejaVuSans.ttf").string() +
                          "\" \"SCRATCH/fonts\"", {"fonts"}},
    };
    // One folder per test process: builds of other worktrees may run this test at the same time.
    const fs::path scratch = fs::temp_directory_path() / ("cubetrail-contentgen-" + std::to_string(getpid()));
    for (const auto& g : generators) {
        SCOPED_TRACE(g.name);
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        std::string command = g.command;
        for (std::size_t at = command.find("SCRATCH"); at != std::string::npos; at = command.find("SCRATCH"))
            command.replace(at, 7, scratch.string());
        command += " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const char* folder : g.outputs) {
            int compared = 0;
            for (const auto& entry : fs::recursive_directory_iterator(scratch / folder)) {
                if (!entry.is_regular_file()) continue;
                const fs::path relative = fs::relative(entry.path(), scratch);
                const fs::path committed = g.committed / relative;
                ASSERT_TRUE(fs::exists(committed)) << relative << " is generated but not committed";
                EXPECT_EQ(slurp(entry.path()), slurp(committed)) << relative << " differs from the generator's output";
                ++compared;
            }
            EXPECT_GT(compared, 0) << folder;
        }
    }
    fs::remove_all(scratch);
}

}  // namespace
