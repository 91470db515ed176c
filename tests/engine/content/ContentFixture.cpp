/*
 * Sets up a temporary content folder for each test, with the test components registered, and
 * removes it afterwards. Tests write JSON below root_ and then build it by one of two routes: load
 * makes the scene active in engine_, while firstError builds into a scratch engine and returns the
 * message. Both go through the one loader that loader() creates on first use and keeps.
 */
#include "ContentFixture.h"

#include <fstream>
#include <random>

namespace test {

namespace fs = std::filesystem;

ContentTest::ContentTest() {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("cubetrail-content-" + std::to_string(rd()));
    root_ = dir_ / "content";
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "Resources" / "Prefabs");
    registry_.add<Mover>("Mover");
    registry_.add<Holder>("Holder");
    registry_.add<Probe>("Probe");
    assets_ = std::make_unique<eng::Assets>(root_);
    engine_.log().addSink([this](std::string_view line) { log_.emplace_back(line); });
}

ContentTest::~ContentTest() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void ContentTest::write(const std::string& relative, const std::string& text) const {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void ContentTest::writeScene(const std::string& name, const std::string& objects) const {
    write("scenes/" + name + ".json", R"({"name":")" + name + R"(","objects":[)" + objects + "]}");
}

eng::ContentLoader& ContentTest::loader() {
    if (!loader_) loader_ = std::make_unique<eng::ContentLoader>(root_, registry_, *assets_);
    return *loader_;
}

eng::Scene& ContentTest::load(const std::string& name) {
    engine_.setSceneBuilder([this](eng::Scene& scene) { loader().buildScene(scene.name(), scene); });
    engine_.loadSceneNow(name);
    return *engine_.activeScene();
}

std::string ContentTest::firstError(const std::string& name) {
    eng::Engine scratch;
    eng::Scene scene(scratch, name);
    // Just ContentError becomes a result; another exception type passes through and fails the
    // test.
    try {
        loader().buildScene(name, scene);
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace test
