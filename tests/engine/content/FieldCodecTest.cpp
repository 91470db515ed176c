// Field values read from a scene: kinds, defaults, and the wording of errors.
#include <glm/gtc/epsilon.hpp>

#include "ContentFixture.h"
#include "engine/core/Transform.h"

namespace test {
namespace {


// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FieldCodecTest : public ContentTest {};

TEST_F(FieldCodecTest, FillsGivenFieldsAndKeepsMemberDefaults) {
    // Rotations are Euler angles in degrees, so 90 about y turns forward onto +x. The laps value
    // 4.0 checks that a number with a zero fraction is accepted for an int field.
    writeScene("S", R"({"name":"Player","tag":"Player","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2],
        "components":[{"type":"Mover","fields":{"speed":5.5,"label":"fast","offset":[1,2,3],
          "colour":"#FF000080","turn":[90,0,0],"steps":[1,2,3],"loud":true,"laps":4.0}}]})");
    eng::Scene& scene = load("S");
    SceneObject* player = scene.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(player->transform().localScale(), glm::vec3(2, 2, 2));
    // Compared with a tolerance because the rotation goes through trigonometry, which leaves tiny
    // errors where the exact result is 0 or 1.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(player->transform().forward(), glm::vec3(1, 0, 0), 1e-5f)));

    auto* m = player->getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 5.5f);
    EXPECT_EQ(m->laps, 4);
    EXPECT_EQ(m->label, "fast");
    EXPECT_EQ(m->offset, glm::vec3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(m->colour, glm::vec4(1, 0, 0, 128 / 255.0f), 1e-6f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(m->turn, eng::quatFromEuler({90, 0, 0}), 1e-6f)));
    EXPECT_EQ(m->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(m->loud);

    // A component with no "fields" key keeps its C++ member initialisers, and its reference and
    // asset fields stay empty.
    writeScene("Defaults", R"({"name":"A","components":[{"type":"Mover"}]})");
    auto* d = load("Defaults").find("A")->getComponent<Mover>();
    EXPECT_FLOAT_EQ(d->speed, 3.0f);
    EXPECT_EQ(d->laps, 1);
    EXPECT_EQ(d->label, "none");
    EXPECT_FALSE(d->target);
    EXPECT_EQ(d->effect, nullptr);
}

TEST_F(FieldCodecTest, ColourForms) {
    // Three numbers or six hex digits leave alpha at 1; a fourth number sets it. Exact comparison
    // works because 0, 0.25, 0.5 and 1 have exact float forms and ff becomes 255 / 255 = 1.
    writeScene("S", R"({"name":"A","components":[{"type":"Mover","fields":{"colour":[0.5,0.25,0]}}]},
                       {"name":"B","components":[{"type":"Mover","fields":{"colour":"#00ff00"}}]},
                       {"name":"C","components":[{"type":"Mover","fields":{"colour":[0,0,1,0.5]}}]})");
    eng::Scene& scene = load("S");
    EXPECT_EQ(scene.find("A")->getComponent<Mover>()->colour, glm::vec4(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(scene.find("B")->getComponent<Mover>()->colour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(scene.find("C")->getComponent<Mover>()->colour, glm::vec4(0, 0, 1, 0.5f));
}

TEST_F(FieldCodecTest, WrongValuesNameFileObjectFieldAndWhatWasExpected) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // Values aren't converted between kinds: 1 is no boolean and 7 no string. 3000000000 is a
    // valid integer but exceeds the int limit of 2147483647, so it has its own message. List items
    // count from 0, so "item 1" is the "x" in [1,"x"]. The unknown field "sped" lists the known
    // names in the order declareFields adds them.
    const Case cases[] = {
        {R"("speed":"fast")", R"(field "speed" of Mover: expected a number, got "fast")"},
        {R"("laps":2.5)", R"(field "laps" of Mover: expected an integer, got 2.5)"},
        {R"("laps":3000000000)", R"(field "laps" of Mover: integer out of range: 3000000000)"},
        {R"("label":7)", R"(field "label" of Mover: expected a string, got 7)"},
        {R"("loud":1)", R"(field "loud" of Mover: expected a boolean, got 1)"},
        {R"("offset":[1,2])", R"(field "offset" of Mover: expected a list of 3 numbers, got [1,2])"},
        {R"("colour":"#GG0000")", R"(field "colour" of Mover: expected a colour or list of 4 numbers, got "#GG0000")"},
        {R"("steps":[1,"x"])", R"(field "steps" of Mover: item 1: expected an integer, got "x")"},
        {R"("target":3)", R"(field "target" of Mover: expected an object reference, got 3)"},
        {R"("effect":"Prefabs/Nothing")", R"(field "effect" of Mover: no asset "Prefabs/Nothing")"},
        {R"("sped":1)", R"(field "sped" of Mover: no such field (it has speed, laps, label, )"},
    };
    for (const auto& c : cases) {
        // The Mover sits on a child object, so the message has to give the path "Player/Cubes" and
        // not just the object's own name. The loader is kept between rounds, so the loop relies on
        // S.json being read anew each time.
        writeScene("S", std::string(R"({"name":"Player","children":[{"name":"Cubes","components":[{"type":"Mover","fields":{)") +
                            c.fields + "}}]}]}");
        // A prefix match, as some expected texts stop early: the asset error goes on to say where
        // it looked, and the "sped" error goes on with more field names.
        EXPECT_THAT(firstError("S"), ::testing::StartsWith(std::string(R"(content/scenes/S.json: object "Player/Cubes": )") +
                                                           c.message))
            << c.fields;
    }
}

TEST_F(FieldCodecTest, RequiredFieldMissingOrNullIsAnError) {
    // Without a "fields" key nothing in the file mentions target, so the required check must also
    // cover fields that were not given.
    writeScene("S", R"({"name":"Player","components":[{"type":"Holder"}]})");
    EXPECT_EQ(firstError("S"),
              R"(content/scenes/S.json: object "Player": field "target" of Holder: required object reference is missing)");
    // An explicit null counts as missing for a required reference, with the same message. Optional
    // references accept it.
    writeScene("S", R"({"name":"Player","components":[{"type":"Holder","fields":{"target":null}}]})");
    EXPECT_EQ(firstError("S"),
              R"(content/scenes/S.json: object "Player": field "target" of Holder: required object reference is missing)");
}

}  // namespace
}  // namespace test
