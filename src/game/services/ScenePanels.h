// ScenePanels: puts the services' open panels back the moment a new scene is loaded, before its
// first frame reads a press, so nothing under a panel can be pressed in between. Without it a
// panel comes back at the end of that first frame.
//
// Panels made on an engine that has this system sign up by themselves. Either side may go first:
// the list is shared and each panel holds it only weakly.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "game/services/ScenePanel.h"

namespace game {

class ScenePanels final : public eng::System {
public:
    using List = std::vector<ScenePanel*>;

    void sceneLoaded(eng::Engine&, eng::Scene&) override {
        const List panels = *panels_;  // a copy: building a panel may open or close another
        for (ScenePanel* panel : panels)
            if (std::find(panels_->begin(), panels_->end(), panel) != panels_->end()) panel->keepUp();
    }

    std::weak_ptr<List> list() const { return panels_; }

private:
    std::shared_ptr<List> panels_ = std::make_shared<List>();
};

}  // namespace game
