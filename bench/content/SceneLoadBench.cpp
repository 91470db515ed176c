// Loading a 2,000-object scene into a Scene, against parsing its JSON alone.
#include <benchmark/benchmark.h>

#include "engine/content/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// Times three ways of handling one generated scene file: a plain nlohmann parse, the engine's
// checked read, and a full build into a Scene. All three share one fixture, which writes the file
// to a temporary content folder, registers the component type its JSON names, and holds the
// loader. Setting the times side by side shows how much of a load goes on parsing and how much on
// building objects.
struct Spin : eng::Component {
    float speed = 1;
    int steps = 0;
    static void declareFields(eng::FieldTable<Spin>& f) {
        f.add("speed", &Spin::speed);
        f.add("steps", &Spin::steps);
    }
};

// Keep this a multiple of 10: 2000 / 10 = 200 roots, plus 200 * 9 = 1800 children, gives 2000.
// With 2005 the text would still hold 2000 objects and the count check in BM_LoadSceneFile would
// fail.
constexpr int kObjects = 2000;

// 200 roots with 9 children each.
std::string sceneText() {
    std::ostringstream out;
    out << R"({"name":"Big","objects":[)";
    for (int r = 0; r < kObjects / 10; ++r) {
        // JSON allows no trailing comma, so the separator goes before each element but the first.
        if (r) out << ',';
        out << R"({"name":"Row)" << r << R"(","position":[0,0,)" << r << R"(],"rotation":[0,90,0],"scale":[1,1,1],)"
            << R"("components":[{"type":"Spin","fields":{"speed":2.5,"steps":)" << r << "}}],\"children\":[";
        for (int c = 0; c < 9; ++c) {
            if (c) out << ',';
            out << R"({"name":"Cube)" << c << R"(","tag":"CollectableCube","position":[)" << c
                << R"(,1,0],"rotation":[0,0,0],"scale":[1,1,1],"components":[{"type":"Spin","fields":{"speed":)" << c
                << R"(,"steps":3}}]})";
        }
        out << "]}";
    }
    out << "]}";
    return out.str();
}

class Fixture {
public:
    Fixture() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("cubetrail-bench-" + std::to_string(rd()));
        fs::create_directories(dir_ / "content" / "scenes");
        text_ = sceneText();
        // The temporary stream closes at the end of this statement, so the whole text is written
        // out before anything reads the file.
        std::ofstream(dir_ / "content" / "scenes" / "Big.json") << text_;
        // The name has to match the "type" string that sceneText writes.
        registry_.add<Spin>("Spin");
        assets_ = std::make_unique<eng::Assets>(dir_ / "content");
        loader_ = std::make_unique<eng::ContentLoader>(dir_ / "content", registry_, *assets_);
    }
    ~Fixture() {
        // With an error code, a failed removal is not thrown out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& text() const { return text_; }
    // Gives the temporary root folder; callers append the path down to Big.json.
    const fs::path& file() const { return dir_; }
    const eng::ContentLoader& loader() const { return *loader_; }

private:
    fs::path dir_;
    std::string text_;
    eng::ComponentRegistry registry_;
    std::unique_ptr<eng::Assets> assets_;
    // Declared last so that it is destroyed first, before the assets and registry it was built
    // from.
    std::unique_ptr<eng::ContentLoader> loader_;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ParseJsonOnly(benchmark::State& state) {
    const fs::path file = fixture().file() / "content" / "scenes" / "Big.json";
    for (auto _ : state) {
        // Read the file too, as the loader does, so the two measure the same input work.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str());
        // Keeps the compiler from dropping the unused result; doc is also freed within the timed
        // iteration.
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMillisecond);

// The loader's parse: the same text, with the checks for duplicate keys, depth and where an
// error stands.
void BM_ParseJsonChecked(benchmark::State& state) {
    const fs::path file = fixture().file() / "content" / "scenes" / "Big.json";
    for (auto _ : state) {
        auto doc = eng::readJsonFile("Big.json", file);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseJsonChecked)->Unit(benchmark::kMillisecond);

void BM_LoadSceneFile(benchmark::State& state) {
    for (auto _ : state) {
        // Only the load is timed, not making the engine or tearing the scene down.
        state.PauseTiming();
        auto engine = std::make_unique<eng::Engine>();
        auto scene = std::make_unique<eng::Scene>(*engine, "Big");
        state.ResumeTiming();
        fixture().loader().buildScene("Big", *scene);
        state.PauseTiming();
        if (scene->objects().size() != static_cast<std::size_t>(kObjects)) state.SkipWithError("wrong object count");
        // The scene was constructed on the engine, so it goes first.
        scene.reset();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
