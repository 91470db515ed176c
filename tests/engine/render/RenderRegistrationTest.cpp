// Render assets through the content cache: materials with textures, mesh files, and the errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderRegistration.h"

namespace eng {
namespace {

class RenderRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "Resources/Graphics");
        Image red{1, 1, 4, {255, 0, 0, 255}};
        std::string error;
        ASSERT_TRUE(writePng(red, root / "Resources/Graphics/red.png", error)) << error;
        write("Graphics/Red.mat", R"({"color": [1, 1, 1], "mainTexture": "Graphics/red"})");
        write("Graphics/Broken.mat", R"({"color": "pink"})");
        write("Graphics/Tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
        registerRenderContent(registry, assets);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& path, const std::string& text) {
        std::ofstream(root / "Resources" / path) << text;
    }
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("cubetrail-render-" + std::to_string(::getpid()));
    ComponentRegistry registry;
    Assets assets{root};
};

TEST_F(RenderRegistrationTest, LoadsMaterialsTexturesAndMeshesSharedByPath) {
    auto material = assets.load<Material>("Graphics/Red");
    ASSERT_TRUE(material->mainTexture());
    EXPECT_EQ(material->mainTexture()->width(), 1);
    EXPECT_EQ(assets.load<Material>("Graphics/Red"), material) << "one material for every user";
    EXPECT_EQ(assets.load<Mesh>("Graphics/Tri")->indices().size(), 3u);
    for (const char* name : {"Camera", "MeshRenderer", "ParticleSystem", "TrailRenderer", "Text3D"})
        EXPECT_TRUE(registry.find(name)) << name;
    EXPECT_TRUE(registry.find("MeshRenderer")->field("material")->required);
}

TEST_F(RenderRegistrationTest, ABadMaterialNamesItsFileAndField) {
    try {
        assets.load<Material>("Graphics/Broken");
        FAIL() << "accepted a bad colour";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Broken.mat"), std::string::npos) << what;
        EXPECT_NE(what.find("field 'color'"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace eng
