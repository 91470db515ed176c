// Templates: instances in scenes, overrides, references inside a template, and run-time copies.
#include "ContentFixture.h"
#include "engine/core/Transform.h"

namespace test {
namespace {

using ::testing::ElementsAre;

// Supplies the StackCube template that most of the tests build on. Its root and its Glow child
// each carry a Mover with a different speed (1 and 2), so a value read from the wrong object shows
// up at once.
class TemplateTest : public ContentTest {
protected:
    void SetUp() override {
        // Holder's references are relative to the template's root, so renaming an instance keeps them.
        write("Resources/Prefabs/StackCube.json", R"({"name":"StackCube","root":
            {"name":"StackCube","tag":"CollectableCube","position":[0,1,0],
             "components":[{"type":"Mover","fields":{"speed":1,"label":"cube"}},
                           {"type":"Holder","fields":{"target":"Glow","mover":""}}],
             "children":[{"name":"Glow","components":[{"type":"Mover","fields":{"speed":2}}]}]}})");
    }
};

TEST_F(TemplateTest, InstancesTakeOverridesAndKeepTheirOwnReferences) {
    // The first instance changes its root and its child, the second changes nothing, and Camera
    // refers into both instances by path from outside. One load therefore shows whether overrides
    // stay within the instance that states them.
    writeScene("S", R"J(
        {"template":"Prefabs/StackCube","name":"Cube (1)","position":[5,0,0],"tag":"Other",
         "overrides":{"":{"Mover":{"speed":9}},"Glow":{"active":false,"Mover":{"label":"glow"}}}},
        {"template":"Prefabs/StackCube"},
        {"name":"Camera","components":[{"type":"Holder","fields":{"target":"Cube (1)/Glow","mover":"StackCube"}}]})J");
    eng::Scene& scene = load("S");
    auto roots = scene.roots();
    // An assertion that stops the test, because the lines below index roots up to 2. The roots are
    // expected in the order the scene file lists them.
    ASSERT_EQ(roots.size(), 3u);
    SceneObject* first = roots[0];
    SceneObject* second = roots[1];
    EXPECT_EQ(first->name(), "Cube (1)");
    EXPECT_EQ(first->tag(), "Other");
    // The scene's position replaces the template's [0,1,0] and is not added to it: y is 0 here,
    // not 1.
    EXPECT_EQ(first->transform().localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(first->getComponent<Mover>()->speed, 9.0f);
    EXPECT_EQ(first->getComponent<Mover>()->label, "cube");  // not overridden
    // Glow is the template's only child, hence index 0. The pointer is kept for the reference
    // checks further down.
    SceneObject* glow = &first->transform().child(0)->object();
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_EQ(glow->getComponent<Mover>()->label, "glow");
    // Overrides merge field by field: Glow's Mover got a new label above but keeps the speed of 2
    // from the template.
    EXPECT_EQ(glow->getComponent<Mover>()->speed, 2.0f);

    // The second instance must show the template's own values, so the overrides applied to the
    // first one may not have been written into the shared template.
    EXPECT_EQ(second->name(), "StackCube");
    EXPECT_EQ(second->tag(), "CollectableCube");
    EXPECT_EQ(second->transform().localPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(second->getComponent<Mover>()->speed, 1.0f);

    // Each instance's own references point into that instance.
    EXPECT_EQ(first->getComponent<Holder>()->target.get(), glow);
    // Holder's mover is a reference to a component, so it must resolve to this instance's Mover
    // and not to the one in its sibling instance.
    EXPECT_EQ(first->getComponent<Holder>()->mover.get(), first->getComponent<Mover>());
    EXPECT_EQ(second->getComponent<Holder>()->target.get(), &second->transform().child(0)->object());

    auto* camera = roots[2]->getComponent<Holder>();
    // The path uses the name given in the scene, "Cube (1)", and reaches Glow although that object
    // is switched off.
    EXPECT_EQ(camera->target.get(), glow);
    // The first instance was renamed, so "StackCube" at scene level can only mean the second one.
    // The field holds a component, so naming the object yields the Mover on it.
    EXPECT_EQ(camera->mover.get(), second->getComponent<Mover>());
}

// Every case holds a single mistake and the whole message is compared, so a change of wording in
// the loader must be made here too. Errors inside an instance name the object by its scene path:
// with the instance called C, the child is "C/Glow".
TEST_F(TemplateTest, OverrideErrors) {
    struct Case {
        const char* overrides;
        const char* message;
    };
    const Case cases[] = {
        {R"({"Nope":{"active":false}})",
         R"(object "C": field "overrides": "Nope" names no object in template "Prefabs/StackCube")"},
        {R"({"Glow":{"Holder":{"target":""}}})", R"(object "C/Glow": field "overrides": the object has no Holder component to override)"},
        {R"({"":{"Mover":{"speed":"x"}}})", R"(object "C": field "speed" of Mover: expected a number, got "x")"},
        {R"({"":{"Mover":{"target":"Nope"}}})", R"(object "C": field "target" of Mover: no object at path "Nope")"},
        {R"({"":{"Spinner":{}}})", R"(object "C": field "overrides": unknown component type "Spinner")"},
        {R"({"Glow":{"active":1}})", R"(object "C/Glow": field "active": expected a boolean, got 1)"},
    };
    for (const auto& c : cases) {
        // The override text is pasted in as the last value of the instance, and the closing brace
        // added after it ends the instance object. A case must therefore be a complete JSON object
        // of its own.
        writeScene("S", std::string(R"({"template":"Prefabs/StackCube","name":"C","overrides":)") + c.overrides + "}");
        EXPECT_EQ(firstError("S"), std::string("content/scenes/S.json: ") + c.message) << c.overrides;
    }
    // An unknown template is the scene's mistake, so the message names the scene file and the
    // instance's "template" field.
    writeScene("S", R"({"template":"Prefabs/Missing","name":"C"})");
    EXPECT_EQ(firstError("S"), R"(content/scenes/S.json: object "C": field "template": no template "Prefabs/Missing")");
}

TEST_F(TemplateTest, OverrideReferencesResolveInTheSceneFile) {
    // StackCube holds no object named Target, so the reference can resolve only if an override's
    // path is looked up in the scene that wrote it, unlike the paths written in the template
    // itself.
    writeScene("S", R"({"name":"Target"},
        {"template":"Prefabs/StackCube","name":"C","overrides":{"":{"Holder":{"target":"Target"}}}})");
    eng::Scene& scene = load("S");
    EXPECT_EQ(scene.find("C")->getComponent<Holder>()->target.get(), scene.find("Target"));
}

TEST_F(TemplateTest, ABadTemplateIsReportedInItsOwnFile) {
    write("Resources/Prefabs/Broken.json",
          R"({"name":"Broken","root":{"name":"Broken","components":[{"type":"Mover","fields":{"laps":"many"}}]}})");
    writeScene("S", R"({"template":"Prefabs/Broken"})");
    // The scene merely uses the template, so the path in the message is the template's file and
    // the object is named as in that file, without any scene path.
    EXPECT_EQ(firstError("S"),
              R"(content/Resources/Prefabs/Broken.json: object "Broken": field "laps" of Mover: expected an integer, got "many")");
    // The field of a component that names the broken template reports the same, without loading twice.
    writeScene("S", R"({"name":"A","components":[{"type":"Mover","fields":{"effect":"Prefabs/Broken"}}]})");
    // Only the start of the message is compared, which is enough to tell the template's file from
    // the scene's.
    EXPECT_THAT(firstError("S"), ::testing::StartsWith("content/Resources/Prefabs/Broken.json"));
}

TEST_F(TemplateTest, ATemplateMayNameItselfInAFieldButNotContainItself) {
    // A field that names a template is only a reference, so Spawner may point back to itself. A
    // child that is an instance must be expanded while loading, which would never end for Nest
    // below.
    write("Resources/Prefabs/Spawner.json",
          R"({"name":"Spawner","root":{"name":"Spawner","components":[{"type":"Mover","fields":{"effect":"Prefabs/Spawner"}}]}})");
    writeScene("S", R"({"template":"Prefabs/Spawner"})");
    eng::Scene& scene = load("S");
    // Compares the asset itself, not its contents: the field must hold the same loaded template
    // that assets_ hands out for that name.
    EXPECT_EQ(scene.find("Spawner")->getComponent<Mover>()->effect, assets_->load<eng::ObjectTemplate>("Prefabs/Spawner"));

    write("Resources/Prefabs/Nest.json",
          R"({"name":"Nest","root":{"name":"Nest","children":[{"template":"Prefabs/Nest"}]}})");
    // Caught by hand because the exact text matters, and EXPECT_THROW would check only the type.
    // The template is loaded directly, so no scene is involved.
    try {
        assets_->load<eng::ObjectTemplate>("Prefabs/Nest");
        FAIL() << "a template containing itself loaded";
    } catch (const eng::ContentError& e) {
        EXPECT_STREQ(e.what(), R"(content/Resources/Prefabs/Nest.json: template "Nest" contains an instance of itself)");
    }
}

TEST_F(TemplateTest, RunTimeCopiesRunTheirSetUps) {
    write("Resources/Prefabs/Effect.json", R"({"name":"Effect","root":{"name":"Effect",
        "components":[{"type":"Probe","fields":{"watch":"Spark"}}],"children":[{"name":"Spark"}]}})");
    // The scene holds no instance of Effect, only a field naming it, so the template is loaded
    // along with the scene while no object of it is placed there.
    writeScene("S", R"({"name":"Player","components":[{"type":"Mover","fields":{"effect":"Prefabs/Effect"}}]})");
    eng::Scene& scene = load("S");
    auto effect = scene.find("Player")->getComponent<Mover>()->effect;
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), "Effect");
    SceneObject* copy = scene.instantiate(*effect, {1, 2, 3}, eng::quatFromEuler({0, 0, 0}));
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    // ElementsAre demands exactly this one entry: loading the scene and the template may leave
    // none in log_, and the copy's own must be there as soon as instantiate returns.
    EXPECT_THAT(log_, ElementsAre("awake Effect ok"));
    // Making a copy must not replace the loaded template: asking for it again still gives the one
    // the field holds.
    EXPECT_EQ(effect, assets_->load<eng::ObjectTemplate>("Prefabs/Effect"));
}

// A template copied at run time again and again (the stack cube at every pickup): every copy is
// what the file says, the first made when the template was checked at load and the later ones alike.
TEST_F(TemplateTest, EveryRunTimeCopyIsTheTemplateAsWritten) {
    // Rig mixes a disabled component, an inactive child, a list, a scale and a reference two
    // levels down, so that a property dropped while copying shows in one of the checks below.
    write("Resources/Prefabs/Rig.json", R"({"name":"Rig","root":{"name":"Rig","tag":"CollectableCube",
        "rotation":[0,90,0],"scale":[2,2,2],
        "components":[{"type":"Mover","enabled":false,"fields":{"speed":4,"steps":[3,1],"target":"Arm/Hand"}},
                      {"type":"Holder","fields":{"target":"Arm","mover":""}}],
        "children":[{"name":"Arm","position":[0,1,0],"active":false,
                     "children":[{"name":"Hand","components":[{"type":"Mover","fields":{"label":"hand"}}]}]}]}})");
    writeScene("S", R"({"name":"Player","components":[{"type":"Mover","fields":{"effect":"Prefabs/Rig"}}]})");
    eng::Scene& scene = load("S");
    auto rig = scene.find("Player")->getComponent<Mover>()->effect;
    ASSERT_NE(rig, nullptr);
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        // The copies stay in the scene side by side at x = 0, 1 and 2, so a later copy could
        // wrongly refer into an earlier one, which the pointer checks below would catch.
        SceneObject* root = scene.instantiate(*rig, {static_cast<float>(copy), 0, 0}, eng::quatFromEuler({0, 0, 0}));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), "Rig");
        EXPECT_EQ(root->tag(), "CollectableCube");
        EXPECT_EQ(root->transform().localScale(), glm::vec3(2.0f));
        // The child counts are asserted before child(0) is dereferenced, here and for arm, so a
        // missing child ends the test instead of crashing it.
        ASSERT_EQ(root->transform().childCount(), 1u);
        SceneObject* arm = &root->transform().child(0)->object();
        ASSERT_EQ(arm->transform().childCount(), 1u);
        SceneObject* hand = &arm->transform().child(0)->object();
        EXPECT_EQ(arm->name(), "Arm");
        EXPECT_FALSE(arm->activeSelf());
        EXPECT_EQ(arm->transform().localPosition(), glm::vec3(0, 1, 0));
        EXPECT_EQ(hand->name(), "Hand");
        // activeSelf is the object's own switch, so Hand stays on although Arm above it is off.
        EXPECT_TRUE(hand->activeSelf());
        ASSERT_EQ(root->components().size(), 2u);
        auto* mover = root->getComponent<Mover>();
        EXPECT_FALSE(mover->enabled());
        EXPECT_EQ(mover->speed, 4.0f);
        EXPECT_THAT(mover->steps, ElementsAre(3, 1));
        // Compared with the hand found by walking down this very copy, so a reference left
        // pointing into the template or into an earlier copy fails.
        EXPECT_EQ(mover->target.get(), hand);
        auto* holder = root->getComponent<Holder>();
        EXPECT_TRUE(holder->enabled());
        EXPECT_EQ(holder->target.get(), arm);
        EXPECT_EQ(holder->mover.get(), mover);
        ASSERT_NE(hand->getComponent<Mover>(), nullptr);
        EXPECT_EQ(hand->getComponent<Mover>()->label, "hand");
        // The file gives Hand's Mover no speed, so this is the component's default of 3, and not
        // the 4 set on the root's Mover.
        EXPECT_EQ(hand->getComponent<Mover>()->speed, 3.0f);
    }
}

}  // namespace
}  // namespace test
