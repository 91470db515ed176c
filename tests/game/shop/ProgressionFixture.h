// What the progression tests read of a level scene after a launch: the HUD, the column, the
// cards' controls (found through the components' own fields, so hidden ones too).
#pragma once

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/hud/UIController.h"
#include "game/levelflow/FlowFixture.h"
#include "game/run/Player.h"
#include "game/shop/KeepItOrLose.h"
#include "game/shop/OfflineEarning.h"
#include "game/shop/UpgradeCubes.h"

namespace progresstest {

using flowtest::FlowRun;

// The tiny flow levels are won by the start tap alone: the column runs straight into 3X.
constexpr long long kWon = 200;
inline void tapToStart(FlowRun& run) { run.input("20 tap 360 900"); }

// Every skin but `locked` is owned; skin 0's entry stays absent, as before the first shop visit.
inline void ownAllSkinsBut(FlowRun& run, int locked) {
    for (int skin = 1; skin < 9; ++skin)
        if (skin != locked) run.saved("isUnlockedNail" + std::to_string(skin), 1);
}

template <class T>
T& component(FlowRun& run) {
    for (eng::SceneObject* o : run.engine().activeScene()->objects())
        if (!o->destroyed())
            if (auto* found = o->getComponent<T>()) return *found;
    throw std::runtime_error("no such component in the scene");
}

inline game::UIController& hud(FlowRun& run) { return component<game::UIController>(run); }

inline bool shown(const eng::Ref<eng::SceneObject>& object) { return object && object->activeInHierarchy(); }
inline bool shown(const eng::Ref<eng::Button>& button) { return button && button->object().activeInHierarchy(); }

inline int stackSize(FlowRun& run) {
    eng::Transform* cubes = run.engine().activeScene()->find("Player")->transform().find("Cubes");
    return cubes ? static_cast<int>(cubes->childCount()) : -1;
}

}  // namespace progresstest
