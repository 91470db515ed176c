// Render assets through the content cache: materials with textures, mesh files, and the errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/render/ImageIo.h"
#include "engine/render/Material.h"
#include "engine/content/LoadContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// Gives each test a content tree on disk with a good material, its texture, a broken material and
// a one-triangle mesh, plus a registry and asset cache with the render content registered. Loads
// name a resource relative to Resources and without its extension.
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
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load follows. It creates no directories; SetUp has to make them first.
        std::ofstream(root / "Resources" / path) << text;
    }
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, which is why TearDown removes the tree. Must stay declared before assets,
    // which is constructed from it.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("cubetrail-render-" + std::to_string(::getpid()));
    ComponentRegistry registry;
    Assets assets{root};
};

TEST_F(RenderRegistrationTest, LoadsMaterialsTexturesAndMeshesSharedByPath) {
    auto material = assets.load<Material>("Graphics/Red");
    ASSERT_TRUE(material->mainTexture());
    EXPECT_EQ(material->mainTexture()->width(), 1);
    // Pointer equality: the second load has to return the cached object, not an equal one read
    // again.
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

// 2e9 particles would be allocated before a single frame; such counts are refused at load.
TEST_F(RenderRegistrationTest, ParticleCountsAreBounded) {
    const ComponentType* type = registry.find("ParticleSystem");
    ASSERT_TRUE(type);
    ParticleSystem particles;
    LoadContext context(assets, registry, "effect.json");
    // Each field is read straight through its registered reader, with no effect file involved.
    // Both ends are checked: 2e9 and -1 must throw, while 64 is stored in the component and
    // checked below.
    for (const char* field : {"burstCount", "maxParticles", "rateOverTime"}) {
        EXPECT_THROW(type->field(field)->read(nlohmann::json(2e9), particles, context), FieldError) << field;
        EXPECT_THROW(type->field(field)->read(nlohmann::json(-1), particles, context), FieldError) << field;
        EXPECT_NO_THROW(type->field(field)->read(nlohmann::json(64), particles, context)) << field;
    }
    EXPECT_EQ(particles.burstCount, 64);
    EXPECT_EQ(particles.maxParticles, 64);
}

TEST_F(RenderRegistrationTest, ATruncatedImageSaysSo) {
    Image big{64, 64, 4, std::vector<std::uint8_t>(64 * 64 * 4, 200)};
    // The bytes step by 7 and wrap at 256 (0, 7, ... 252, 3), so the picture is not one flat
    // colour.
    for (std::size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = static_cast<std::uint8_t>(i * 7);
    std::string error;
    const auto file = root / "Resources/Graphics/cut.png";
    ASSERT_TRUE(writePng(big, file, error)) << error;
    // Cutting the tail leaves the header at the front intact, so the file still declares 64x64 but
    // lacks the data for it.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    try {
        assets.load<Texture>("Graphics/cut");
        FAIL() << "accepted half an image";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("cut.png"), std::string::npos) << what;
        EXPECT_NE(what.find("ends too soon"), std::string::npos) << what;
    }
}

// What an image file declares is checked before stb_image decodes it: a small file may declare a
// picture or a chunk of gigabytes, and its JPEG reader is not safe on a damaged file.
TEST_F(RenderRegistrationTest, ImagesAreRefusedFromWhatTheyDeclareBeforeDecoding) {
    // Grey: stb_image itself takes a grey picture of that size (and would decode it to 1.6 GB).
    const std::vector<std::uint8_t> png = encodePng(Image{1, 1, 1, {255}});
    // The edits below reach byte 36, so the file must be at least that long. A PNG has 8 signature
    // bytes, then a chunk length and type, which puts the width at 16 and the height at 20. The
    // header chunk ends at 32, and the next chunk's length starts at 33.
    ASSERT_GT(png.size(), 40u);
    // Writes a big-endian 32-bit number, as PNG stores them: 20000 becomes 00 00 4e 20. The
    // chunk's checksum is left as it was, and the cases still expect the message about the
    // declared size or length.
    auto setLength = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    struct Case {
        const char* file;
        std::function<void(std::vector<std::uint8_t>&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"huge.png", [&](auto& b) { setLength(b, 16, 20000), setLength(b, 20, 20000); },
         "huge.png: 20000x20000 pixels is larger than images may be (4096 a side)"},
        // In colour stb_image refuses that size itself, saying only that it cannot read the file.
        {"hugecolour.png",
         [&](auto& b) {
             // Replaces the whole buffer, so the size has to be patched afterwards; the header
             // offsets are the same in a colour file.
             b = encodePng(Image{1, 1, 4, {255, 0, 0, 255}});
             setLength(b, 16, 20000), setLength(b, 20, 20000);
         },
         "hugecolour.png: 20000x20000 pixels is larger than images may be (4096 a side)"},
        {"longchunk.png", [&](auto& b) { setLength(b, 33, 0x3fffffff); }, "longchunk.png: the image data ends too soon"},
        {"photo.jpg", [](auto& b) { b = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0}; },
         "photo.jpg: not a PNG image"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's edits do not carry over into the next.
        std::vector<std::uint8_t> bytes = png;
        c.make(bytes);
        std::ofstream(root / "Resources/Graphics" / c.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        try {
            // The stem drops the extension, so the lookup itself has to find photo.jpg before it
            // can refuse it by name.
            assets.load<Texture>("Graphics/" + std::filesystem::path(c.file).stem().string());
            ADD_FAILURE() << c.file << " accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// Materials and meshes are read with the rules of every content file.
TEST_F(RenderRegistrationTest, MaterialAndMeshFilesRefuseRepeatedKeysAndDeepNesting) {
    // With the two objects around it in Deep.mat, this makes 202 levels, well past the limit of
    // 128.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    };
    // The number 1e309 is beyond the largest double, about 1.8e308, so the parser rejects the text
    // itself and no position is ever checked.
    const Case cases[] = {
        {"Graphics/Twice.mat", R"({"color": [1, 1, 1], "color": [0, 0, 0]})", "the key appears twice"},
        {"Graphics/Deep.mat", R"({"colors": {"tint": )" + deep + "}}", "nested more than 128"},
        {"Graphics/Twice.mesh", R"({"primitive": "cube", "primitive": "sphere"})", "the key appears twice"},
        {"Graphics/Far.mesh", R"({"positions": [1e309, 0, 0], "indices": [0, 0, 0]})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        write(c.file, c.text);
        const std::string resource = std::filesystem::path(c.file).replace_extension().string();
        try {
            // Twice.mat and Twice.mesh both become Graphics/Twice, and the first is still on disk
            // when the second is loaded. The requested type therefore decides which file is
            // opened, and the file name in the message confirms it.
            if (std::string(c.file).ends_with(".mat")) assets.load<Material>(resource);
            else assets.load<Mesh>(resource);
            ADD_FAILURE() << c.file << " accepted";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::filesystem::path(c.file).filename().string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace eng
