// Assets: resource paths to files, one load per path, and the errors of missing or bad files.
#include <fstream>

#include "ContentFixture.h"

namespace test {
namespace {

struct TextAsset {
    std::string text;
};

// Registers a small text kind whose loader counts its runs in loads_, which lets a test tell a
// cached result from a fresh load.
class AssetsTest : public ContentTest {
protected:
    void SetUp() override {
        // The order of the extensions matters: .txt is tried before .md, so b.txt shadows b.md in
        // the tests below.
        assets_->registerKind<TextAsset>({".txt", ".md"}, [this](const std::filesystem::path& file, eng::Assets&) {
            // Counted before the file is read, so a load that throws counts too.
            ++loads_;
            std::ifstream in(file);
            auto asset = std::make_shared<TextAsset>();
            std::getline(in, asset->text);
            if (asset->text == "bad") throw std::runtime_error("unreadable text");
            return asset;
        });
    }
    int loads_ = 0;
};

TEST_F(AssetsTest, ResourcePathsPickTheFileByTheKindsExtensions) {
    write("Resources/Graphics/a.md", "markdown");
    write("Resources/Graphics/b.txt", "text");
    write("Resources/Graphics/b.md", "shadowed");
    // Lies outside Resources and is asked for with its extension, so the path is taken from the
    // content root.
    write("sounds/pop.txt", "rooted");
    EXPECT_EQ(assets_->load<TextAsset>("Graphics/a")->text, "markdown");
    EXPECT_EQ(assets_->load<TextAsset>("Graphics/b")->text, "text");
    EXPECT_EQ(assets_->load<TextAsset>("sounds/pop.txt")->text, "rooted");
}

TEST_F(AssetsTest, SamePathLoadsOnceAndIsShared) {
    write("Resources/Graphics/a.txt", "one");
    auto first = assets_->load<TextAsset>("Graphics/a");
    // Changing the first result and seeing the change in the second proves that both are the same
    // object, not equal copies.
    first->text = "changed";
    EXPECT_EQ(assets_->load<TextAsset>("Graphics/a")->text, "changed");
    EXPECT_EQ(loads_, 1);
}

TEST_F(AssetsTest, SharedAcrossComponentsOfAScene) {
    // The effect field is written as a resource path, and both Movers must end up holding the same
    // ObjectTemplate pointer.
    write("Resources/Prefabs/Fx.json", R"({"name":"Fx","root":{"name":"Fx"}})");
    writeScene("S", R"({"name":"A","components":[{"type":"Mover","fields":{"effect":"Prefabs/Fx"}}]},
                       {"name":"B","components":[{"type":"Mover","fields":{"effect":"Prefabs/Fx"}}]})");
    eng::Scene& scene = load("S");
    auto a = scene.find("A")->getComponent<Mover>()->effect;
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, scene.find("B")->getComponent<Mover>()->effect);
}

TEST_F(AssetsTest, MissingAndBadFiles) {
    // find answers null for a missing asset where load throws. A file that exists but can't be
    // read makes find throw as well, as the loop below shows.
    EXPECT_EQ(assets_->find<TextAsset>("Graphics/none"), nullptr);
    try {
        assets_->load<TextAsset>("Graphics/none");
        FAIL();
    } catch (const eng::ContentError& e) {
        EXPECT_STREQ(e.what(), R"(no asset "Graphics/none" under content/Resources)");
    }
    // Paths that climb out of the content folder or are absolute end in a ContentError.
    EXPECT_THROW(assets_->load<TextAsset>("../outside"), eng::ContentError);
    EXPECT_THROW(assets_->load<TextAsset>("/etc/passwd.txt"), eng::ContentError);

    write("Resources/Graphics/bad.txt", "bad");
    // The second round must give the same message without running the loader again.
    for (int i = 0; i < 2; ++i) {
        try {
            assets_->find<TextAsset>("Graphics/bad");
            FAIL();
        } catch (const eng::ContentError& e) {
            EXPECT_STREQ(e.what(), "content/Resources/Graphics/bad.txt: unreadable text");
        }
    }
    EXPECT_EQ(loads_, 1);  // the failure is remembered
}

}  // namespace
}  // namespace test
