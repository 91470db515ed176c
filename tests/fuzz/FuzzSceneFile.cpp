// Fuzz target: a scene file as the loader reads it. The bytes become content/scenes/Fuzz.json
// beside two fixed templates, loaded with a registry of components that have every kind of
// field; any outcome but a ContentError (a crash, a leak, a hang, another exception) is a bug.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"

namespace {

namespace fs = std::filesystem;

struct Everything : eng::Component {
    float speed = 0;
    int count = 0;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    glm::quat turn{1, 0, 0, 0};
    std::vector<int> steps;
    eng::Ref<eng::SceneObject> target;
    std::vector<eng::Ref<eng::SceneObject>> targets;
    std::shared_ptr<eng::ObjectTemplate> effect;
    static void declareFields(eng::FieldTable<Everything>& f) {
        f.add("speed", &Everything::speed);
        f.add("count", &Everything::count).between(0, 10000);
        f.add("flag", &Everything::flag);
        f.add("label", &Everything::label);
        f.add("offset", &Everything::offset);
        f.add("colour", &Everything::colour);
        f.add("turn", &Everything::turn);
        f.add("steps", &Everything::steps);
        f.add("target", &Everything::target);
        f.add("targets", &Everything::targets);
        f.add("effect", &Everything::effect);
    }
};

struct Required : eng::Component {
    eng::Ref<Everything> other;
    static void declareFields(eng::FieldTable<Required>& f) { f.add("other", &Required::other).required(); }
};

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One content folder for the whole run, made on first use.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "cubetrail-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = fs::path(pattern) / "content";
        write(root / "Resources/Prefabs/Cube.json",
              R"({"name":"Cube","root":{"name":"Cube","components":[{"type":"Everything","fields":{"target":"Glow"}}],)"
              R"("children":[{"name":"Glow"}]}})");
        write(root / "Resources/Prefabs/Pair.json",
              R"({"name":"Pair","root":{"name":"Pair","children":[{"template":"Prefabs/Cube"},{"template":"Prefabs/Cube"}]}})");
        registry.add<Everything>("Everything");
        registry.add<Required>("Required");
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root.parent_path(), ec);
    }
    fs::path root;
    eng::ComponentRegistry registry;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Folder folder;
    write(folder.root / "scenes/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
    // A fresh cache each time, so one input's templates never leak into the next.
    eng::Assets assets(folder.root);
    eng::ContentLoader loader(folder.root, folder.registry, assets);
    eng::Engine engine;
    eng::Scene scene(engine, "Fuzz");
    try {
        loader.buildScene("Fuzz", scene);
    } catch (const eng::ContentError&) {
    }
    return 0;
}
