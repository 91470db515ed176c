/*
 * Loads UI scenes, animations and fonts from a content folder written to disk for each test, and
 * checks both the resulting components and the text of the errors. The fixture creates the folder,
 * then registers the UI and animation content with one registry and one asset store that the tests
 * share with their loaders. Scene tests write JSON and pass it through a ContentLoader, either
 * into a running engine or into a check that returns errors. Font tests put baked files beside the
 * TrueType file before the first load, since the fixture copies in only the TrueType file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRegistration.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A content folder in a temporary directory, with the bundled font copied in.
class UiContentTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time apart. Tests within one process
    // reuse the same path, one after another.
    UiContentTest() : root(fs::temp_directory_path() / ("ui-content-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "fonts");
        fs::create_directories(root / "Resources/Anim");
        fs::copy_file(fs::path(CUBETRAIL_SOURCE_CONTENT) / "fonts/DejaVuSans.ttf", root / "fonts/DejaVuSans.ttf");
        write("Resources/Anim/Pop.anim",
              R"({"length": 0.5, "curves": [{"path": "", "property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}]})");
        write("Resources/Anim/Gem.controller",
              R"({"parameters": {"pop": "trigger"}, "states": [{"name": "Idle"}, {"name": "MainUIGem", "clip": "Anim/Pop"}],
                  "transitions": [{"from": "any", "to": "MainUIGem", "trigger": "pop", "toSelf": true}]})");
        registerUiContent(registry, assets);
        registerAnimContent(registry, assets);
    }
    // The folder has to go before the next test in this process: copying the font again onto an
    // existing file would throw in the constructor.
    ~UiContentTest() override { fs::remove_all(root); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller goes on. It does not create folders, so the parent must already exist.
    void write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // Declared before assets, whose initializer reads it; members are initialized in declaration
    // order.
    fs::path root;
    ComponentRegistry registry;
    Assets assets{root};
};

TEST_F(UiContentTest, AHudSceneLoadsWithItsFieldsFontAndAnimator) {
    write("scenes/Hud.json", R"({"name": "Hud", "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [720, 1280]}}],
         "children": [
            {"name": "GemText", "position": [0, 560, 0], "components": [
                {"type": "RectLayout", "fields": {"anchorMin": [0.5, 0.5], "sizeDelta": [300, 80]}},
                {"type": "RichText", "fields": {"text": "<b>0</b>", "fontSize": 48, "alignment": "middleRight",
                                                 "font": "fonts/DejaVuSans.ttf", "color": "#FFD700",
                                                 "outlineWidth": 3, "outlineColor": "#20284A",
                                                 "shadowOffset": [0, -4], "shadowColor": "#00000060"}},
                {"type": "Animator", "fields": {"controller": "Anim/Gem"}}]},
            {"name": "Bar", "components": [
                {"type": "RectLayout"},
                {"type": "UiImage", "fields": {"fill": "vertical", "fillAmount": 0.5, "raycastTarget": false}},
                {"type": "Button", "fields": {"interactable": false}}]}
         ]}]})");
    // Declared before the engine, whose scene builder holds it by reference, so it is destroyed
    // after the engine.
    ContentLoader loader(root, registry, assets);
    Engine engine;
    engine.setSceneBuilder([&](Scene& s) { loader.buildScene(s.name(), s); });
    engine.loadSceneNow("Hud");
    Scene& scene = *engine.activeScene();

    auto* text = scene.find("Canvas/GemText")->getComponent<RichText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "<b>0</b>");
    EXPECT_EQ(text->alignment, TextAlign::MiddleRight);
    ASSERT_TRUE(text->font);
    EXPECT_TRUE(text->font->hasGlyph('0'));
    // The green byte of #FFD700 is D7, which is 215. The outline's blue 4A is 74 and the shadow's
    // alpha 60 is 96 in the same way.
    EXPECT_FLOAT_EQ(text->color.g, 215.0f / 255.0f);
    // The object's "position" of [0, 560, 0] comes out as the layout's anchored position, with z
    // dropped.
    EXPECT_EQ(scene.find("Canvas/GemText")->getComponent<RectLayout>()->anchoredPosition(), glm::vec2(0, 560));
    EXPECT_FLOAT_EQ(text->outlineWidth, 3.0f);
    EXPECT_FLOAT_EQ(text->outlineColor.b, 74.0f / 255.0f);
    EXPECT_EQ(text->shadowOffset, glm::vec2(0, -4));
    EXPECT_FLOAT_EQ(text->shadowColor.a, 96.0f / 255.0f);

    auto* image = scene.find("Bar")->getComponent<UiImage>();
    EXPECT_EQ(image->fill, UiImage::Fill::Vertical);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FALSE(scene.find("Bar")->getComponent<Button>()->interactable);

    auto* animator = scene.find("GemText")->getComponent<Animator>();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // The trigger only takes effect when a frame runs. That same frame enters the state and plays
    // 0.25 s of the clip, half of its 0.5 s, so the scale running from 1 to 2 stands at 1.5.
    animator->setTrigger("pop");
    engine.runFrame(0.25f);
    EXPECT_EQ(animator->currentStateName(), "MainUIGem");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f);
    EXPECT_NEAR(scene.find("GemText")->transform().localScale().x, 1.5f, 1e-4f);
}

TEST_F(UiContentTest, BadValuesAreNamedWithFileObjectAndField) {
    struct Case {
        const char* component;
        const char* mentions;
    };
    // Values of the wrong kind or range, and a missing controller, must name the field; a file
    // that cannot be found must be named by its own path instead.
    const Case cases[] = {
        {R"({"type": "Text", "fields": {"alignment": "centre"}})", "field \"alignment\""},
        {R"({"type": "UiImage", "fields": {"fill": "radial"}})", "field \"fill\""},
        {R"({"type": "RichText", "fields": {"outlineWidth": -2}})", "field \"outlineWidth\""},
        {R"({"type": "Text", "fields": {"font": "fonts/Missing.ttf"}})", "Missing.ttf"},
        {R"({"type": "Animator"})", "field \"controller\""},
        {R"({"type": "Animator", "fields": {"controller": "Anim/Nope"}})", "Anim/Nope"},
    };
    for (const Case& c : cases) {
        // Each pass overwrites the same scene file, and the loader, engine and scene below are
        // made anew, so one case's errors cannot show up in another's.
        write("scenes/Bad.json", std::string(R"({"name": "Bad", "objects": [{"name": "Label", "components": [)") +
                                     c.component + "]}]}");
        ContentLoader loader(root, registry, assets);
        Engine engine;
        Scene scene(engine, "Bad");
        auto errors = loader.checkScene("Bad", scene);
        // Stops the test before front() is called on an empty list, which would be undefined.
        ASSERT_FALSE(errors.empty()) << c.component;
        std::string what = errors.front().what();
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("\"Label\""), std::string::npos) << what;
        EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
    }
}

// A font baked beside its TrueType file loads as the face baking it now would give; a baked table
// that does not fit the font beside it is refused, naming the table and what does not fit.
TEST_F(UiContentTest, ABakedFontLoadsAsBakingItWouldAndAStaleOneIsRefused) {
    const fs::path fonts = fs::path(CUBETRAIL_SOURCE_CONTENT) / "fonts";
    // Both baked files must be in place before the load below, which is the first one made through
    // this asset store.
    fs::copy_file(fonts / "DejaVuSans.atlas.png", root / "fonts/DejaVuSans.atlas.png");
    fs::copy_file(fonts / "DejaVuSans.glyphs.json", root / "fonts/DejaVuSans.glyphs.json");
    auto loaded = assets.load<Font>("fonts/DejaVuSans.ttf");
    auto baked = Font::fromFile((fonts / "DejaVuSans.ttf").string());
    // Pixels and metrics are compared exactly, with no tolerance: the baked files must reproduce
    // the face, not approximate it.
    EXPECT_EQ(loaded->atlas().pixels, baked->atlas().pixels);
    EXPECT_EQ(loaded->lineHeight(30.0f), baked->lineHeight(30.0f));
    // Covers a glyph with no ink, a digit, a descender and two accented letters, the last being
    // the highest Latin-1 character.
    for (char32_t c : {U' ', U'0', U'g', U'\u00e9', U'\u00ff'}) {
        const Glyph &a = loaded->glyph(c), &b = baked->glyph(c);
        EXPECT_EQ(a.advance, b.advance) << static_cast<int>(c);
        EXPECT_EQ(a.offset, b.offset) << static_cast<int>(c);
        EXPECT_EQ(a.size, b.size) << static_cast<int>(c);
        EXPECT_EQ(a.uvMin, b.uvMin) << static_cast<int>(c);
        EXPECT_EQ(a.uvMax, b.uvMax) << static_cast<int>(c);
    }
    EXPECT_EQ(loaded->measure("Level 12", 40.0f), baked->measure("Level 12", 40.0f));

    // One extra byte at the end leaves the font's tables as they were but changes its length, so
    // the baked table no longer belongs to this file.
    std::ofstream(root / "fonts/DejaVuSans.ttf", std::ios::app) << '\0';
    // The fixture's asset store has already loaded this font; a new one, with its own
    // registration, has to read the changed files from disk.
    Assets fresh(root);
    ComponentRegistry freshRegistry;
    registerUiContent(freshRegistry, fresh);
    try {
        fresh.load<Font>("fonts/DejaVuSans.ttf");
        ADD_FAILURE() << "a table baked from other bytes was taken";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("DejaVuSans.glyphs.json"), std::string::npos) << what;
        EXPECT_NE(what.find("fontBytes"), std::string::npos) << what;
    }
}

// The glyph table is read with the rules of every content file: a repeated key is refused, not
// silently read as its last value.
TEST_F(UiContentTest, ABakedGlyphTableWithARepeatedKeyIsRefused) {
    const fs::path fonts = fs::path(CUBETRAIL_SOURCE_CONTENT) / "fonts";
    fs::copy_file(fonts / "DejaVuSans.atlas.png", root / "fonts/DejaVuSans.atlas.png");
    std::ifstream in(fonts / "DejaVuSans.glyphs.json", std::ios::binary);
    // Without the extra parentheses around the first argument this would declare a function rather
    // than build a string.
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(table.front(), '{');
    // Goes in right after the opening brace, giving {"ascent": 99, and then the original members.
    // The JSON stays well formed, so the repeated key is the only thing left to refuse.
    table.insert(1, R"("ascent": 99,)");
    std::ofstream(root / "fonts/DejaVuSans.glyphs.json", std::ios::binary) << table;
    // Getting past the load is a failure, and an exception of another type escapes the catch and
    // fails the test as well.
    try {
        assets.load<Font>("fonts/DejaVuSans.ttf");
        ADD_FAILURE() << "a glyph table with a repeated key was taken";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("DejaVuSans.glyphs.json"), std::string::npos) << what;
        EXPECT_NE(what.find("the key appears twice"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace eng
