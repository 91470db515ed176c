// findContentRoot: override, build tree, install prefix, source fallback.
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/content/ContentRoot.h"

namespace test {
namespace {

namespace fs = std::filesystem;

class ContentRootTest : public ::testing::Test {
protected:
    ContentRootTest() {
        std::random_device rd;
        // weakly_canonical accepts a path that doesn't exist yet. Resolving links here lets the
        // tests compare results with plain path equality even where the temp folder is a link.
        dir_ = fs::weakly_canonical(fs::temp_directory_path() / ("cubetrail-root-" + std::to_string(rd())));
    }
    ~ContentRootTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Creates the folder together with a scenes subfolder, which is what makes it count as
    // content.
    fs::path content(const fs::path& where) const {
        fs::create_directories(dir_ / where / "scenes");
        return dir_ / where;
    }
    // An empty file stands for the program, since the search uses its location and doesn't run it.
    fs::path exe(const fs::path& where) const {
        fs::create_directories((dir_ / where).parent_path());
        std::ofstream(dir_ / where) << "";
        return dir_ / where;
    }
    fs::path dir_;
};

TEST_F(ContentRootTest, OverrideWinsWhenItIsAFolder) {
    fs::path repo = content("repo/content");
    fs::path mine = content("mine");
    fs::path binary = exe("repo/build/debug/src/app/cubetrail");
    // The override wins although the binary also sits inside a tree with content. An override that
    // isn't a folder gives no result at all rather than falling back to that tree, and without one
    // the search climbs from repo/build/debug/src/app to repo/content.
    EXPECT_EQ(eng::findContentRoot(binary, mine), mine);
    EXPECT_EQ(eng::findContentRoot(binary, dir_ / "absent"), std::nullopt);
    EXPECT_EQ(eng::findContentRoot(binary, std::nullopt), repo);
}

TEST_F(ContentRootTest, InstallPrefixThenFallback) {
    fs::path installed = content("prefix/share/cubetrail/content");
    fs::path source = content("src-tree/content");
    // From prefix/bin the content is found at prefix/share/cubetrail/content, ahead of the source
    // folder passed as fallback. The fallback serves a binary with neither layout around it.
    EXPECT_EQ(eng::findContentRoot(exe("prefix/bin/cubetrail"), std::nullopt, source), installed);
    EXPECT_EQ(eng::findContentRoot(exe("elsewhere/bin/cubetrail"), std::nullopt, source), source);
    EXPECT_EQ(eng::findContentRoot(exe("elsewhere/bin/cubetrail"), std::nullopt), std::nullopt);
}

TEST_F(ContentRootTest, AFolderNamedContentMustHoldContent) {
    // This folder is nearer to the binary than repo/content but has no scenes subfolder, so the
    // search must go on past it.
    fs::create_directories(dir_ / "repo/build/content");  // e.g. a stray build output
    fs::path repo = content("repo/content");
    EXPECT_EQ(eng::findContentRoot(exe("repo/build/cubetrail"), std::nullopt), repo);
}

// The OS's answer wins over argv[0], which for a copy started by name from PATH is only a name.
TEST_F(ContentRootTest, TheRunningProgramIsFoundThroughTheOs) {
    // The link to the running executable that Linux provides. The names tried below don't lead to
    // this test binary, so a match can't come from argv[0].
    const fs::path self = fs::canonical("/proc/self/exe");
    for (const char* argv0 : {"cubetrail", "./cubetrail", "/nowhere/bin/cubetrail"})
        EXPECT_EQ(fs::canonical(eng::runningProgram(argv0)), self) << argv0;
}

}  // namespace
}  // namespace test
