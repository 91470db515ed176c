// One frame of a scene of 2,000 objects, each with one trivial per-frame component.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

// Measures steady-state frames of an engine whose scene builder fills the scene with identical
// objects. One case gives each object just a component that adds to an angle; the other adds a
// coroutine that keeps waiting on a timer. The difference between the two is the cost of the
// running sequences.
struct Spinner : eng::Component {
    float angle = 0.0f;
    void update() override { angle += engine().time().deltaTime; }
};

struct Waiter : eng::Component {
    void start() override { startSequence(loop()); }
    eng::Sequence loop() {
        // At 1/60 s a frame, 0.1 s is about 6 frames, so most frames find the sequence still
        // waiting.
        for (;;) co_await eng::waitSeconds(0.1f);
    }
};

void buildScene(eng::Scene& scene, int objects, bool withSequences) {
    for (int i = 0; i < objects; ++i) {
        eng::SceneObject* o = scene.createObject("Object " + std::to_string(i));
        o->addComponent<Spinner>();
        if (withSequences) o->addComponent<Waiter>();
        o->transform().setLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        scene.finishBuilding(*o);
    }
}

void BM_FrameOf2000TrivialComponents(benchmark::State& state) {
    eng::Engine engine;
    engine.setSceneBuilder([](eng::Scene& s) { buildScene(s, 2000, false); });
    engine.loadSceneNow("Bench");
    // One frame runs before timing, keeping first-frame work out of the measurement.
    engine.runFrame(1.0f / 60.0f);
    for (auto _ : state) engine.runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf2000TrivialComponents)->Unit(benchmark::kMicrosecond);

// The same objects each with a running timed sequence too.
void BM_FrameOf2000WithSequences(benchmark::State& state) {
    eng::Engine engine;
    engine.setSceneBuilder([](eng::Scene& s) { buildScene(s, 2000, true); });
    engine.loadSceneNow("Bench");
    engine.runFrame(1.0f / 60.0f);
    for (auto _ : state) engine.runFrame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf2000WithSequences)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
