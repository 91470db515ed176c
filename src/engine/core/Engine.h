// Engine: one running game. Owns the active scene, the frame order, the clocks, the random
// source, the log, the trace, timed sequences and the systems. No globals: tests make several.
//
// One frame (runFrame):
//   1. systems' beginFrame (input)
//   2. while accumulated time allows: fixedUpdate of active components, systems' fixedStep
//   3. update of active components in creation order (start() first where due); sequences
//   4. systems' lateFrame; end of frame: destroyed objects freed, delayed destroys, scene load
//   5. systems' render, when rendering is wanted
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace eng {

class Engine {
public:
    // Fills a fresh scene with the objects of the scene called `name`. Throws on bad content.
    using SceneBuilder = std::function<void(Scene& scene)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }

    // The local date and time, as ticks: the launch time, run on by the application clock.
    std::int64_t localTicks() const;
    void setLaunchLocalTicks(std::int64_t ticks) { launchTicks_ = ticks; }

    // Scenes. loadScene takes effect at the end of the frame; loadSceneNow at once (start-up).
    void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    // Whether a scene of that name can be loaded; without a catalogue every name is taken on trust.
    using SceneCatalog = std::function<bool(const std::string& name)>;
    void setSceneCatalog(SceneCatalog catalog) { catalog_ = std::move(catalog); }
    bool hasScene(const std::string& name) const { return !catalog_ || catalog_(name); }
    void loadScene(std::string name) { pendingScene_ = std::move(name); }
    void loadSceneNow(const std::string& name);
    Scene* activeScene() const { return scene_.get(); }
    std::string activeSceneName() const { return scene_ ? scene_->name() : std::string(); }

    // Systems (owned) and services (borrowed), found by type.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        services_[typeid(T)] = system.get();
        ++servicesVersion_;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    void provide(T* service) {
        services_[typeid(T)] = service;
        ++servicesVersion_;
    }
    template <class T>
    T* find() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Changes whenever a system or service is added: what find() gave stays good until then.
    unsigned servicesVersion() const { return servicesVersion_; }

    // The frame. openFrame() starts the next frame's count early, for input that arrives before
    // runFrame (script clicks): what it causes is traced and timed in that frame. runFrame opens
    // the frame itself when nobody has.
    void openFrame();
    void runFrame(float deltaSeconds, std::optional<float> unscaledSeconds = std::nullopt);
    void render();
    // Whether the frame being run will be drawn: the app loop says so before each frame, and a
    // headless run draws only the frames of its screenshots. Animation that only shows waits
    // for those (ClipPlayer and Animator, cullWhenUnseen).
    bool drawsThisFrame() const { return drawsThisFrame_; }
    void setDrawsThisFrame(bool draws) { drawsThisFrame_ = draws; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs the quit notification once: components' onApplicationQuit, systems, trace "quit".
    void quit();
    bool hasQuit() const { return hasQuit_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Called by SceneObject and Component; not for game code.
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    SequenceHandle startSequence(Component& owner, Sequence sequence);
    void stopSequence(const SequenceHandle& handle);
    void stopSequences(const Component& owner);
    void runCreationSetUp(Component& component);
    void componentActivityChanged(Component& component);

private:
    struct RunningSequence {
        Ref<Component> owner;
        Sequence::Handle handle;
        std::shared_ptr<SequenceState> state;
        std::shared_ptr<bool> doneFlag;
    };

    void fixedSteps();
    void updateComponents();
    void runDueStarts();
    void startNow(Component& component);
    void resumeSequences();
    bool advance(RunningSequence& running);  // false when the sequence has ended
    void end(RunningSequence& running);
    void endFrame();
    void switchToPendingScene();
    void compactComponents();
    void setDormant(Component& component, ComponentList& list);
    void wake(Component& component);
    static std::size_t placeAfter(const Component& component, const ComponentList& list, unsigned shifts,
                                  std::size_t index);
    void endAllSequences();  // a scene switch or the engine's end

    Time time_;
    Random random_;
    Log log_;
    Trace trace_;
    std::int64_t launchTicks_ = 0;
    long long framesBegun_ = 0;
    bool frameOpen_ = false;
    double accumulator_ = 0.0;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool hasQuit_ = false;

    SceneBuilder builder_;
    SceneCatalog catalog_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;

    // Every component in creation order, and those whose hooks are still to be called: the ones
    // that may have update() or fixedUpdate() and are not switched off (both in rank order), and
    // the ones whose start() is due.
    std::uint64_t nextRank_ = 0;
    ComponentList components_{Component::kAllComponents};
    ComponentList updating_{Component::kUpdating};
    ComponentList fixedUpdating_{Component::kFixedUpdating};
    ComponentList startsDue_{Component::kStartDue};
    std::vector<RunningSequence> sequences_;
    std::vector<void*> resuming_;  // coroutine frames running now, innermost last
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, void*> services_;
    unsigned servicesVersion_ = 0;
    bool drawsThisFrame_ = false;
};

}  // namespace eng
