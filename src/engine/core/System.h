// System: an engine service with hooks into the frame (input, physics, audio, rendering).
//
// Systems run in the order they were added. Components reach one through Engine::system<T>().
#pragma once

namespace eng {

class Engine;
class Scene;

class System {
public:
    virtual ~System() = default;
    // Before anything else in a frame (input is read here).
    virtual void beginFrame(Engine& /*engine*/) {}
    // One fixed step, after the components' fixedUpdate calls (physics steps and reports here).
    virtual void fixedStep(Engine& /*engine*/, float /*dt*/) {}
    // After updates and timed sequences, before the end of the frame.
    virtual void lateFrame(Engine& /*engine*/) {}
    // Drawing; skipped headless unless a picture is wanted.
    virtual void render(Engine& /*engine*/) {}
    virtual void sceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {}
    virtual void sceneLoaded(Engine& /*engine*/, Scene& /*scene*/) {}
    virtual void quitting(Engine& /*engine*/) {}
};

}  // namespace eng
