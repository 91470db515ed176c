// Engine: the frame loop, component bookkeeping, timed sequences and scene switches.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/LocalTime.h"

namespace eng {

namespace {

// A frame of several seconds (a stall, a debugger) must not run hundreds of physics steps.
constexpr int kMaxFixedStepsPerFrame = 8;
// Seconds waits compare against accumulated float frame times; forgive their rounding.
constexpr double kWaitSlack = 1e-6;

}  // namespace

Engine::Engine() = default;

// Objects go first, while the systems still exist for anything their teardown reaches; the systems
// are released last.
Engine::~Engine() {
    if (scene_) scene_->destroyAll();
    endAllSequences();
    scene_.reset();
    systems_.clear();
}

// Follows unscaledTime, so it moves on once per frame and ignores timeScale; the cast drops any
// fraction of a tick.
std::int64_t Engine::localTicks() const {
    return launchTicks_ + static_cast<std::int64_t>(time_.unscaledTime * static_cast<double>(kTicksPerSecond));
}

void Engine::loadSceneNow(const std::string& name) {
    // Replaces a switch that was already waiting, so endFrame will not load that one afterwards.
    pendingScene_ = name;
    switchToPendingScene();
}

// The flag makes a second call within a frame do nothing, so opening the frame ahead of runFrame
// does not use up two frame numbers. runFrame clears it at the end.
void Engine::openFrame() {
    if (frameOpen_) return;
    frameOpen_ = true;
    time_.frameCount = framesBegun_++;
    trace_.setFrame(time_.frameCount);
}

// Physics steps run before the updates and sequences resume after them, so a resumed sequence sees
// what this frame's update() calls did. Collecting destroyed objects and pending scene switches
// wait for endFrame, once the loops over components are done. timeScale touches only deltaTime and
// time, not the unscaled pair.
void Engine::runFrame(float deltaSeconds, std::optional<float> unscaledSeconds) {
    openFrame();
    time_.unscaledDeltaTime = unscaledSeconds.value_or(deltaSeconds);
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.deltaTime = deltaSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    for (auto& s : systems_) s->beginFrame(*this);
    fixedSteps();
    updateComponents();
    resumeSequences();
    for (auto& s : systems_) s->lateFrame(*this);
    endFrame();
    frameOpen_ = false;
}

void Engine::render() {
    for (auto& s : systems_) s->render(*this);
}

void Engine::fixedSteps() {
    accumulator_ += time_.deltaTime;
    int steps = 0;
    float frameDelta = time_.deltaTime;
    while (accumulator_ + kWaitSlack >= time_.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        accumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        // By index and to the end: what a hook adds joins this step, as it always has.
        for (std::size_t i = 0; i < fixedUpdating_.size(); ++i) {
            Component* c = fixedUpdating_[i];
            if (!c) continue;
            if (!c->isActiveAndEnabled()) {
                setDormant(*c, fixedUpdating_);
                continue;
            }
            if (!c->awoken_) continue;
            const unsigned shifts = fixedUpdating_.shifts();
            if (!c->started_) {
                startNow(*c);
                if (!c->isActiveAndEnabled()) {
                    i = placeAfter(*c, fixedUpdating_, shifts, i);
                    continue;
                }
            }
            c->fixedUpdate();
            if (c->lacks(Component::kFixedUpdateHook)) fixedUpdating_.remove(*c);
            i = placeAfter(*c, fixedUpdating_, shifts, i);
        }
        for (auto& s : systems_) s->fixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::min<double>(accumulator_, time_.fixedDeltaTime);
}

void Engine::updateComponents() {
    runDueStarts();
    // Components added during this loop (ranked from here on) get their first update next frame.
    const std::uint64_t firstNew = nextRank_;
    for (std::size_t i = 0; i < updating_.size(); ++i) {
        Component* c = updating_[i];
        if (!c) continue;
        if (c->rank_ >= firstNew) break;
        if (!c->isActiveAndEnabled()) {
            setDormant(*c, updating_);
            continue;
        }
        if (!c->started_) continue;
        const unsigned shifts = updating_.shifts();
        c->update();
        if (c->lacks(Component::kUpdateHook)) updating_.remove(*c);
        i = placeAfter(*c, updating_, shifts, i);
    }
}

// A switched-off component costs the update loops nothing: it leaves them until it is switched
// on again (componentActivityChanged), and goes back at its rank, so the order stays creation's.
void Engine::setDormant(Component& component, ComponentList& list) {
    list.remove(component);
    component.dormant_ = static_cast<std::uint8_t>(component.dormant_ | (1u << list.slot()));
}

void Engine::wake(Component& component) {
    if (component.dormant_ == 0 || !component.isActiveAndEnabled()) return;
    if (component.dormant_ & (1u << Component::kUpdating)) updating_.insertByRank(component);
    if (component.dormant_ & (1u << Component::kFixedUpdating)) fixedUpdating_.insertByRank(component);
    component.dormant_ = 0;
}

// Where a loop by index over `list` goes on after `component`: the next index, unless a
// component put back meanwhile moved the entries, when it is the first one ranked after it.
std::size_t Engine::placeAfter(const Component& component, const ComponentList& list, unsigned shifts,
                               std::size_t index) {
    if (list.shifts() == shifts) return index;
    return list.after(component.rank_) - 1;
}

// Every due start() runs before the first update() of the frame, in creation order.
void Engine::runDueStarts() {
    if (startsDue_.size() == 0) return;
    // Components become due in the order they were activated; sorting by the full list restores
    // creation order. Any that a start() makes due join at the end and are handled in this same
    // loop, since size() is read each time round.
    startsDue_.sortByOrderIn(Component::kAllComponents);
    for (std::size_t i = 0; i < startsDue_.size(); ++i) {
        Component* c = startsDue_[i];
        if (!c) continue;
        startsDue_.remove(*c);
        // One switched off since it was due is due again when it comes back (see activity).
        if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) startNow(*c);
    }
    startsDue_.compact();
}

// Marked as started before start() is called, so a component that switches itself off and on
// inside it does not become due again.
void Engine::startNow(Component& component) {
    startsDue_.remove(component);
    component.started_ = true;
    component.start();
}

void Engine::registerComponent(Component& component) {
    component.rank_ = nextRank_++;
    components_.add(component);
    updating_.add(component);
    fixedUpdating_.add(component);
}

void Engine::unregisterComponent(Component& component) {
    components_.remove(component);
    updating_.remove(component);
    fixedUpdating_.remove(component);
    startsDue_.remove(component);
    component.dormant_ = 0;
}

// Moves entries to new indices, so it must not run inside a loop over these lists; endFrame calls
// it after them.
void Engine::compactComponents() {
    components_.compact();
    updating_.compact();
    fixedUpdating_.compact();
    startsDue_.compact();
}

// awoken_ is set before awake() so that a nested call cannot run it twice. Activity is looked at
// only afterwards, so onEnable() follows awake().
void Engine::runCreationSetUp(Component& component) {
    if (!component.awoken_) {
        component.awoken_ = true;
        component.awake();
    }
    componentActivityChanged(component);
}

void Engine::componentActivityChanged(Component& component) {
    wake(component);
    bool active = component.awoken_ && component.isActiveAndEnabled();
    if (active && !component.wasActive_) {
        component.wasActive_ = true;
        if (!component.started_) startsDue_.add(component);
        component.onEnable();
    } else if (!active && component.wasActive_) {
        component.wasActive_ = false;
        component.onDisable();
    }
}

// The sequence joins sequences_ only if its first run ends in a wait. An empty sequence, or an
// owner that is detached, inactive or destroyed, gives back a handle that is already done.
SequenceHandle Engine::startSequence(Component& owner, Sequence sequence) {
    auto state = std::make_shared<SequenceState>();
    SequenceHandle handle(state);
    Sequence::Handle h = sequence.release();
    if (!h) {
        state->done = true;
        return handle;
    }
    if (!owner.object_ || !owner.object_->activeInHierarchy() || owner.object_->destroyed()) {
        // release() handed the coroutine over, so it has to be freed here or it would leak.
        h.destroy();
        state->done = true;
        return handle;
    }
    RunningSequence running{Ref<Component>(&owner), h, state, nullptr};
    if (advance(running)) sequences_.push_back(std::move(running));
    return handle;
}

// Resumes the coroutine and takes its next wait; false once it has finished.
bool Engine::advance(RunningSequence& running) {
    Sequence::Handle h = running.handle;
    // While its address is listed here, end() leaves the coroutine alone, as a running one must
    // not be destroyed. Runs nest when a sequence starts another, so the last one in is the first
    // one out.
    resuming_.push_back(h.address());
    h.resume();
    resuming_.pop_back();
    // Stopped from inside its own run (its object destroyed, say): only now is it safe to free.
    if (h.done() || running.state->stopRequested) {
        h.destroy();
        running.handle = {};
        running.state->done = true;
        return false;
    }
    SequenceWait& wait = h.promise().wait;
    wait.frame = time_.frameCount;
    // The wait arrives as a duration and becomes a deadline on its own clock: 2 seconds asked at
    // time 10 are over at 12.
    if (wait.kind == SequenceWait::Kind::Seconds) wait.until += time_.time;
    if (wait.kind == SequenceWait::Kind::RealSeconds) wait.until += time_.unscaledTime;
    return true;
}

namespace {

bool waitIsOver(const SequenceWait& wait, const Time& time) {
    if (time.frameCount <= wait.frame) return false;  // never in the frame the wait was asked
    switch (wait.kind) {
        case SequenceWait::Kind::Seconds: return time.time + kWaitSlack >= wait.until;
        case SequenceWait::Kind::RealSeconds: return time.unscaledTime + kWaitSlack >= wait.until;
        // A wait with no condition counts as over, so it cannot hold its sequence up forever.
        case SequenceWait::Kind::Condition: return !wait.condition || wait.condition();
        case SequenceWait::Kind::Sequence: return !wait.otherDone || *wait.otherDone;
        case SequenceWait::Kind::Frame:
        case SequenceWait::Kind::None: return true;
    }
    return true;
}

}  // namespace

void Engine::resumeSequences() {
    // By index: a resumed sequence may start others, which wait for a later frame.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count && i < sequences_.size(); ++i) {
        RunningSequence& running = sequences_[i];
        if (!running.handle) continue;
        Component* owner = running.owner.get();
        // An inactive owner ends the sequence for good; it does not pick up again when the object
        // is reactivated.
        if (!owner || !owner->object_->activeInHierarchy() || running.state->stopRequested) {
            end(running);
            continue;
        }
        if (!waitIsOver(running.handle.promise().wait, time_)) continue;
        RunningSequence copy = running;  // advance() may grow the vector
        bool alive = advance(copy);
        sequences_[i].handle = alive ? copy.handle : Sequence::Handle{};
    }
    // Ended sequences keep their slot with an empty handle until here, so that end() never shifts
    // entries under the loop above.
    std::erase_if(sequences_, [](const RunningSequence& r) { return !r.handle; });
}

void Engine::stopSequence(const SequenceHandle& handle) {
    if (!handle.state()) return;
    // The flag also reaches a sequence still in its first run, which is not in sequences_ yet;
    // advance() reads it once that run suspends.
    handle.state()->stopRequested = true;
    for (auto& running : sequences_)
        if (running.state == handle.state()) end(running);
}

void Engine::stopSequences(const Component& owner) {
    for (auto& running : sequences_)
        if (running.handle && running.owner.get() == &owner) end(running);
}

void Engine::end(RunningSequence& running) {
    if (!running.handle) return;
    running.state->stopRequested = true;
    // A sequence that is running right now is freed by advance() once it suspends.
    if (std::find(resuming_.begin(), resuming_.end(), running.handle.address()) != resuming_.end()) return;
    running.handle.destroy();
    running.handle = {};
    running.state->done = true;
}

// Destroyed objects are collected before compaction, so any holes they leave close in the same
// frame. A pending scene is loaded even when a quit was requested in the same frame, as quit()
// comes last.
void Engine::endFrame() {
    if (scene_) scene_->collectDestroyed(time_.time);
    compactComponents();
    if (pendingScene_) switchToPendingScene();
    if (quitRequested_) quit();
}

void Engine::switchToPendingScene() {
    // The request is cleared before anything is loaded, so a scene asked for while this one is
    // being built stays pending instead of being wiped.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    if (scene_) {
        // Systems are told while the old scene's objects still exist.
        for (auto& s : systems_) s->sceneUnloading(*this, *scene_);
        scene_->destroyAll();
        endAllSequences();
        scene_.reset();
    }
    components_.clear();
    updating_.clear();
    fixedUpdating_.clear();
    startsDue_.clear();
    scene_ = std::make_unique<Scene>(*this, name);
    trace_.event("scene", {{"name", name}});
    // Fills the scene before the systems hear sceneLoaded, so they find its objects in place.
    if (builder_) builder_(*scene_);
    for (auto& s : systems_) s->sceneLoaded(*this, *scene_);
}

void Engine::endAllSequences() {
    for (auto& running : sequences_) {
        if (running.handle) {
            running.handle.destroy();
            running.state->done = true;
        }
    }
    sequences_.clear();
}

void Engine::quit() {
    // endFrame may call this again after a direct call, and the hooks must run only once.
    // Components are told before the systems.
    if (hasQuit_) return;
    hasQuit_ = true;
    quitRequested_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && c->isActiveAndEnabled()) c->onApplicationQuit();
    }
    for (auto& s : systems_) s->quitting(*this);
    trace_.event("quit");
}

}  // namespace eng
