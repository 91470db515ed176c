// validateAll: every error of every scene and template, each once, with no set-up run.
#include "ContentFixture.h"

namespace test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Any creation set-up during validation would throw out of validateAll.
struct Bomb : eng::Component {
    void awake() override { throw std::logic_error("a set-up ran during validation"); }
};

// Adds the throwing component to the fixture's registry, so content can name "Bomb" like any other
// type.
class ValidateTest : public ContentTest {
protected:
    // Registration happens in the constructor, before a test body writes or validates content.
    // Otherwise "Bomb" would itself be reported as an unknown type.
    ValidateTest() { registry_.add<Bomb>("Bomb"); }
    // Validates whatever is on disk at the time of the call and keeps the errors in the order
    // validateAll() gives them, which the tests that index the result or use ElementsAre rely on.
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const auto& e : loader().validateAll()) out.push_back(e.what());
        return out;
    }
};

// Bomb appears directly in a scene, in a template used as an instance and in the same template
// named by a field, so none of these three routes may run a set-up.
TEST_F(ValidateTest, CleanContentHasNoErrors) {
    write("Resources/Prefabs/Fx.json", R"({"name":"Fx","root":{"name":"Fx","components":[{"type":"Bomb"}]}})");
    writeScene("A", R"({"name":"P","components":[{"type":"Bomb"},{"type":"Probe","fields":{"watch":"P"}},
                       {"type":"Mover","fields":{"effect":"Prefabs/Fx"}}]},
                       {"template":"Prefabs/Fx"})");
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(ValidateTest, CollectsEveryErrorOfEveryFile) {
    write("Resources/Prefabs/Broken.json",
          R"({"name":"Broken","extra":1,"root":{"name":"Broken","components":[{"type":"Mover","fields":{"laps":"x","speed":"y"}}]}})");
    // A file in a subfolder that cannot even be parsed must not keep the other files from being
    // checked.
    write("Resources/Prefabs/Sub/NotJson.json", "{");
    writeScene("A", R"({"name":"P","components":[{"type":"Mover","fields":{"speed":"fast","label":3}},
                                               {"type":"Holder"}]},
                       {"name":"Q","components":[{"type":"Nope"}]})");
    writeScene("B", R"({"template":"Prefabs/Broken"})");
    auto all = messages();
    // These are the errors whose full text is fixed. The one for NotJson.json is checked by its
    // beginning only, further down.
    const char* expected[] = {
        R"(content/scenes/A.json: object "P": field "speed" of Mover: expected a number, got "fast")",
        R"(content/scenes/A.json: object "P": field "label" of Mover: expected a string, got 3)",
        R"(content/scenes/A.json: object "P": field "target" of Holder: required object reference is missing)",
        R"(content/scenes/A.json: object "Q": unknown component type "Nope")",
        R"(content/Resources/Prefabs/Broken.json: unknown key "extra")",
        R"(content/Resources/Prefabs/Broken.json: object "Broken": field "laps" of Mover: expected an integer, got "x")",
        R"(content/Resources/Prefabs/Broken.json: object "Broken": field "speed" of Mover: expected a number, got "y")",
    };
    // Contains leaves the order of errors between files open.
    for (const char* e : expected) EXPECT_THAT(all, Contains(std::string(e)));
    EXPECT_THAT(all, Contains(::testing::StartsWith("content/Resources/Prefabs/Sub/NotJson.json: not valid JSON")));
    // The broken template is named once, though scene B uses it too.
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string(expected[4])), 1);
    // Seven listed messages and the one for NotJson.json make eight. As each was found above, a
    // total of eight also rules out duplicates and extra errors.
    EXPECT_EQ(all.size(), std::size(expected) + 1);
}

TEST_F(ValidateTest, BadResourcePathsAreNamedAtTheirField) {
    // The paths climb out of the folder, are empty, or are absolute. Each is used twice in the
    // scene, once in a component's field and once as an instance's template, so each round expects
    // two errors.
    for (const char* path : {"../scenes/A", "", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        writeScene("A", std::string(R"({"name":"P","components":[{"type":"Mover","fields":{"effect":")") + path +
                            R"("}}]}, {"template":")" + path + R"(","name":"I"})");
        auto all = messages();
        // The count is asserted before all[0] and all[1] are read, and the whole list is printed
        // if it is wrong.
        ASSERT_EQ(all.size(), 2u) << ::testing::PrintToString(all);
        // Errors follow the order of objects in the file, P before I. Only the place is checked,
        // as the reason after it may differ between paths.
        EXPECT_THAT(all[0], ::testing::StartsWith(R"(content/scenes/A.json: object "P": field "effect" of Mover: )"));
        EXPECT_THAT(all[1], ::testing::StartsWith(R"(content/scenes/A.json: object "I": field "template": )"));
    }
}

TEST_F(ValidateTest, TemplateNamedOtherThanItsFileIsRefused) {
    // The root object is named Fx like the file, so only the template's top-level name is at odds
    // with it.
    write("Resources/Prefabs/Fx.json", R"({"name":"Other","root":{"name":"Fx"}})");
    EXPECT_THAT(messages(),
                ElementsAre(R"(content/Resources/Prefabs/Fx.json: name "Other" differs from the file name)"));
}

TEST_F(ValidateTest, SceneFileThatIsAFolderIsAnError) {
    writeScene("A", R"({"name":"P"})");
    // A folder whose name ends in .json looks like a scene in a listing. The valid scene A beside
    // it must add no error.
    std::filesystem::create_directories(root_ / "scenes" / "B.json");
    EXPECT_THAT(messages(), ElementsAre(R"(content/scenes/B.json: is not a file (a scene file is NAME.json))"));
}

}  // namespace
}  // namespace test
