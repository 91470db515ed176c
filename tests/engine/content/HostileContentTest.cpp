// Content written to break the loader: each case must end in a short ContentError naming the
// file and where in it, from loading and from validation alike, never in a crash.
#include "ContentFixture.h"

#include <functional>

namespace test {
namespace {

using ::testing::HasSubstr;

std::string repeated(const std::string& text, int times) {
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// `depth` objects, each the only child of the one before.
std::string nestedChildren(int depth) {
    return repeated(R"({"name":"n","children":[)", depth) + R"({"name":"leaf"})" + repeated("]}", depth);
}

struct HostileCase {
    const char* name;
    // The scene's objects (a JSON array's inside), or a whole file when it starts with "!".
    std::function<std::string()> objects;
    std::vector<std::string> messageHas;
    // Templates T0..T22 beside the scene, T0 fanning out to 2^22 objects.
    bool fanOutTemplates = false;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileContentTest : public ContentTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    // Template T0 instantiates T1 twice, T1 instantiates T2 twice, ... : 2^levels objects in all.
    void writeFanOut(int levels) const {
        for (int i = 0; i < levels; ++i) {
            const std::string name = "T" + std::to_string(i);
            const std::string next = "Prefabs/T" + std::to_string(i + 1);
            write("Resources/Prefabs/" + name + ".json",
                  R"({"name":")" + name + R"(","root":{"name":"r","children":[{"template":")" + next +
                      R"("},{"template":")" + next + R"("}]}})");
        }
        const std::string last = "T" + std::to_string(levels);
        write("Resources/Prefabs/" + last + ".json", R"({"name":")" + last + R"(","root":{"name":"leaf"}})");
    }

    void writeCase() {
        if (GetParam().fanOutTemplates) writeFanOut(22);
        const std::string text = GetParam().objects();
        if (text.rfind('!', 0) == 0)
            write("scenes/A.json", text.substr(1));
        else
            writeScene("A", text);
    }
};

TEST_P(HostileContentTest, IsAShortErrorNamingTheFileAndPlace) {
    writeCase();
    const std::string error = firstError("A");
    EXPECT_THAT(error, HasSubstr("content/"));
    for (const auto& part : GetParam().messageHas) EXPECT_THAT(error, HasSubstr(part));
    EXPECT_LT(error.size(), 400u) << "the message must not copy the value";

    std::vector<std::string> all;
    for (const auto& e : loader().validateAll()) all.push_back(e.what());
    EXPECT_THAT(all, ::testing::Contains(error));
}

const HostileCase kHostile[] = {
    {"NumberPastDouble",
     [] { return std::string(R"({"name":"P","components":[{"type":"Mover","fields":{"speed":1e309}}]})"); },
     {"content/scenes/A.json", "objects[0].components[0].fields.speed", "number overflow"}},
    {"ChildrenNestedDeep", [] { return nestedChildren(17000); },
     {"content/scenes/A.json", "nested more than 128"}},
    {"ListsNestedDeep",
     [] {
         return R"({"name":"P","components":[{"type":"Mover","fields":{"steps":)" + repeated("[", 47000) +
                repeated("]", 47000) + "}}]}";
     },
     {"content/scenes/A.json", "nested more than 128", "objects[0].components[0].fields.steps"}},
    {"DuplicateKey", [] { return std::string(R"({"name":"P","tag":"a","tag":"b"})"); },
     {"content/scenes/A.json", R"(object "objects[0]": field "tag": the key appears twice)"}},
    {"DuplicateTopLevelKey", [] { return std::string(R"(!{"name":"A","objects":[],"objects":[]})"); },
     {"content/scenes/A.json", R"(field "objects": the key appears twice)"}},
    {"TemplateFanOut", [] { return std::string(R"({"template":"Prefabs/T0"})"); },
     {"content/Resources/Prefabs/T", "more than 20000 objects"},
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileContentTest, ::testing::ValuesIn(kHostile),
                         [](const auto& param) { return std::string(param.param.name); });

// A field declared with bounds refuses numbers outside them, naming the field.
struct Burst : eng::Component {
    int count = 0;
    static void declareFields(eng::FieldTable<Burst>& f) { f.add("count", &Burst::count).between(0, 10000); }
};

TEST_F(ContentTest, BoundedFieldRefusesHugeCounts) {
    registry_.add<Burst>("Burst");
    for (const char* value : {"2000000000", "-1", "10001"}) {
        writeScene("A", std::string(R"({"name":"P","components":[{"type":"Burst","fields":{"count":)") + value + "}}]}");
        EXPECT_EQ(firstError("A"), std::string(R"(content/scenes/A.json: object "P": field "count" of Burst: )") +
                                       "must be from 0 to 10000, got " + value);
    }
    writeScene("A", R"({"name":"P","components":[{"type":"Burst","fields":{"count":10000}}]})");
    EXPECT_EQ(firstError("A"), "");
}

}  // namespace
}  // namespace test
