// Named colours and the material file, with its errors.
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace eng {
namespace {

// "_Color" and the base colour are one value reached two ways: the constructor's colour reads back
// under that name, and setting the name changes color(). An emission colour that was not set reads
// as black, while hasColor still tells that it is absent.
TEST(MaterialTest, NamedColoursIncludeTheBaseColour) {
    Material m({1, 0, 0, 1});
    EXPECT_EQ(m.getColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(m.hasColor("_EmissionColor"));
    EXPECT_EQ(m.emission(), glm::vec3(0.0f));
    m.setColor("_EmissionColor", {0.5f, 0.25f, 0, 1});
    m.setColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(m.emission(), glm::vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(m.color(), glm::vec4(0, 1, 0, 1));
}

TEST(MaterialTest, ReadsAMaterialFile) {
    // Records each path the reader asks for, so the last check shows that the path arrives as
    // written, with no folder or extension added, and is asked for once.
    std::vector<std::string> asked;
    auto loadTexture = [&](const std::string& path) -> std::shared_ptr<const Texture> {
        asked.push_back(path);
        return Texture::fromImage(Image{1, 1, 4, {1, 2, 3, 4}});
    };
    auto m = loadJsonMaterial(R"({"color": "#ff000080", "colors": {"_EmissionColor": [0, 0.5, 1]},
        "mainTexture": "Graphics/CubeImages/cube3", "unlit": true, "blend": "additive"})",
                              "red.json", loadTexture);
    // The alpha byte 80 is hexadecimal for 128, so it reads as 128 / 255, about 0.502, and needs a
    // tolerance. The red byte ff gives 255 / 255, which is exactly 1.
    EXPECT_NEAR(m->color().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m->color().r, 1.0f);
    EXPECT_EQ(m->emission(), glm::vec3(0, 0.5f, 1));
    EXPECT_TRUE(m->unlit());
    EXPECT_EQ(m->blend(), Material::Blend::Additive);
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(asked, std::vector<std::string>{"Graphics/CubeImages/cube3"});
}

TEST(MaterialTest, BadFilesNameTheFileAndField) {
    // Stands in for a texture that cannot be loaded. Its message must come through with the
    // material's file name added, since the last case looks for both.
    auto noTexture = [](const std::string& path) -> std::shared_ptr<const Texture> {
        throw std::runtime_error(path + ": no such image");
    };
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"[1,2]", "not a JSON object"},
        {R"({"color": "red"})", "field 'color'"},
        {R"({"color": [1, "x", 0]})", "field 'color'"},
        {R"({"colors": {"_EmissionColor": 3}})", "field 'colors._EmissionColor'"},
        {R"({"blend": "screen"})", "field 'blend'"},
        {R"({"unlit": 1})", "field 'unlit'"},
        {R"({"colour": [1,1,1]})", "unknown field 'colour'"},
        {R"({"mainTexture": "Graphics/none"})", "Graphics/none: no such image"},
    };
    for (const auto& c : cases) {
        try {
            loadJsonMaterial(c.text, "bad.json", noTexture);
            // Records a failure without leaving the loop, so the cases after it still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace eng
