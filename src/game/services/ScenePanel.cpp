/*
 * Keeps a panel's wish to be open (open_) apart from its objects (root_), so that keepUp() can
 * rebuild them after a scene change.
 */
#include "game/services/ScenePanel.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/services/ScenePanels.h"

namespace game {

ScenePanel::ScenePanel(eng::Engine& engine, Build build) : engine_(engine), build_(std::move(build)) {
    if (auto* panels = engine.find<ScenePanels>()) {
        keeper_ = panels->list();
        if (auto list = keeper_.lock()) list->push_back(this);
    }
}

ScenePanel::~ScenePanel() {
    // Leaves the list first so it holds no dead pointer; the lock fails harmlessly if the list has
    // already gone.
    if (auto list = keeper_.lock()) list->erase(std::remove(list->begin(), list->end(), this), list->end());
    close();
}

bool ScenePanel::open() {
    // Dropping any old root makes keepUp() build afresh, so reopening shows the current state.
    close();
    if (!engine_.activeScene()) return false;
    open_ = true;
    keepUp();
    return true;
}

void ScenePanel::keepUp() {
    if (!open_ || root_) return;
    if (eng::Scene* scene = engine_.activeScene()) root_ = build_(*scene);
}

void ScenePanel::close() {
    open_ = false;
    if (eng::SceneObject* root = root_.get()) root->scene().destroy(root);
    root_ = nullptr;
}

}  // namespace game
