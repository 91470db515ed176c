// Scenes: object tree, references by path, creation order, and file-level errors.
#include "ContentFixture.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

using ::testing::ElementsAre;

// Adds nothing to the fixture; it groups these tests under their own suite name.
class SceneLoadTest : public ContentTest {};

TEST_F(SceneLoadTest, ReferencesResolveByPathFromTheSceneRoots) {
    // "Cubes" exists twice; the path picks the one under "Player". The holder comes first in the file.
    writeScene("S", R"(
        {"name":"Camera","components":[{"type":"Holder","fields":{
            "target":"Player/Cubes","mover":"Player","list":["Player","Cubes",null]}}]},
        {"name":"Cubes"},
        {"name":"Player","components":[{"type":"Mover"}],"children":[{"name":"Cubes"}]})");
    eng::Scene& scene = load("S");
    auto* holder = scene.find("Camera")->getComponent<Holder>();
    SceneObject* player = scene.find("Player");
    ASSERT_TRUE(holder->target);
    // The first child of Player, not the root of the same name. Comparing addresses tells the two
    // apart, which their names can't.
    EXPECT_EQ(holder->target.get(), &player->transform().child(0)->object());
    // A component reference is written as the path of its object, and the loader picks the
    // component of the field's type there.
    EXPECT_EQ(holder->mover.get(), player->getComponent<Mover>());
    ASSERT_EQ(holder->list.size(), 3u);
    EXPECT_EQ(holder->list[0].get(), player);
    // A path of one name is looked up among the roots, which keep file order, so index 1 is the
    // second object in the file.
    EXPECT_EQ(holder->list[1].get(), scene.roots()[1]);
    // A null in a list keeps its place as an empty reference, which is why the size above is 3 and
    // not 2.
    EXPECT_FALSE(holder->list[2]);
}

TEST_F(SceneLoadTest, BadReferencesNameTheField) {
    // Player exists and Nope doesn't, so the lookup fails at the second step; the message still
    // quotes the whole path.
    writeScene("S", R"({"name":"Camera","components":[{"type":"Holder","fields":{"target":"Player/Nope"}}]},
                       {"name":"Player"})");
    EXPECT_EQ(firstError("S"),
              R"(content/scenes/S.json: object "Camera": field "target" of Holder: no object at path "Player/Nope")");
    // The required target is valid here, which leaves mover as the one fault: its object exists
    // but carries no Mover.
    writeScene("S", R"({"name":"Camera","components":[{"type":"Holder","fields":{"target":"Player","mover":"Player"}}]},
                       {"name":"Player"})");
    EXPECT_EQ(firstError("S"),
              R"(content/scenes/S.json: object "Camera": field "mover" of Holder: object "Player" has no Mover component)");
}

TEST_F(SceneLoadTest, SetUpsRunAfterTheWholeTreeInFileOrder) {
    // A and A1 watch objects that come later in the file, so their "ok" shows that the tree and
    // the references were complete before the first awake. C1 watches nothing and reports
    // "unresolved", and Off is inactive, so its awake has to wait.
    writeScene("S", R"(
        {"name":"A","components":[{"type":"Probe","fields":{"watch":"C"}}],
         "children":[{"name":"A1","components":[{"type":"Probe","fields":{"watch":"C/C1"}}]}]},
        {"name":"Off","active":false,"components":[{"type":"Probe"}]},
        {"name":"C","components":[{"type":"Probe","fields":{"watch":"A"}}],
         "children":[{"name":"C1","components":[{"type":"Probe"}]}]})");
    eng::Scene& scene = load("S");
    // A parent comes before its children, and the whole branch of A before C.
    EXPECT_THAT(log_, ElementsAre("awake A ok", "awake A1 ok", "awake C ok", "awake C1 unresolved"));
    EXPECT_FALSE(scene.roots()[1]->activeSelf());
    // Cleared so that the next check sees just what the activation adds: the awake that was held
    // back while Off was inactive.
    log_.clear();
    scene.roots()[1]->setActive(true);
    EXPECT_THAT(log_, ElementsAre("awake Off unresolved"));
}

TEST_F(SceneLoadTest, NoSetUpRunsWhenTheSceneHasAnError) {
    writeScene("S", R"({"name":"A","components":[{"type":"Probe"}]},{"name":"B","components":[{"type":"Nope"}]})");
    EXPECT_EQ(firstError("S"), R"(content/scenes/S.json: object "B": unknown component type "Nope")");
    EXPECT_TRUE(log_.empty());
}

TEST_F(SceneLoadTest, FileLevelErrors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // An object without a name is reported by its index, "#0". Unknown keys are errors at object
    // and component level alike: "speed" is a real Mover field but stands beside "type" instead of
    // inside "fields". The last text breaks off inside the list, so it fails in the JSON parser
    // before its content is looked at.
    const Case cases[] = {
        {R"({"name":"S","objects":[{"name":"A","colour":1}]})", R"(content/scenes/S.json: object "A": unknown key "colour")"},
        {R"({"name":"S","objects":[{"tag":"x"}]})", R"(content/scenes/S.json: object "#0": has no "name")"},
        {R"({"name":"Other","objects":[]})", R"(content/scenes/S.json: name "Other" differs from the file name)"},
        {R"({"name":"S","objects":{}})", R"(content/scenes/S.json: objects: expected a list, got {})"},
        {R"({"name":"S","objects":[{"name":"A","components":[{"fields":{}}]}]})",
         R"(content/scenes/S.json: object "A": field "components": a component has no "type")"},
        {R"({"name":"S","objects":[{"name":"A","components":[{"type":"Mover","speed":1}]}]})",
         R"(content/scenes/S.json: object "A": component Mover: unknown key "speed")"},
        {R"({"name":"S","objects":[{"name":"A","position":"up"}]})",
         R"(content/scenes/S.json: object "A": field "position": expected a list of 3 numbers, got "up")"},
        {R"({"name":"S", "objects":[)", "content/scenes/S.json: not valid JSON: parse error at line 1"},
    };
    for (const auto& c : cases) {
        // Written as a whole file because writeScene would supply the correct name and the outer
        // brackets that some cases need to get wrong.
        write("scenes/S.json", c.text);
        // Matched by prefix, since the parser's own details follow the line number in the JSON
        // error.
        EXPECT_THAT(firstError("S"), ::testing::StartsWith(c.message)) << c.text;
    }
}

TEST_F(SceneLoadTest, UnknownSceneAndSceneNames) {
    // Written in reverse order to show that sceneNames sorts its result. The text file must not be
    // listed, and names come without the .json extension.
    writeScene("HLevel2", "");
    writeScene("HLevel1", "");
    write("scenes/notes.txt", "");
    EXPECT_EQ(loader().sceneNames(), (std::vector<std::string>{"HLevel1", "HLevel2"}));
    EXPECT_EQ(firstError("Nope"), R"(no scene named "Nope")");
    // Joined to the scenes folder, this path would reach a file that exists, so it must be turned
    // down as a name and not merely as a missing file.
    EXPECT_EQ(firstError("../scenes/HLevel1"), R"(no scene named "../scenes/HLevel1")");
    EXPECT_EQ(firstError("HLevel1"), "");
}

TEST_F(SceneLoadTest, APrefetchedSceneBuildsAndFailsAsItWouldUnprefetched) {
    // One good scene, then three faults found at different stages: broken JSON, a repeated key and
    // a name that differs from the file.
    const char* texts[] = {
        R"({"name":"S","objects":[{"name":"A","components":[{"type":"Mover","fields":{"speed":2}}]}]})",
        R"({"name":"S", "objects":[)",
        R"({"name":"S","objects":[{"name":"A","name":"B"}]})",
        R"({"name":"Other","objects":[]})",
    };
    for (const char* text : texts) {
        write("scenes/S.json", text);
        // The plain result is taken first as the yardstick, and is "" for the good scene. The
        // prefetched build must then give the same text, so an error met while prefetching has to
        // wait until the build.
        const std::string unprefetched = firstError("S");
        loader().prefetchScene("S");
        EXPECT_EQ(firstError("S"), unprefetched) << text;
    }
    // The loop left a faulty S.json behind, so the good text is written and prefetched again;
    // nothing kept from the earlier prefetches may show up. A speed of 2 proves the file was used,
    // as the member default is 3.
    write("scenes/S.json", texts[0]);
    loader().prefetchScene("S");
    EXPECT_EQ(load("S").find("A")->getComponent<Mover>()->speed, 2.0f);
    // Prefetching a scene that doesn't exist must not throw; the usual error appears when the
    // scene is built.
    loader().prefetchScene("Nope");
    EXPECT_EQ(firstError("Nope"), R"(no scene named "Nope")");
}

TEST_F(SceneLoadTest, DisabledComponentIsKeptDisabled) {
    // A disabled component is still created and found by getComponent; just its enabled flag is
    // off.
    writeScene("S", R"({"name":"A","components":[{"type":"Mover","enabled":false}]})");
    EXPECT_FALSE(load("S").find("A")->getComponent<Mover>()->enabled());
}

}  // namespace
}  // namespace test
