// ScenePanel: one on-screen panel of the services, kept in the engine's active scene. Its objects
// belong to the scene, so a scene change takes them away; keepUp() then builds the panel again in
// the new scene from the owner's current state (at once when the engine has ScenePanels).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class ScenePanel {
public:
    // Builds the panel's objects under a new root in `scene` and returns the root.
    using Build = std::function<eng::SceneObject*(eng::Scene& scene)>;

    ScenePanel(eng::Engine& engine, Build build);
    ~ScenePanel();
    ScenePanel(const ScenePanel&) = delete;
    ScenePanel& operator=(const ScenePanel&) = delete;

    // Puts the panel up in the active scene; false when there is none.
    bool open();
    // While open: builds it again if its objects have gone (a scene change, or the game destroying
    // them), once there is a scene to build it in.
    void keepUp();
    void close();

    bool isOpen() const { return open_; }
    // The root now on screen; null when closed or between a scene change and keepUp().
    eng::SceneObject* root() const { return root_.get(); }

private:
    eng::Engine& engine_;
    Build build_;
    bool open_ = false;
    eng::Ref<eng::SceneObject> root_;
    std::weak_ptr<std::vector<ScenePanel*>> keeper_;  // ScenePanels' list, when there is one
};

}  // namespace game
