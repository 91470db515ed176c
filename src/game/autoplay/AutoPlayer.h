// AutoPlayer: a built-in player for --autoplay. It taps to start, then steers the column with the
// same pointer a finger would use: press, drag sideways, lift and press again near the middle
// when the finger nears the screen's edge.
//
// Each frame it looks a few units ahead along the level's path and picks the sideways offset that
// collects the most loose cubes and gems while keeping clear of wall pieces ("Barrier") taller
// than its stack and of holes ("Space"); bridges are the holes' safe lanes. Past the finish line,
// where the column runs straight on, it looks ahead in the column's own frame and keeps clear of
// the upper road's obstacles ("UproadCubes"). Between runs it presses on: next, the gift level's
// next, retry, and the way out of the gift scene and the shop (ScreenPresser). It reads only what
// a player sees: scene objects by name and tag, the path and the camera.
#pragma once

#include <memory>

#include "engine/core/System.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace game {

// Adds the AutoPlayer system; call once, after the engine's Pointer exists.
void installAutoPlayer(eng::Engine& engine);

class AutoPlayer : public eng::System {
public:
    AutoPlayer();
    ~AutoPlayer() override;

    void beginFrame(eng::Engine& engine) override;
    void sceneLoaded(eng::Engine& engine, eng::Scene& scene) override;

    // The sideways offset the planner chose last, in the path follower's frame.
    float target() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace game
